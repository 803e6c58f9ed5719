/*
 * Draws controls through an abstract painter. CPaintContext wraps the painter with the manager's
 * fonts and the skin archive's images. It fills colours, draws image strings as tiled or nine-part
 * stretched bitmaps, and draws single-line text. PaintWindow brings a dirty layout up to date,
 * then paints from the root. A shadowed window is rendered into one bitmap grown by the shadow
 * corners: the shadow nine-patch covers the whole bitmap with its centre skipped, then the client
 * is painted at the corners' offset, clipped to the window's size.
 */
#include "UIPaint.h"

#include "SkinArchive.h"
#include "UIControl.h"
#include "UIFonts.h"
#include "UIImageCache.h"

#include <algorithm>

namespace uikit {
namespace {

// The overlap of two rectangles, collapsed to zero width or height rather than inverted when they
// do not meet: {0,0,10,10} and {20,0,30,10} give {20,0,20,10}.
UIRect Intersect(const UIRect& a, const UIRect& b) {
    UIRect out{std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right), std::min(a.bottom, b.bottom)};
    if (out.right < out.left) out.right = out.left;
    if (out.bottom < out.top) out.bottom = out.top;
    return out;
}

void PaintTree(CControlUI& control, CPaintContext& paint) {
    // A hidden root paints nothing; how children are painted is up to the root's DoPaint.
    if (!control.IsVisible()) return;
    control.DoPaint(paint);
}

}  // namespace

CPaintContext::CPaintContext(IPainter& painter, const CPaintManagerUI& manager, const CSkinArchive& archive)
    : m_painter(painter), m_manager(manager), m_archive(archive) {}

void CPaintContext::FillRect(const UIRect& rect, std::uint32_t argb) {
    if (IsVisibleFill(argb)) m_painter.Fill(rect, argb);
}

// The same image cache as DrawImage, read with no mask.
const Bitmap* CPaintContext::Image(const std::string& file) { return CImageCache::Instance().Get(m_archive, file, std::nullopt); }

bool CPaintContext::DrawImage(const UIRect& controlRect, const std::string& imageString) {
    // An empty string means no image: it reports false without parsing.
    if (imageString.empty()) return false;
    return DrawImage(controlRect, ParseImageString(imageString));
}

bool CPaintContext::DrawImage(const UIRect& controlRect, const ImageDrawSpec& drawing) {
    const Bitmap* image = CImageCache::Instance().Get(m_archive, drawing.file, drawing.mask);
    if (image == nullptr) return false;
    const int imageWidth = image->width;
    const int imageHeight = image->height;
    UIRect dest = controlRect;
    // dest is an offset from the control's top-left: dest 2,2,12,12 in a control at 100,50,200,80
    // gives 102,52,112,62, which is then cut to the control.
    if (drawing.dest) {
        dest = UIRect{controlRect.left + drawing.dest->left, controlRect.top + drawing.dest->top,
                      controlRect.left + drawing.dest->right, controlRect.top + drawing.dest->bottom};
        dest = Intersect(dest, controlRect);
    }
    UIRect source{0, 0, imageWidth, imageHeight};
    // A source reaching past the bitmap is cut to the bitmap's bounds.
    if (drawing.source) source = Intersect(*drawing.source, source);
    // fade runs 0..255: 255 draws opaque, and 128 draws at about half.
    const double alpha = drawing.fade / 255.0;
    const UIRect& c = drawing.corner;
    // Tiled drawing ignores the corner; the painter repeats the source over dest along the chosen
    // axes.
    if (drawing.xtiled || drawing.ytiled) {
        m_painter.DrawImage(*image, source, dest, alpha, drawing.xtiled, drawing.ytiled);
        return true;
    }
    // Nine parts: corners keep their size, edges stretch one way, the centre both ways.
    const int sx[4] = {source.left, source.left + c.left, source.right - c.right, source.right};
    // Cut points for the three columns and rows: with corner 4,4,4,4, a 20-wide source and a dest
    // 0..100, the columns map 0-4 to 0-4, 4-16 to 4-96 and 16-20 to 96-100.
    const int sy[4] = {source.top, source.top + c.top, source.bottom - c.bottom, source.bottom};
    const int dx[4] = {dest.left, dest.left + c.left, dest.right - c.right, dest.right};
    const int dy[4] = {dest.top, dest.top + c.top, dest.bottom - c.bottom, dest.bottom};
    for (int row = 0; row < 3; ++row) {
        for (int column = 0; column < 3; ++column) {
            // With hole set, the centre part is skipped; the window shadow uses this because the
            // client covers its centre.
            if (drawing.hole && row == 1 && column == 1) continue;
            m_painter.DrawImage(*image, UIRect{sx[column], sy[row], sx[column + 1], sy[row + 1]},
                                UIRect{dx[column], dy[row], dx[column + 1], dy[row + 1]}, alpha, false, false);
        }
    }
    return true;
}

