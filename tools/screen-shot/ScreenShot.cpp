// Saves what the desktop shows as a PNG, for the demo's pictures and the tests:
//   screen-shot [--until-drawn] [--print X,Y]... [--measure #RRGGBB]... OUT.png [X Y WIDTH HEIGHT]
// Without a rectangle the whole screen is saved. --print writes the colour of a point of the
// picture ("X,Y #rrggbb"), so a test reads what the whole screen shows there; --measure the
// rectangle that a colour covers ("#rrggbb at X,Y size WxH", or "#rrggbb none"). --until-drawn looks again every 100 ms, for
// up to 10 s, until the rectangle holds more than one colour (a page still being drawn is
// blank).
#include <gdk/gdk.h>

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <utility>
#include <vector>

namespace {

bool HasOneColour(GdkPixbuf* image) {
    const int channels = gdk_pixbuf_get_n_channels(image);
    const int stride = gdk_pixbuf_get_rowstride(image);
    const guchar* pixels = gdk_pixbuf_get_pixels(image);
    for (int row = 0; row < gdk_pixbuf_get_height(image); ++row) {
        for (int column = 0; column < gdk_pixbuf_get_width(image); ++column) {
            if (std::memcmp(pixels + row * stride + column * channels, pixels, static_cast<std::size_t>(channels)) !=
                0) {
                return false;
            }
        }
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    bool untilDrawn = false;
    std::vector<std::pair<int, int>> printed;
    std::vector<unsigned> measured;
    std::vector<char*> arguments = {argv[0]};
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--until-drawn") == 0) {
            untilDrawn = true;
        } else if (std::strcmp(argv[i], "--measure") == 0 && i + 1 < argc) {
            unsigned colour = 0;
            if (std::sscanf(argv[++i], "#%6x", &colour) != 1) arguments.clear();
            measured.push_back(colour);
        } else if (std::strcmp(argv[i], "--print") == 0 && i + 1 < argc) {
            int px = 0;
            int py = 0;
            if (std::sscanf(argv[++i], "%d,%d", &px, &py) != 2) arguments.clear();
            printed.emplace_back(px, py);
        } else {
            arguments.push_back(argv[i]);
        }
    }
    const int count = static_cast<int>(arguments.size());
    if (count != 2 && count != 6) {
        std::fputs("usage: screen-shot [--until-drawn] [--print X,Y]... [--measure #RRGGBB]... OUT.png [X Y WIDTH HEIGHT]\n", stderr);
        return 2;
    }
    if (!gdk_init_check(&argc, &argv)) {
        std::fputs("screen-shot: no desktop to look at\n", stderr);
        return 1;
    }
    GdkWindow* root = gdk_get_default_root_window();
    int x = 0;
    int y = 0;
    int width = gdk_window_get_width(root);
    int height = gdk_window_get_height(root);
    if (count == 6) {
        x = std::atoi(arguments[2]);
        y = std::atoi(arguments[3]);
        width = std::atoi(arguments[4]);
        height = std::atoi(arguments[5]);
    }
    GdkPixbuf* image = gdk_pixbuf_get_from_window(root, x, y, width, height);
    for (int attempt = 0; untilDrawn && image != nullptr && HasOneColour(image) && attempt < 100; ++attempt) {
        g_object_unref(image);
        g_usleep(100 * 1000);
        image = gdk_pixbuf_get_from_window(root, x, y, width, height);
    }
    if (image == nullptr) {
        std::fputs("screen-shot: the screen could not be read\n", stderr);
        return 1;
    }
    // The colour of points of the picture, in its own coordinates (the screen's when whole).
    for (const auto& [px, py] : printed) {
        if (px < 0 || py < 0 || px >= gdk_pixbuf_get_width(image) || py >= gdk_pixbuf_get_height(image)) {
            std::printf("%d,%d outside\n", px, py);
            continue;
        }
        const guchar* pixel = gdk_pixbuf_get_pixels(image) + py * gdk_pixbuf_get_rowstride(image) +
                              px * gdk_pixbuf_get_n_channels(image);
        std::printf("%d,%d #%02x%02x%02x\n", px, py, pixel[0], pixel[1], pixel[2]);
    }
    // Where a colour shows: the rectangle around every pixel of exactly that colour.
    for (const unsigned colour : measured) {
        const guchar wanted[3] = {static_cast<guchar>(colour >> 16), static_cast<guchar>(colour >> 8),
                                  static_cast<guchar>(colour)};
        int left = INT_MAX, top = INT_MAX, right = -1, bottom = -1;
        for (int py = 0; py < gdk_pixbuf_get_height(image); ++py) {
            const guchar* row = gdk_pixbuf_get_pixels(image) + py * gdk_pixbuf_get_rowstride(image);
            for (int px = 0; px < gdk_pixbuf_get_width(image); ++px) {
                if (std::memcmp(row + px * gdk_pixbuf_get_n_channels(image), wanted, 3) != 0) continue;
                left = std::min(left, px);
                right = std::max(right, px);
                top = std::min(top, py);
                bottom = std::max(bottom, py);
            }
        }
        if (right < 0) {
            std::printf("#%06x none\n", colour);
        } else {
            std::printf("#%06x at %d,%d size %dx%d\n", colour, left, top, right - left + 1, bottom - top + 1);
        }
    }
    GError* error = nullptr;
    const bool saved = gdk_pixbuf_save(image, arguments[1], "png", &error, nullptr);
    if (error != nullptr) {
        std::fprintf(stderr, "screen-shot: %s\n", error->message);
        g_error_free(error);
    }
    g_object_unref(image);
    return saved ? 0 : 1;
}
