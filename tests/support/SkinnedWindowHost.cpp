// Creates one skinned window from the layout named on the command line, as a launcher
// window would be, and ends; for tests of what happens when a layout cannot be built.
#include "LayoutWindow.h"

#include "Text.h"

#include <cstdio>

int main(int argc, char** argv) {
    platform::InitProcessLocale();
    if (argc != 2) return 2;
    LayoutWindow window(platform::AnsiToWide(argv[1]), L"SkinnedWindowHost");
    const platform::HWND hwnd = window.Create(0, L"host", 0, 0);
    std::printf("created=%d\n", hwnd != 0);
    return 0;
}
