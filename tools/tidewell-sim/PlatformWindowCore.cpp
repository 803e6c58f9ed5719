// The platform window on the seam's window core.
#include "PlatformWindow.h"

#include "WindowCore.h"

#include <cstdio>

namespace {

// Creation is answered at once and not printed. Every other message is printed before anything
// else happens. WM_COPYDATA returns 1 without default handling, and WM_DESTROY posts the quit that
// ends the loop in RunPlatformWindow.
platform::LRESULT PrintingWindowProc(platform::HWND hwnd, platform::UINT message, platform::WPARAM wParam,
                                     platform::LPARAM lParam) {
    if (message == WM_CREATE) return 0;
    PrintMessage(message, wParam, lParam);
    if (message == WM_COPYDATA) return 1;
    if (message == WM_DESTROY) platform::PostQuitMessage(0);
    return platform::DefWindowProcW(hwnd, message, wParam, lParam);
}

}  // namespace

int RunPlatformWindow(const std::wstring& title) {
    platform::RegisterClassW(kPlatformWindowClass, &PrintingWindowProc);
    // The window is zero-sized and has no parent. Its title is what `tidewell-sim find` looks up.
    const platform::HWND hwnd = platform::CreateWindowExW(0, kPlatformWindowClass, title, 0, 0, 0, 0, 0, 0, nullptr);
    if (hwnd == 0) {
        std::fputs("tidewell-sim: cannot create a window in the session folder\n", stderr);
        return 1;
    }
    // A termination signal ends the message loop the same way a destroyed window does.
    platform::OnTerminationSignal([] { platform::PostQuitMessage(0); });
    std::printf("hwnd=%d\n", hwnd);
    std::fflush(stdout);

    platform::QueuedMSG message;
    while (platform::GetMessageW(&message) != 0) platform::DispatchMessageW(&message);
    // When a signal ended the loop, the window may still exist, so it is destroyed here before
    // returning.
    if (platform::IsWindow(hwnd)) platform::DestroyWindow(hwnd);
    return 0;
}
