// Draws the skin package's images, our own art, at the sizes the layouts expect:
//   skin-art OUTPUT_DIR
// PNGs are 8-bit RGBA with straight alpha; the download-page backgrounds are baseline JPEG.
#include <cairo.h>
#include <gdk-pixbuf/gdk-pixbuf.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

namespace {

using Painter = std::function<void(cairo_t*, int width, int height)>;

// Set once by main before any image is written. Every output name is joined to it with a slash.
std::string g_outputDir;

// A new ARGB32 surface starts fully transparent, so whatever the painter leaves untouched stays
// clear in the PNG.
bool WritePng(const char* name, int width, int height, const Painter& paint) {
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
    cairo_t* cr = cairo_create(surface);
    paint(cr, width, height);
    cairo_destroy(cr);
    const bool ok = cairo_surface_write_to_png(surface, (g_outputDir + "/" + name).c_str()) == CAIRO_STATUS_SUCCESS;
    cairo_surface_destroy(surface);
    return ok;
}

bool WriteJpeg(const char* name, int width, int height, const Painter& paint) {
    // RGB24 has no alpha channel. cairo still keeps each pixel in a 32-bit word whose top byte is
    // unused.
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height);
    cairo_t* cr = cairo_create(surface);
    paint(cr, width, height);
    cairo_destroy(cr);
    // Flushing makes every drawing operation reach the surface's memory before it is read
    // directly.
    cairo_surface_flush(surface);
    GdkPixbuf* pixbuf = gdk_pixbuf_new(GDK_COLORSPACE_RGB, FALSE, 8, width, height);
    const unsigned char* source = cairo_image_surface_get_data(surface);
    const int sourceStride = cairo_image_surface_get_stride(surface);
    unsigned char* target = gdk_pixbuf_get_pixels(pixbuf);
    // The pixbuf's rows may be padded, so rows step by its rowstride and not by width times 3.
    const int targetStride = gdk_pixbuf_get_rowstride(pixbuf);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            // Each source pixel is a native 32-bit word with red in bits 16 to 23 and blue in the
            // low byte.
            const auto* pixel = reinterpret_cast<const std::uint32_t*>(source + y * sourceStride) + x;
            unsigned char* out = target + y * targetStride + x * 3;
            out[0] = (*pixel >> 16) & 0xFF;
            out[1] = (*pixel >> 8) & 0xFF;
            out[2] = *pixel & 0xFF;
        }
    }
    GError* error = nullptr;
    // JPEG quality is set to 90. The GError is freed whatever happens, and ok is the save's own
    // result.
    const bool ok = gdk_pixbuf_save(pixbuf, (g_outputDir + "/" + name).c_str(), "jpeg", &error, "quality", "90", nullptr);
    if (error != nullptr) g_error_free(error);
    g_object_unref(pixbuf);
    cairo_surface_destroy(surface);
    return ok;
}

void RoundedRect(cairo_t* cr, double x, double y, double w, double h, double r) {
    // A new sub-path keeps the first arc from being joined by a line from any earlier current
    // point. The four arcs run clockwise from the top-right corner, so r must not exceed half of w
    // or h.
    cairo_new_sub_path(cr);
    cairo_arc(cr, x + w - r, y + r, r, -M_PI / 2, 0);
    cairo_arc(cr, x + w - r, y + h - r, r, 0, M_PI / 2);
    cairo_arc(cr, x + r, y + h - r, r, M_PI / 2, M_PI);
    cairo_arc(cr, x + r, y + r, r, M_PI, 3 * M_PI / 2);
    cairo_close_path(cr);
}

// A soft dark border fading out over the 9-pixel corners, around an opaque white centre.
void Shadow(cairo_t* cr, int width, int height) {
    constexpr int kCorner = 9;
    // The pixels are written straight into the target's memory, bypassing cairo's drawing. The
    // flush before and mark_dirty after keep cairo's view of the surface consistent.
    cairo_surface_t* surface = cairo_get_target(cr);
    cairo_surface_flush(surface);
    unsigned char* data = cairo_image_surface_get_data(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            // With width 58 and kCorner 9: x 0 gives dx 9, x 9 to 48 give 0, and x 57 gives 57 -
            // 48 = 9. The same holds for dy.
            const int dx = std::max({kCorner - x, x - (width - 1 - kCorner), 0});
            const int dy = std::max({kCorner - y, y - (height - 1 - kCorner), 0});
            auto* pixel = reinterpret_cast<std::uint32_t*>(data + y * stride) + x;
            if (dx == 0 && dy == 0) {
                *pixel = 0xFFFFFFFF;
                continue;
            }
            // Distance is scaled to the corner size and capped at 1, and alpha falls off as 90 *
            // (1 - d)^2. dx 1, dy 0 gives 71. dx 3 gives 40. dx 9 gives 0, as does the far corner
            // at dx = dy = 9, where d is capped from 1.41.
            const double distance = std::min(1.0, std::sqrt(double(dx * dx + dy * dy)) / kCorner);
            const auto alpha = static_cast<std::uint32_t>(std::lround(90.0 * (1.0 - distance) * (1.0 - distance)));
            *pixel = alpha << 24;  // premultiplied black
        }
    }
    cairo_surface_mark_dirty(surface);
}

