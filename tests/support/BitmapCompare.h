#pragma once
// Comparing pictures: how many pixels of two images differ by more than a tolerance in any
// channel (alpha included).
#include "paint/Bitmap.h"

#include <algorithm>
#include <cstdlib>
#include <string>

// Whether two pixels differ by more than the tolerance in any channel.
inline bool PixelsDiffer(std::uint32_t a, std::uint32_t b, int tolerance) {
    for (int shift = 0; shift < 32; shift += 8) {
        if (std::abs(static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((b >> shift) & 0xFF)) > tolerance) return true;
    }
    return false;
}

// Every pixel counts as differing when the sizes differ.
inline int DifferingPixels(const uikit::Bitmap& a, const uikit::Bitmap& b, int tolerance = 8) {
    if (a.width != b.width || a.height != b.height) return std::max(a.width * a.height, b.width * b.height);
    int differing = 0;
    for (std::size_t i = 0; i < a.pixels.size(); ++i) differing += PixelsDiffer(a.pixels[i], b.pixels[i], tolerance) ? 1 : 0;
    return differing;
}

// Where the pixels that differ lie, as "left,top-right,bottom" (empty when none do).
inline std::string DifferenceBounds(const uikit::Bitmap& a, const uikit::Bitmap& b, int tolerance = 8) {
    int left = a.width, top = a.height, right = -1, bottom = -1;
    for (int y = 0; y < std::min(a.height, b.height); ++y) {
        for (int x = 0; x < std::min(a.width, b.width); ++x) {
            if (!PixelsDiffer(a.At(x, y), b.At(x, y), tolerance)) continue;
            left = std::min(left, x);
            top = std::min(top, y);
            right = std::max(right, x + 1);
            bottom = std::max(bottom, y + 1);
        }
    }
    if (right < 0) return {};
    return std::to_string(left) + "," + std::to_string(top) + "-" + std::to_string(right) + "," + std::to_string(bottom);
}
