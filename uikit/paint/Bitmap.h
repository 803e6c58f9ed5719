#pragma once
// An image in memory as every painting back end reads and writes it: 32-bit pixels,
// alpha in the top byte, colours premultiplied by it, rows from the top, no padding (the
// layout of cairo's ARGB32 and of a top-down 32-bit device-independent bitmap alike).
#include <cstdint>
#include <vector>

namespace uikit {

struct Bitmap {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> pixels;

    Bitmap() = default;
    // A transparent image of the size.
    Bitmap(int w, int h)
        : width(w > 0 ? w : 0), height(h > 0 ? h : 0), pixels(static_cast<std::size_t>(width) * height, 0) {}
    std::uint32_t At(int x, int y) const { return pixels[static_cast<std::size_t>(y) * width + x]; }
    int Stride() const { return width * 4; }
};

}  // namespace uikit