// The two diagonals run from inset to size - inset: with size 28 and inset 9, from (9, 9) to (19,
// 19). The lines are 2 pixels wide with rounded caps.
void CrossMark(cairo_t* cr, int size, double inset, double r, double g, double b) {
    cairo_set_source_rgb(cr, r, g, b);
    cairo_set_line_width(cr, 2);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_move_to(cr, inset, inset);
    cairo_line_to(cr, size - inset, size - inset);
    cairo_move_to(cr, size - inset, inset);
    cairo_line_to(cr, inset, size - inset);
    cairo_stroke(cr);
}

// The download page is plain white for this game and a dark picture for others: the window
// buttons are dark marks on a pale disc that vanishes on white, and a grey (minimise) or red
// (close) disc behind the mark when the pointer is over them.
constexpr double kMarkGrey = 0.40;
// The hot mark is darker than kMarkGrey so it stands out on the hover disc.
constexpr double kHotMarkGrey = 0.12;

void HoverDisc(cairo_t* cr, int size, double r, double g, double b) {
    cairo_set_source_rgb(cr, r, g, b);
    // The centre is size / 2 and so is the radius, so the disc touches all four edges of the
    // square.
    cairo_arc(cr, size / 2.0, size / 2.0, size / 2.0, 0, 2 * M_PI);
    cairo_fill(cr);
}

void MinusMark(cairo_t* cr, int size, double grey) {
    cairo_set_source_rgb(cr, grey, grey, grey);
    cairo_set_line_width(cr, 2);
    cairo_move_to(cr, 6, size / 2.0);
    cairo_line_to(cr, size - 6, size / 2.0);
    cairo_stroke(cr);
}

void Bar(cairo_t* cr, int width, int height, double r1, double g1, double b1, double r2, double g2, double b2) {
    cairo_pattern_t* gradient = cairo_pattern_create_linear(0, 0, 0, height);
    cairo_pattern_add_color_stop_rgb(gradient, 0, r1, g1, b1);
    cairo_pattern_add_color_stop_rgb(gradient, 1, r2, g2, b2);
    // A radius of half the height gives round ends: 6.5 for the 13-pixel bars. The gradient runs
    // top to bottom.
    RoundedRect(cr, 0, 0, width, height, height / 2.0);
    cairo_set_source(cr, gradient);
    cairo_fill(cr);
    cairo_pattern_destroy(gradient);
}

// A dusk landscape of layered hills in the given hue, for a download-page background.
Painter Landscape(double r, double g, double b) {
    // The hue is captured by value, so the painter can run after Landscape returns. The sky runs
    // from a darkened hue at the top to the full hue at the bottom.
    return [=](cairo_t* cr, int width, int height) {
        cairo_pattern_t* sky = cairo_pattern_create_linear(0, 0, 0, height);
        cairo_pattern_add_color_stop_rgb(sky, 0, r * 0.35, g * 0.35, b * 0.45);
        cairo_pattern_add_color_stop_rgb(sky, 1, r, g, b);
        cairo_set_source(cr, sky);
        cairo_paint(cr);
        cairo_pattern_destroy(sky);
        for (int layer = 0; layer < 4; ++layer) {
            // The four layers sit at 55, 65, 75 and 85 percent of the height. Each later, lower
            // layer is filled over the ones before it.
            const double base = height * (0.55 + 0.1 * layer);
            cairo_move_to(cr, 0, height);
            for (int x = 0; x <= width; x += 8) {
                // The ridge is sampled every 8 pixels, and at the 960 width that ends on x 960. It
                // can rise up to 60 pixels above its base.
                cairo_line_to(cr, x, base - 40 * std::sin(x / (90.0 + 30 * layer) + layer) - 20 * std::sin(x / 37.0));
            }
            cairo_line_to(cr, width, height);
            cairo_close_path(cr);
            // Shades 0.51, 0.39, 0.27 and 0.15 make the nearer, later layers darker.
            const double shade = 0.15 + 0.12 * (3 - layer);
            cairo_set_source_rgb(cr, r * shade, g * shade, b * shade);
            cairo_fill(cr);
        }
    };
}

