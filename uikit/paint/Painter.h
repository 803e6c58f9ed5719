#pragma once
// Drawing onto an image or a window: what the skinned controls need and no more (fills,
// parts of images stretched or repeated, one line of text, clips, an origin). Each system
// has its back end (cairo and pango on Linux, GDI+ on Windows), chosen by the build.
#include "Bitmap.h"
#include "UIGeometry.h"
#include "UILabel.h"
#include "UIManager.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace uikit {

class IPainter {
public:
    virtual ~IPainter() = default;
    // Makes what the clip holds transparent.
    virtual void Clear() = 0;
    // Fills the rectangle with the colour (alpha in its top byte), blended over what is there.
    virtual void Fill(const UIRect& rect, std::uint32_t argb) = 0;
    // Draws the source part of the image into dest, stretched to it, or repeated from dest's
    // top-left corner along an axis that is tiled; alpha (0 to 1) fades the whole part.
    virtual void DrawImage(const Bitmap& image, const UIRect& source, const UIRect& dest, double alpha, bool xtiled,
                           bool ytiled) = 0;
    // One line of text, opaque in the colour (its alpha byte is ignored), placed in rect by
    // the alignments and cut off at its edges.
    virtual void DrawText(std::string_view utf8, const UIRect& rect, const FontSpec& font, std::uint32_t rgb,
                          HorizontalAlign align, VerticalAlign valign) = 0;
    // Saves the clip and the origin, restored by the matching Restore.
    virtual void Save() = 0;
    virtual void Restore() = 0;
    // Narrows the clip to the rectangle.
    virtual void Clip(const UIRect& rect) = 0;
    // Moves the origin of what is drawn next.
    virtual void Translate(int dx, int dy) = 0;
};

// Where a line of text of the size starts in rect, by the alignments.
inline UISize TextOrigin(const UIRect& rect, int width, int height, HorizontalAlign align, VerticalAlign valign) {
    UISize origin{rect.left, rect.top};
    if (align == HorizontalAlign::Center) origin.cx = rect.left + (rect.Width() - width) / 2;
    if (align == HorizontalAlign::Right) origin.cx = rect.right - width;
    if (valign == VerticalAlign::Center) origin.cy = rect.top + (rect.Height() - height) / 2;
    if (valign == VerticalAlign::Bottom) origin.cy = rect.bottom - height;
    return origin;
}

// A painter onto the bitmap, which must outlive it; what it drew is in the bitmap once it is gone.
std::unique_ptr<IPainter> CreateBitmapPainter(Bitmap& target);

// Decodes an encoded image (PNG, JPEG, GIF); pixels of the mask colour (its low 24 bits)
// become transparent. None when the bytes are no image the back end reads.
std::optional<Bitmap> DecodeImage(std::string_view bytes, std::optional<std::uint32_t> mask = std::nullopt);
// Writes the bitmap as a PNG file; false when it could not be written.
bool WritePng(const Bitmap& bitmap, const std::string& path);

}  // namespace uikit
