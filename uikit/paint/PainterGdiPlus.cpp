// The painter on GDI+. It samples and blends as the cairo back end does: pixel centres at
// half-pixel offsets, bilinear stretching that never reaches past the part it draws (the
// part is a bitmap of its own, its edges repeated outward), source-over compositing of
// premultiplied pixels.
#include "GdiPlusSession.h"
#include "Painter.h"

#include "Text.h"

#include <mutex>
#include <vector>

namespace uikit {

void EnsureGdiPlus() {
    static std::once_flag started;
    std::call_once(started, [] {
        Gdiplus::GdiplusStartupInput input;
        ULONG_PTR token = 0;
        // Never shut down: images may be drawn until the process ends.
        Gdiplus::GdiplusStartup(&token, &input, nullptr);
    });
}

Gdiplus::Bitmap WrapPixels(const Bitmap& bitmap) { return WrapPixels(bitmap, UIRect{0, 0, bitmap.width, bitmap.height}); }

Gdiplus::Bitmap WrapPixels(const Bitmap& bitmap, const UIRect& rect) {
    EnsureGdiPlus();
    auto* first = const_cast<std::uint32_t*>(bitmap.pixels.data()) + static_cast<std::size_t>(rect.top) * bitmap.width + rect.left;
    return Gdiplus::Bitmap(rect.Width(), rect.Height(), bitmap.Stride(), PixelFormat32bppPARGB, reinterpret_cast<BYTE*>(first));
}

namespace {

Gdiplus::Rect ToRect(const UIRect& rect) { return Gdiplus::Rect(rect.left, rect.top, rect.Width(), rect.Height()); }

// The font of a layout: its face at its size in pixels, or the system's sans-serif face where
// that face is not installed.
std::unique_ptr<Gdiplus::Font> MakeFont(const FontSpec& font) {
    int style = Gdiplus::FontStyleRegular;
    if (font.bold) style |= Gdiplus::FontStyleBold;
    if (font.italic) style |= Gdiplus::FontStyleItalic;
    if (font.underline) style |= Gdiplus::FontStyleUnderline;
    const std::wstring face = platform::Utf8ToWide(font.name);
    const Gdiplus::FontFamily family(face.c_str());
    if (family.IsAvailable()) {
        return std::make_unique<Gdiplus::Font>(&family, static_cast<Gdiplus::REAL>(font.size), style, Gdiplus::UnitPixel);
    }
    return std::make_unique<Gdiplus::Font>(Gdiplus::FontFamily::GenericSansSerif(), static_cast<Gdiplus::REAL>(font.size),
                                           style, Gdiplus::UnitPixel);
}

class GdiPlusPainter : public IPainter {
public:
    explicit GdiPlusPainter(Bitmap& target) : m_target(WrapPixels(target)), m_graphics(&m_target) {
        m_graphics.SetCompositingMode(Gdiplus::CompositingModeSourceOver);
        m_graphics.SetInterpolationMode(Gdiplus::InterpolationModeBilinear);
        m_graphics.SetPixelOffsetMode(Gdiplus::PixelOffsetModeHalf);
        m_graphics.SetSmoothingMode(Gdiplus::SmoothingModeNone);
        m_graphics.SetTextRenderingHint(Gdiplus::TextRenderingHintAntiAliasGridFit);
    }

    void Clear() override { m_graphics.Clear(Gdiplus::Color(0, 0, 0, 0)); }

    void Fill(const UIRect& rect, std::uint32_t argb) override {
        const Gdiplus::SolidBrush brush{Gdiplus::Color(argb)};
        m_graphics.FillRectangle(&brush, ToRect(rect));
    }

