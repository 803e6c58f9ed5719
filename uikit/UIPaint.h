#pragma once
// Drawing a control tree: colours, image strings and single-line text, through a painter.
#include "UIGeometry.h"
#include "UIImageString.h"
#include "UILabel.h"
#include "UIManager.h"
#include "paint/Painter.h"

#include <cstdint>
#include <functional>
#include <string>

namespace uikit {

class CSkinArchive;

class CPaintContext {
public:
    CPaintContext(IPainter& painter, const CPaintManagerUI& manager, const CSkinArchive& archive);

    // Fills the rectangle when the colour has an alpha above 0.
    void FillRect(const UIRect& rect, std::uint32_t argb);
    // Draws an image string into the control's rectangle; false when its image cannot be read.
    bool DrawImage(const UIRect& controlRect, const std::string& imageString);
    // The same with a parsed description.
    bool DrawImage(const UIRect& controlRect, const ImageDrawSpec& drawing);
    // One line of text, drawn transparently; "&" is shown as itself.
    void DrawText(const std::string& text, const UIRect& rect, int fontIndex, std::uint32_t rgb, HorizontalAlign align,
                  VerticalAlign valign);

    // Restricts drawing to the rectangle until the matching PopClip.
    void PushClip(const UIRect& rect);
    void PopClip();

    // The decoded image for an entry name (no mask); null when it cannot be read.
    const Bitmap* Image(const std::string& file);

private:
    IPainter& m_painter;
    const CPaintManagerUI& m_manager;
    const CSkinArchive& m_archive;
};

// Paints the window's whole tree, at the origin.
// A tree that a change left unplaced is placed first.
void PaintWindow(IPainter& painter, CPaintManagerUI& manager, const CSkinArchive& archive);

// How far the window's drop shadow reaches beyond each side (all 0 without a shadow).
UIRect ShadowCorners(const CPaintManagerUI& manager);
// The shadow image as a nine-patch over shadowRect, its centre left undrawn.
void PaintShadow(IPainter& painter, const CPaintManagerUI& manager, const CSkinArchive& archive, const UIRect& shadowRect);

// A window of the size as an image with its drop shadow around it: the shadow painted over
// the image (the window's rectangle grown by the corners), then the window's client at the
// corners' offset, clipped to its size. Every picture of a whole window is made here.
Bitmap PaintWithShadow(const UISize& size, const UIRect& corners,
                       const std::function<void(IPainter&, const UIRect&)>& paintShadow,
                       const std::function<void(IPainter&)>& paintClient);
// The layout's window so (its shadow, when it shows one, is the shadow image as a nine-patch
// with its centre left undrawn).
Bitmap RenderWindowWithShadow(CPaintManagerUI& manager, const CSkinArchive& archive);

}  // namespace uikit
