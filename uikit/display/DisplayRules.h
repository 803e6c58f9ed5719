#pragma once
// What both display back ends do alike, written once: how a window's shadow and a window's
// image are drawn (its client area is the client's own PaintClient on either), and what the
// desktop's close of a window does.
#include "DisplayBackend.h"

namespace uikit {

// The drop shadow into shadowRect (the window's rectangle grown by its corners), over a
// cleared target, so only the shadow's own alpha shows.
void DrawShadow(IDisplayClient& client, IPainter& painter, const UIRect& shadowRect);
// An image of a window of the given size as it appears, its shadow around it.
Bitmap DrawWindowWithShadow(IDisplayClient& client, int width, int height);
// An image of the client area alone.
Bitmap DrawClientImage(IDisplayClient& client, int width, int height);

// The desktop's close (its close button, Alt+F4, the taskbar): the system close command,
// which the window answers as it likes; a disabled window takes no input of its own, so
// its close does nothing.
void DesktopClose(platform::HWND hwnd, bool enabled);

}  // namespace uikit
