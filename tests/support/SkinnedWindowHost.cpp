// Creates one skinned window from the layout named on the command line, as a launcher
// window would be, and ends; for tests of what happens when a layout cannot be built.
//   skinned-window-host LAYOUT [RESOURCE-KIND]
#include "LayoutWindow.h"

#include "Text.h"

#include <cstdio>
#include <cstdlib>

namespace {

// A window that names where its layout comes from (the launcher's windows use the
// embedded package, kind 4).
class KindWindow : public LayoutWindow {
public:
    KindWindow(std::wstring layout, int kind) : LayoutWindow(std::move(layout), L"SkinnedWindowHost"), m_nKind(kind) {}
    uikit::UILIB_RESOURCETYPE GetResourceType() const override { return static_cast<uikit::UILIB_RESOURCETYPE>(m_nKind); }

private:
    int m_nKind;
};

}  // namespace

int main(int argc, char** argv) {
    platform::InitProcessLocale();
    if (argc != 2 && argc != 3) return 2;
    KindWindow window(platform::AnsiToWide(argv[1]), argc == 3 ? std::atoi(argv[2]) : 4);
    const platform::HWND hwnd = window.Create(0, L"host", 0, 0);
    std::printf("created=%d\n", hwnd != 0);
    return 0;
}
