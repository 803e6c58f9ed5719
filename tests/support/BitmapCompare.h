#pragma once
// Comparing pictures: how many pixels of two images differ by more than a tolerance in any
// channel (alpha included).
#include "paint/Bitmap.h"

#include <cstdlib>

// Every pixel counts as differing when the sizes differ.
inline int DifferingPixels(const uikit::Bitmap& a, const uikit::Bitmap& b, int tolerance = 8) {
    if (a.width != b.width || a.height != b.height) return std::max(a.width * a.height, b.width * b.height);
    int differing = 0;
    for (std::size_t i = 0; i < a.pixels.size(); ++i) {
        for (int shift = 0; shift < 32; shift += 8) {
            const int channelA = static_cast<int>((a.pixels[i] >> shift) & 0xFF);
            const int channelB = static_cast<int>((b.pixels[i] >> shift) & 0xFF);
            if (std::abs(channelA - channelB) > tolerance) {
                ++differing;
                break;
            }
        }
    }
    return differing;
}
