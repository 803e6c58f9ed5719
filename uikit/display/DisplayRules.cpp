#include "DisplayRules.h"

#include "WindowCore.h"
#include "WindowMessaging.h"

#include <cairo.h>

namespace uikit {

void DrawShadow(IDisplayClient& client, cairo_t* cr, const UIRect& shadowRect) {
    cairo_save(cr);
    cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
    cairo_paint(cr);
    cairo_restore(cr);
    client.PaintShadow(cr, shadowRect);
}

cairo_surface_t* DrawWindowWithShadow(IDisplayClient& client, int width, int height) {
    const UIRect corners = client.ShadowCorners();
    const int outerWidth = width + corners.left + corners.right;
    const int outerHeight = height + corners.top + corners.bottom;
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, outerWidth, outerHeight);
    cairo_t* cr = cairo_create(surface);
    DrawShadow(client, cr, UIRect{0, 0, outerWidth, outerHeight});
    cairo_translate(cr, corners.left, corners.top);
    cairo_rectangle(cr, 0, 0, width, height);
    cairo_clip(cr);
    client.PaintClient(cr);
    cairo_destroy(cr);
    cairo_surface_flush(surface);
    return surface;
}

cairo_surface_t* DrawClientImage(IDisplayClient& client, int width, int height) {
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
    cairo_t* cr = cairo_create(surface);
    client.PaintClient(cr);
    cairo_destroy(cr);
    cairo_surface_flush(surface);
    return surface;
}

void DesktopClose(platform::HWND hwnd, bool enabled) {
    if (enabled) platform::PostMessageW(hwnd, WM_SYSCOMMAND, SC_CLOSE, 0);
}

}  // namespace uikit
