// Creates one skinned window from the layout named on the command line, as a launcher
// window would be, and ends; for tests of what happens when a layout cannot be built, and of
// what a window looks like on the desktop.
//   skinned-window-host [--desktop [--show]] LAYOUT [RESOURCE-KIND]
// --desktop makes it on the desktop, its failure box included; otherwise off screen. --show
// shows it centred, prints "shown" and serves it until it is closed.
#include "LayoutWindow.h"

#include "display/DisplayBackend.h"
#include "display/DesktopDisplay.h"

#include "Text.h"
#include "WindowCore.h"

#include <cstdio>
#include <cstdlib>
#include <string_view>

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
    if (argc >= 2 && std::string_view(argv[1]) == "--desktop") {
        std::unique_ptr<uikit::IDisplayBackend> desktop = uikit::CreateDesktopDisplay("skinned-window-host");
        if (desktop == nullptr) return 3;
        uikit::SetDisplay(std::move(desktop));
        --argc;
        ++argv;
    }
    const bool show = argc >= 2 && std::string_view(argv[1]) == "--show";
    if (show) {
        --argc;
        ++argv;
    }
    if (argc != 2 && argc != 3) return 2;
    KindWindow window(platform::AnsiToWide(argv[1]), argc == 3 ? std::atoi(argv[2]) : 4);
    const platform::HWND hwnd = window.Create(0, L"host", 0, 0);
    std::printf("created=%d\n", platform::IsWindow(hwnd));
    if (!show || !platform::IsWindow(hwnd)) return 0;
    window.CenterWindow();
    platform::ShowWindow(hwnd, SW_SHOWNORMAL);
    std::printf("shown\n");
    std::fflush(stdout);
    platform::RunModalLoop([hwnd] { return platform::IsWindow(hwnd); });
    return 0;
}