void CPaintContext::DrawText(const std::string& text, const UIRect& rect, int fontIndex, std::uint32_t rgb,
                             HorizontalAlign align, VerticalAlign valign) {
    // Empty text, or a rectangle with no area, draws nothing.
    if (text.empty() || rect.Width() <= 0 || rect.Height() <= 0) return;
    // A single line: line breaks are not followed, and what does not fit is cut off.
    std::string line = text;
    std::replace(line.begin(), line.end(), '\n', ' ');
    std::replace(line.begin(), line.end(), '\r', ' ');
    // The index goes through GetFont, so -1 or an index past the list draws in the default font.
    m_painter.DrawText(line, rect, m_manager.GetFont(fontIndex), rgb, align, valign);
}

void CPaintContext::PushClip(const UIRect& rect) {
    // Save comes before Clip so that PopClip's Restore brings back the earlier clip; each PushClip
    // needs exactly one PopClip.
    m_painter.Save();
    m_painter.Clip(rect);
}

void CPaintContext::PopClip() { m_painter.Restore(); }

void PaintWindow(IPainter& painter, CPaintManagerUI& manager, const CSkinArchive& archive) {
    if (manager.GetRoot() == nullptr) return;
    // Applies any NeedUpdate made since the last paint before anything is drawn.
    manager.EnsureLayout();
    CPaintContext paint(painter, manager, archive);
    PaintTree(*manager.GetRoot(), paint);
}

UIRect ShadowCorners(const CPaintManagerUI& manager) {
    const WindowAttributes& window = manager.Window();
    // All zero when the shadow is off or has no image, so the bitmap is then just the window's
    // size.
    return window.showShadow && !window.shadowImage.empty() ? window.shadowCorner : UIRect{};
}

void PaintShadow(IPainter& painter, const CPaintManagerUI& manager, const CSkinArchive& archive, const UIRect& shadowRect) {
    const WindowAttributes& window = manager.Window();
    if (!window.showShadow || window.shadowImage.empty()) return;
    CPaintContext paint(painter, manager, archive);
    ImageDrawSpec drawing = ParseImageString(window.shadowImage);
    // The window's shadowcorner replaces any corner given in the image string, so the nine-patch
    // margins equal the bitmap's margins.
    drawing.corner = window.shadowCorner;
    drawing.hole = true;
    paint.DrawImage(shadowRect, drawing);
}

Bitmap PaintWithShadow(const UISize& size, const UIRect& corners,
                       const std::function<void(IPainter&, const UIRect&)>& paintShadow,
                       const std::function<void(IPainter&)>& paintClient) {
    // A 300x200 window with corners 10,10,10,10 gives a 320x220 bitmap.
    Bitmap image(size.cx + corners.left + corners.right, size.cy + corners.top + corners.bottom);
    const std::unique_ptr<IPainter> painter = CreateBitmapPainter(image);
    // The shadow goes first, over the whole bitmap, so the client is drawn on top of it.
    paintShadow(*painter, UIRect{0, 0, image.width, image.height});
    // Moves the origin to the client's corner so PaintWindow draws at 0,0 as usual; the clip then
    // keeps it within the window's size.
    painter->Translate(corners.left, corners.top);
    painter->Clip(UIRect{0, 0, size.cx, size.cy});
    paintClient(*painter);
    return image;
}

Bitmap RenderWindowWithShadow(CPaintManagerUI& manager, const CSkinArchive& archive) {
    return PaintWithShadow(
        manager.Window().size, ShadowCorners(manager),
        [&](IPainter& painter, const UIRect& shadowRect) { PaintShadow(painter, manager, archive, shadowRect); },
        [&](IPainter& painter) { PaintWindow(painter, manager, archive); });
}

}  // namespace uikit
