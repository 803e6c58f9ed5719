/*
 * Shared drawing and close steps for the display back ends: window images come from the client's
 * own PaintShadow and PaintClient, and the desktop's close becomes a posted system close command,
 * for an enabled window only.
 */
#include "DisplayRules.h"

#include "UIPaint.h"

#include "WindowCore.h"
#include "WindowMessaging.h"

namespace uikit {

void DrawShadow(IDisplayClient& client, IPainter& painter, const UIRect& shadowRect) {
    painter.Clear();
    client.PaintShadow(painter, shadowRect);
}

Bitmap DrawWindowWithShadow(IDisplayClient& client, int width, int height) {
    return PaintWithShadow(
        UISize{width, height}, client.ShadowCorners(),
        [&](IPainter& painter, const UIRect& shadowRect) { DrawShadow(client, painter, shadowRect); },
        [&](IPainter& painter) { client.PaintClient(painter); });
}

Bitmap DrawClientImage(IDisplayClient& client, int width, int height) {
    Bitmap image(width, height);
    // The painter made for image lives only to the end of this statement, so it is gone before
    // image is returned.
    client.PaintClient(*CreateBitmapPainter(image));
    return image;
}

void DesktopClose(platform::HWND hwnd, bool enabled) {
    if (enabled) platform::PostMessageW(hwnd, WM_SYSCOMMAND, SC_CLOSE, 0);
}

}  // namespace uikit