    void DrawImage(const Bitmap& image, const UIRect& source, const UIRect& dest, double alpha, bool xtiled,
                   bool ytiled) override {
        if (source.Width() <= 0 || source.Height() <= 0 || dest.Width() <= 0 || dest.Height() <= 0) return;
        Gdiplus::Bitmap part = WrapPixels(image, source);
        Gdiplus::ImageAttributes attributes;
        if (alpha < 1.0) {
            Gdiplus::ColorMatrix fade = {{{1, 0, 0, 0, 0}, {0, 1, 0, 0, 0}, {0, 0, 1, 0, 0},
                                          {0, 0, 0, static_cast<Gdiplus::REAL>(alpha), 0}, {0, 0, 0, 0, 1}}};
            attributes.SetColorMatrix(&fade);
        }
        // One texture over dest, scaled along the axes that stretch: repeated along a tiled
        // axis, and along a stretched one mirrored at its edges, so the part's edge pixels
        // continue outward as cairo's padding has them and every pixel of dest is covered.
        const Gdiplus::Rect whole(0, 0, source.Width(), source.Height());
        Gdiplus::TextureBrush brush(&part, whole, &attributes);
        brush.SetWrapMode(xtiled || ytiled ? Gdiplus::WrapModeTile : Gdiplus::WrapModeTileFlipXY);
        brush.TranslateTransform(static_cast<Gdiplus::REAL>(dest.left), static_cast<Gdiplus::REAL>(dest.top));
        brush.ScaleTransform(xtiled ? 1.0f : static_cast<Gdiplus::REAL>(dest.Width()) / source.Width(),
                             ytiled ? 1.0f : static_cast<Gdiplus::REAL>(dest.Height()) / source.Height());
        m_graphics.FillRectangle(&brush, ToRect(dest));
    }

    void DrawText(std::string_view utf8, const UIRect& rect, const FontSpec& font, std::uint32_t rgb,
                  HorizontalAlign align, VerticalAlign valign) override {
        const std::wstring text = platform::Utf8ToWide(utf8);
        const std::unique_ptr<Gdiplus::Font> face = MakeFont(font);
        Gdiplus::StringFormat format(Gdiplus::StringFormat::GenericTypographic());
        format.SetFormatFlags(format.GetFormatFlags() | Gdiplus::StringFormatFlagsNoWrap |
                              Gdiplus::StringFormatFlagsMeasureTrailingSpaces);
        Gdiplus::RectF bounds;
        m_graphics.MeasureString(text.c_str(), static_cast<INT>(text.size()), face.get(), Gdiplus::PointF(0, 0), &format, &bounds);
        const int width = static_cast<int>(bounds.Width + 0.5f);
        const int height = static_cast<int>(face->GetHeight(&m_graphics) + 0.5f);
        const UISize origin = TextOrigin(rect, width, height, align, valign);
        const Gdiplus::GraphicsState state = m_graphics.Save();
        m_graphics.IntersectClip(ToRect(rect));
        const Gdiplus::SolidBrush brush{Gdiplus::Color(0xFF000000u | (rgb & 0xFFFFFFu))};
        m_graphics.DrawString(text.c_str(), static_cast<INT>(text.size()), face.get(),
                              Gdiplus::PointF(static_cast<Gdiplus::REAL>(origin.cx), static_cast<Gdiplus::REAL>(origin.cy)), &format, &brush);
        m_graphics.Restore(state);
    }

    void Save() override { m_saved.push_back(m_graphics.Save()); }
    void Restore() override {
        if (m_saved.empty()) return;
        m_graphics.Restore(m_saved.back());
        m_saved.pop_back();
    }
    void Clip(const UIRect& rect) override { m_graphics.IntersectClip(ToRect(rect)); }
    void Translate(int dx, int dy) override {
        m_graphics.TranslateTransform(static_cast<Gdiplus::REAL>(dx), static_cast<Gdiplus::REAL>(dy));
    }

private:
    Gdiplus::Bitmap m_target;
    Gdiplus::Graphics m_graphics;
    std::vector<Gdiplus::GraphicsState> m_saved;
};

}  // namespace

std::unique_ptr<IPainter> CreateBitmapPainter(Bitmap& target) { return std::make_unique<GdiPlusPainter>(target); }

}  // namespace uikit
