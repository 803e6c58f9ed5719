// Images in and out on Linux: gdk-pixbuf reads them, cairo writes PNG.
#include "Painter.h"

#include <cairo.h>
#include <gdk-pixbuf/gdk-pixbuf.h>

namespace uikit {

std::optional<Bitmap> DecodeImage(std::string_view bytes, std::optional<std::uint32_t> mask) {
    // All bytes go to the loader in one write. Closing it finishes the decode, and both must
    // succeed before the pixbuf is used.
    GdkPixbufLoader* loader = gdk_pixbuf_loader_new();
    const bool written = gdk_pixbuf_loader_write(loader, reinterpret_cast<const guchar*>(bytes.data()), bytes.size(), nullptr);
    const bool closed = gdk_pixbuf_loader_close(loader, nullptr);
    GdkPixbuf* pixbuf = written && closed ? gdk_pixbuf_loader_get_pixbuf(loader) : nullptr;
    std::optional<Bitmap> image;
    // Only 8-bit samples are read. A null pixbuf or any other depth leaves image empty, so the
    // result is none.
    if (pixbuf != nullptr && gdk_pixbuf_get_bits_per_sample(pixbuf) == 8) {
        const int channels = gdk_pixbuf_get_n_channels(pixbuf);
        const bool alpha = gdk_pixbuf_get_has_alpha(pixbuf);
        const guchar* source = gdk_pixbuf_read_pixels(pixbuf);
        const int sourceStride = gdk_pixbuf_get_rowstride(pixbuf);
        image.emplace(gdk_pixbuf_get_width(pixbuf), gdk_pixbuf_get_height(pixbuf));
        for (int y = 0; y < image->height; ++y) {
            for (int x = 0; x < image->width; ++x) {
                // Rows step by the pixbuf's rowstride, which may include padding. Columns step by
                // the channel count, 3 without alpha and 4 with it.
                const guchar* p = source + y * sourceStride + x * channels;
                std::uint32_t a = alpha ? p[3] : 255;
                const std::uint32_t rgb = (std::uint32_t(p[0]) << 16) | (std::uint32_t(p[1]) << 8) | p[2];
                // The pixbuf's bytes come in R, G, B order, so rgb is 0xRRGGBB and lines up with
                // the mask's low 24 bits. The same premultiply rounding as the Windows codec
                // follows.
                if (mask && (*mask & 0xFFFFFF) == rgb) a = 0;
                const auto premultiply = [a](std::uint32_t c) { return (c * a + 127) / 255; };
                // The bitmap's pixels are filled as a packed row-major array, width pixels per
                // row.
                image->pixels[static_cast<std::size_t>(y) * image->width + x] =
                    (a << 24) | (premultiply(p[0]) << 16) | (premultiply(p[1]) << 8) | premultiply(p[2]);
            }
        }
    }
    // The pixbuf belongs to the loader, so dropping the loader also ends it. This is why the
    // pixels are copied out before this line.
    g_object_unref(loader);
    return image;
}

bool WritePng(const Bitmap& bitmap, const std::string& path) {
    // cairo's constructor takes a non-const pointer. Writing the PNG only reads the pixels, which
    // are laid out as cairo's premultiplied ARGB32. Destroying the surface leaves the bitmap's
    // memory alone.
    auto* data = reinterpret_cast<unsigned char*>(const_cast<std::uint32_t*>(bitmap.pixels.data()));
    cairo_surface_t* surface =
        cairo_image_surface_create_for_data(data, CAIRO_FORMAT_ARGB32, bitmap.width, bitmap.height, bitmap.Stride());
    const bool written = cairo_surface_write_to_png(surface, path.c_str()) == CAIRO_STATUS_SUCCESS;
    cairo_surface_destroy(surface);
    return written;
}

}  // namespace uikit
