// The painter on cairo, with pango for text.
#include "CairoPainter.h"

#include "UIFonts.h"

#include <algorithm>
#include <cairo.h>
#include <pango/pangocairo.h>

namespace uikit {
namespace {

// With useAlpha false the colour is drawn fully opaque, which is how DrawText ignores the alpha
// byte.
void SetSourceArgb(cairo_t* cr, std::uint32_t argb, bool useAlpha) {
    const double alpha = useAlpha ? ((argb >> 24) & 0xFF) / 255.0 : 1.0;
    cairo_set_source_rgba(cr, ((argb >> 16) & 0xFF) / 255.0, ((argb >> 8) & 0xFF) / 255.0, (argb & 0xFF) / 255.0, alpha);
}

// A cairo surface over a bitmap's own pixels: nothing is copied.
cairo_surface_t* SurfaceFor(const Bitmap& bitmap) {
    // The const_cast lets a read-only image serve as a source here. The same surface becomes the
    // drawing target in CreateBitmapPainter, and cairo then writes straight into the bitmap.
    auto* data = reinterpret_cast<unsigned char*>(const_cast<std::uint32_t*>(bitmap.pixels.data()));
    return cairo_image_surface_create_for_data(data, CAIRO_FORMAT_ARGB32, bitmap.width, bitmap.height, bitmap.Stride());
}

// m_cr is the painter's own reference on the context. m_target is null for a context drawn on a
// window, and otherwise the surface over a bitmap that the painter owns.
class CairoPainter : public IPainter {
public:
    // Takes a reference of cr; `target` (the surface cr draws on) is flushed when it is done.
    CairoPainter(cairo_t* cr, cairo_surface_t* target) : m_cr(cairo_reference(cr)), m_target(target) {}
    // The context reference is dropped first. The owned surface is then flushed, so any drawing
    // cairo still holds lands in the bitmap's pixels before the surface goes.
    ~CairoPainter() override {
        cairo_destroy(m_cr);
        if (m_target != nullptr) {
            cairo_surface_flush(m_target);
            cairo_surface_destroy(m_target);
        }
    }
    CairoPainter(const CairoPainter&) = delete;
    CairoPainter& operator=(const CairoPainter&) = delete;

    // The CLEAR operator is set inside save and restore so later fills still blend over. The paint
    // covers only the current clip.
    void Clear() override {
        cairo_save(m_cr);
        cairo_set_operator(m_cr, CAIRO_OPERATOR_CLEAR);
        cairo_paint(m_cr);
        cairo_restore(m_cr);
    }

    void Fill(const UIRect& rect, std::uint32_t argb) override {
        SetSourceArgb(m_cr, argb, true);
        cairo_rectangle(m_cr, rect.left, rect.top, rect.Width(), rect.Height());
        cairo_fill(m_cr);
    }

    void DrawImage(const Bitmap& image, const UIRect& source, const UIRect& dest, double alpha, bool xtiled,
                   bool ytiled) override {
        // Empty parts draw nothing, which also keeps the scale divisions below off zero.
        if (source.Width() <= 0 || source.Height() <= 0 || dest.Width() <= 0 || dest.Height() <= 0) return;
        cairo_surface_t* whole = SurfaceFor(image);
        // Drawing from a sub-surface keeps sampling inside the part. Filtering and repetition
        // never pick up neighbouring pixels of the same image.
        cairo_surface_t* part =
            cairo_surface_create_for_rectangle(whole, source.left, source.top, source.Width(), source.Height());
        cairo_save(m_cr);
        cairo_rectangle(m_cr, dest.left, dest.top, dest.Width(), dest.Height());
        // The clip to dest stops padded or repeated pixels from spilling past it.
        cairo_clip(m_cr);
        cairo_translate(m_cr, dest.left, dest.top);
        // A 10-pixel-wide part stretched into a 30-pixel dest gives scaleX 3. Tiled, scaleX stays
        // 1 and the part repeats every 10 pixels from dest.left.
        const double scaleX = xtiled ? 1.0 : double(dest.Width()) / source.Width();
        const double scaleY = ytiled ? 1.0 : double(dest.Height()) / source.Height();
        cairo_scale(m_cr, scaleX, scaleY);
        cairo_set_source_surface(m_cr, part, 0, 0);
        // The extend mode applies to both axes. PAD continues the part's edge pixels outward when
        // stretching, and REPEAT tiles it.
        cairo_pattern_set_extend(cairo_get_source(m_cr), xtiled || ytiled ? CAIRO_EXTEND_REPEAT : CAIRO_EXTEND_PAD);
        if (alpha >= 1.0) {
            cairo_paint(m_cr);
        } else {
            cairo_paint_with_alpha(m_cr, alpha);
        }
        // The restore drops the source pattern and the clip before the two surfaces are released.
        cairo_restore(m_cr);
        cairo_surface_destroy(part);
        cairo_surface_destroy(whole);
    }

