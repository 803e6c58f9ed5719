#include "DpiScale.h"

#include <algorithm>

namespace {

// A size the toolkit and the desktop take: 0 to 32767 pixels. Clamped while still a float,
// since a float beyond the range of int has no int value.
int WindowSize(float size) { return static_cast<int>(std::clamp(size, 0.0f, static_cast<float>(kLargestWindowSize))); }

}  // namespace

int DpiScalePercent(int dpi) {
    switch (dpi) {
    case 96: return 100;
    case 120: return 125;
    case 144: return 150;
    case 192: return 200;
    default: return static_cast<int>(dpi / 96.0 * 100.0);
    }
}

DialogSizes ComputeDialogSizes(int width, int height, int scale, int captionHeight) {
    const float factor = static_cast<float>(scale) / 100.0f;
    const float scaledWidth = static_cast<float>(width) * factor;
    const float scaledHeight = static_cast<float>(height) * factor;
    const int outerWidth = WindowSize(scaledWidth + 10.0f);
    const int outerHeight = WindowSize(scaledHeight + static_cast<float>(captionHeight) + 10.0f);
    // The browser area fits inside the outer size, clamped as it is.
    return DialogSizes{std::min(WindowSize(scaledWidth), std::max(0, outerWidth - 10)),
                       std::min(WindowSize(scaledHeight), std::max(0, outerHeight - captionHeight - 10)), outerWidth,
                       outerHeight};
}