// The launcher's icon (resource 107, not part of the skin package): a dusk peak under a
// crescent on a rounded night-blue square.
void LauncherIcon(cairo_t* cr, int width, int height) {
    const double size = width;
    const double inset = size / 32;  // 4 px at the 128-px size
    // The corner radius is 18 percent of the size.
    RoundedRect(cr, inset, inset, size - 2 * inset, height - 2 * inset, size * 0.18);
    cairo_pattern_t* night = cairo_pattern_create_linear(0, 0, 0, height);
    cairo_pattern_add_color_stop_rgb(night, 0, 0.10, 0.16, 0.36);
    cairo_pattern_add_color_stop_rgb(night, 1, 0.30, 0.16, 0.40);
    cairo_set_source(cr, night);
    // The path is kept to stroke a faint white outline, size / 64 wide: 2 pixels at 128.
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(night);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.25);
    cairo_set_line_width(cr, size / 64);
    cairo_stroke(cr);
    // The crescent: a disc with a disc cut out of it.
    cairo_push_group(cr);
    cairo_arc(cr, size * 0.68, size * 0.30, size * 0.13, 0, 2 * M_PI);
    cairo_set_source_rgb(cr, 0.99, 0.86, 0.52);
    cairo_fill(cr);
    cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
    cairo_arc(cr, size * 0.62, size * 0.26, size * 0.11, 0, 2 * M_PI);
    cairo_fill(cr);
    cairo_pop_group_to_source(cr);
    cairo_paint(cr);
    // The peak, lit from the left.
    cairo_move_to(cr, size * 0.14, height * 0.84);
    cairo_line_to(cr, size * 0.46, height * 0.38);
    cairo_line_to(cr, size * 0.86, height * 0.84);
    cairo_close_path(cr);
    // The gradient runs across from 20 to 80 percent of the width, bright on the left.
    cairo_pattern_t* rock = cairo_pattern_create_linear(size * 0.2, 0, size * 0.8, 0);
    cairo_pattern_add_color_stop_rgb(rock, 0, 0.98, 0.72, 0.30);
    cairo_pattern_add_color_stop_rgb(rock, 1, 0.70, 0.32, 0.18);
    cairo_set_source(cr, rock);
    cairo_fill(cr);
    cairo_pattern_destroy(rock);
}

void PutLittleEndian(std::string& out, std::uint32_t value, int bytes) {
    // Bytes go out lowest first.
    for (int i = 0; i < bytes; ++i) out += static_cast<char>((value >> (8 * i)) & 0xFF);
}

// A Windows icon file holding the PNG images of the given sizes, already written, as they are
// (an icon directory entry may point to PNG data).
bool WriteIco(const char* name, const std::vector<int>& sizes) {
    std::vector<std::string> images;
    for (const int size : sizes) {
        // The PNGs are read back from the output directory. A file that is missing or empty fails
        // before the icon is written.
        std::ifstream in(g_outputDir + "/launcher_icon_" + std::to_string(size) + ".png", std::ios::binary);
        images.emplace_back(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        if (images.back().empty()) return false;
    }
    std::string ico;
    PutLittleEndian(ico, 0, 2);  // reserved
    PutLittleEndian(ico, 1, 2);  // an icon
    PutLittleEndian(ico, static_cast<std::uint32_t>(images.size()), 2);
    // The image data starts after the 6-byte header and one 16-byte entry per image: 86 bytes for
    // 5 images.
    std::uint32_t offset = static_cast<std::uint32_t>(6 + 16 * images.size());
    for (std::size_t i = 0; i < images.size(); ++i) {
        const int size = sizes[i];
        // Width and height fit in one byte each, and 256 is written as 0.
        PutLittleEndian(ico, size >= 256 ? 0 : size, 1);  // 0 stands for 256
        PutLittleEndian(ico, size >= 256 ? 0 : size, 1);
        PutLittleEndian(ico, 0, 2);   // no palette, reserved
        PutLittleEndian(ico, 1, 2);   // planes
        PutLittleEndian(ico, 32, 2);  // bits per pixel
        PutLittleEndian(ico, static_cast<std::uint32_t>(images[i].size()), 4);
        PutLittleEndian(ico, offset, 4);
        offset += static_cast<std::uint32_t>(images[i].size());
    }
    // Images are appended in entry order, so each offset points at its own image.
    for (const std::string& image : images) ico += image;
    std::ofstream out(g_outputDir + "/" + name, std::ios::binary);
    out << ico;
    // The stream state reports whether the write and the open succeeded.
    return static_cast<bool>(out);
}

}  // namespace

