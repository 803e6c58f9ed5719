#include "DisplayRules.h"

#include "WindowCore.h"
#include "WindowMessaging.h"


namespace uikit {

void DrawShadow(IDisplayClient& client, IPainter& painter, const UIRect& shadowRect) {
    painter.Clear();
    client.PaintShadow(painter, shadowRect);
}

Bitmap DrawWindowWithShadow(IDisplayClient& client, int width, int height) {
    const UIRect corners = client.ShadowCorners();
    Bitmap image(width + corners.left + corners.right, height + corners.top + corners.bottom);
    const std::unique_ptr<IPainter> painter = CreateBitmapPainter(image);
    DrawShadow(client, *painter, UIRect{0, 0, image.width, image.height});
    painter->Translate(corners.left, corners.top);
    painter->Clip(UIRect{0, 0, width, height});
    client.PaintClient(*painter);
    return image;
}

Bitmap DrawClientImage(IDisplayClient& client, int width, int height) {
    Bitmap image(width, height);
    client.PaintClient(*CreateBitmapPainter(image));
    return image;
}

void DesktopClose(platform::HWND hwnd, bool enabled) {
    if (enabled) platform::PostMessageW(hwnd, WM_SYSCOMMAND, SC_CLOSE, 0);
}

}  // namespace uikit