    void DrawText(std::string_view utf8, const UIRect& rect, const FontSpec& font, std::uint32_t rgb,
                  HorizontalAlign align, VerticalAlign valign) override {
        PangoLayout* layout = pango_cairo_create_layout(m_cr);
        // The layout keeps its own copy of the description, so it can be freed at once.
        PangoFontDescription* description = CreateFontDescription(font);
        pango_layout_set_font_description(layout, description);
        pango_font_description_free(description);
        if (font.underline) {
            PangoAttrList* attributes = pango_attr_list_new();
            pango_attr_list_insert(attributes, pango_attr_underline_new(PANGO_UNDERLINE_SINGLE));
            // The layout holds its own reference on the attribute list, so this one is dropped.
            pango_layout_set_attributes(layout, attributes);
            pango_attr_list_unref(attributes);
        }
        pango_layout_set_text(layout, utf8.data(), static_cast<int>(utf8.size()));
        // In single paragraph mode line breaks are drawn rather than starting new lines, which
        // keeps the text to one line.
        pango_layout_set_single_paragraph_mode(layout, TRUE);
        int width = 0;
        int height = 0;
        pango_layout_get_pixel_size(layout, &width, &height);
        // Example: a rect 100 wide at left 0 with text 40 wide, centred, starts at x 30.
        const UISize origin = TextOrigin(rect, width, height, align, valign);
        cairo_save(m_cr);
        cairo_rectangle(m_cr, rect.left, rect.top, rect.Width(), rect.Height());
        cairo_clip(m_cr);
        SetSourceArgb(m_cr, rgb, false);
        // pango_cairo_show_layout puts the layout's top-left corner at the current point.
        cairo_move_to(m_cr, origin.cx, origin.cy);
        pango_cairo_show_layout(m_cr, layout);
        cairo_restore(m_cr);
        g_object_unref(layout);
    }

    void Save() override { cairo_save(m_cr); }
    void Restore() override { cairo_restore(m_cr); }
    // The new clip intersects the current one and is taken in the current, possibly translated,
    // coordinates.
    void Clip(const UIRect& rect) override {
        cairo_rectangle(m_cr, rect.left, rect.top, rect.Width(), rect.Height());
        cairo_clip(m_cr);
    }
    // Translations add up until a Restore undoes them.
    void Translate(int dx, int dy) override { cairo_translate(m_cr, dx, dy); }

private:
    cairo_t* m_cr;
    cairo_surface_t* m_target;
};

}  // namespace

// No surface is owned for a caller's context, so nothing is flushed. The context's extra reference
// lasts as long as the painter.
std::unique_ptr<IPainter> CreateCairoPainter(cairo_t* cr) { return std::make_unique<CairoPainter>(cr, nullptr); }

std::unique_ptr<IPainter> CreateBitmapPainter(Bitmap& target) {
    cairo_surface_t* surface = SurfaceFor(target);
    cairo_t* cr = cairo_create(surface);
    // The painter takes its own reference on cr, so destroying the local one leaves the context
    // alive. The surface's only reference passes to the painter, which destroys it.
    auto painter = std::make_unique<CairoPainter>(cr, surface);
    cairo_destroy(cr);
    return painter;
}

}  // namespace uikit