int main(int argc, char** argv) {
    // The exit code is 2 for wrong usage, 1 when any image failed, and 0 otherwise.
    if (argc != 2) {
        std::fputs("usage: skin-art OUTPUT_DIR\n", stderr);
        return 2;
    }
    g_outputDir = argv[1];
    bool ok = true;
    // With &= every image is still attempted after a failure.
    ok &= WritePng("shadow.png", 58, 58, Shadow);
    ok &= WritePng("launcher_icon.png", 128, 128, LauncherIcon);
    // The same icon at the other sizes of the desktop's icon theme.
    for (const int size : {16, 32, 48, 64, 256}) {
        // These files must exist before WriteIco, which reads them back.
        ok &= WritePng(("launcher_icon_" + std::to_string(size) + ".png").c_str(), size, size, LauncherIcon);
    }
    // And as the Windows program's icon resource.
    ok &= WriteIco("launcher_icon.ico", {16, 32, 48, 64, 256});
    // The normal buttons use a white disc, which disappears on the white page.
    ok &= WritePng("gmin_normal.png", 24, 24, [](cairo_t* cr, int w, int) {
        HoverDisc(cr, w, 1, 1, 1);
        MinusMark(cr, w, kMarkGrey);
    });
    ok &= WritePng("gmin_hover.png", 24, 24, [](cairo_t* cr, int w, int) {
        HoverDisc(cr, w, 0.88, 0.88, 0.88);
        MinusMark(cr, w, kHotMarkGrey);
    });
    ok &= WritePng("gclose_normal.png", 28, 28, [](cairo_t* cr, int w, int) {
        HoverDisc(cr, w, 1, 1, 1);
        CrossMark(cr, w, 9, kMarkGrey, kMarkGrey, kMarkGrey);
    });
    ok &= WritePng("gclose_hover.png", 28, 28, [](cairo_t* cr, int w, int) {
        HoverDisc(cr, w, 0.90, 0.25, 0.20);
        CrossMark(cr, w, 9, 1, 1, 1);
    });
    // The background and fill bars share one size, so the fill can be laid over the background.
    ok &= WritePng("gprogress_bk.png", 530, 13, [](cairo_t* cr, int w, int h) { Bar(cr, w, h, 0.20, 0.22, 0.26, 0.30, 0.32, 0.36); });
    ok &= WritePng("gprogress_fore.png", 530, 13, [](cairo_t* cr, int w, int h) { Bar(cr, w, h, 0.98, 0.80, 0.35, 0.90, 0.55, 0.15); });
    // JPEG carries no alpha, so each background is painted fully opaque.
    ok &= WriteJpeg("dovr_download_bk.jpg", 960, 620, Landscape(0.55, 0.65, 0.95));
    ok &= WriteJpeg("mirt_download_bk.jpg", 960, 620, Landscape(0.95, 0.55, 0.45));
    ok &= WriteJpeg("osse_download_bk.jpg", 960, 620, Landscape(0.45, 0.85, 0.60));
    // These buttons have no disc, so only the cross is drawn on a transparent background.
    ok &= WritePng("btn_close.png", 24, 24, [](cairo_t* cr, int w, int) { CrossMark(cr, w, 7, 0.55, 0.55, 0.55); });
    ok &= WritePng("btn_close_hover.png", 24, 24, [](cairo_t* cr, int w, int) { CrossMark(cr, w, 7, 0.90, 0.25, 0.20); });
    ok &= WritePng("icon_warning.png", 60, 60, [](cairo_t* cr, int w, int h) {
        // At 60 by 60 the triangle's apex is at (30, 4) and its base is at y 54. The white bar
        // covers y 20 to 40, and the dot sits at y 47 with radius 3.
        cairo_move_to(cr, w / 2.0, 4);
        cairo_line_to(cr, w - 3, h - 6);
        cairo_line_to(cr, 3, h - 6);
        cairo_close_path(cr);
        cairo_set_source_rgb(cr, 0.98, 0.70, 0.10);
        cairo_fill(cr);
        cairo_set_source_rgb(cr, 1, 1, 1);
        cairo_rectangle(cr, w / 2.0 - 2.5, 20, 5, 20);
        cairo_fill(cr);
        cairo_arc(cr, w / 2.0, 47, 3, 0, 2 * M_PI);
        cairo_fill(cr);
    });
    ok &= WritePng("confirm.png", 96, 32, [](cairo_t* cr, int w, int h) {
        // The half-pixel offset centres the 1-pixel outline on pixel centres, so the border comes
        // out crisp. The white fill is drawn first, then the blue stroke over it.
        RoundedRect(cr, 0.5, 0.5, w - 1, h - 1, 4);
        cairo_set_source_rgb(cr, 1, 1, 1);
        cairo_fill_preserve(cr);
        cairo_set_source_rgb(cr, 0.0, 0.54, 1.0);
        cairo_set_line_width(cr, 1);
        cairo_stroke(cr);
    });
    if (!ok) std::fputs("skin-art: could not write every image\n", stderr);
    return ok ? 0 : 1;
}
