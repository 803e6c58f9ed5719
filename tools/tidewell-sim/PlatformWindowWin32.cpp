// The platform window as a window of the system, which a launcher finds by its title.
#include "PlatformWindow.h"

#include <csignal>
#include <cstdio>

namespace {

// The handle is kept at file scope because the signal handlers are captureless lambdas that still
// need to reach the window.
HWND g_window = nullptr;

LRESULT CALLBACK PrintingWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_NCCREATE:
    case WM_CREATE:
        // Creation messages go straight to default handling; a window is not created unless
        // WM_NCCREATE's default answer is returned.
        return ::DefWindowProcW(hwnd, message, wParam, lParam);
    case WM_COPYDATA:
        PrintMessage(message, wParam, lParam);
        // Returning 1 tells the sender that the copied data was taken.
        return 1;
    case WM_DESTROY:
        PrintMessage(message, wParam, lParam);
        ::PostQuitMessage(0);
        return 0;
    default:
        // Only what others send: the system's own traffic of a window is not the platform's.
        if (message >= WM_USER && message < 0xC000) PrintMessage(message, wParam, lParam);
        // Messages below WM_USER are the window's own traffic and are never printed here.
        return ::DefWindowProcW(hwnd, message, wParam, lParam);
    }
}

}  // namespace

int RunPlatformWindow(const std::wstring& title) {
    WNDCLASSW windowClass{};
    windowClass.lpfnWndProc = &PrintingWindowProc;
    windowClass.hInstance = ::GetModuleHandleW(nullptr);
    windowClass.lpszClassName = kPlatformWindowClass;
    ::RegisterClassW(&windowClass);
    g_window = ::CreateWindowExW(0, kPlatformWindowClass, title.c_str(), WS_OVERLAPPEDWINDOW, 0, 0, 100, 100, nullptr,
                                 nullptr, windowClass.hInstance, nullptr);
    if (g_window == nullptr) {
        std::fprintf(stderr, "tidewell-sim: CreateWindowExW failed with error %lu\n", ::GetLastError());
        return 1;
    }
    // WM_CLOSE's default handling destroys the window, so a signal still prints WM_DESTROY and
    // posts the quit.
    const auto end = [](int) { ::PostMessageW(g_window, WM_CLOSE, 0, 0); };
    std::signal(SIGINT, end);
    std::signal(SIGTERM, end);
    std::printf("hwnd=%d\n", platform::HandleNumber(g_window));
    std::fflush(stdout);

    MSG message;
    // GetMessageW returns -1 on failure, so the loop tests for a value above zero rather than
    // non-zero.
    while (::GetMessageW(&message, nullptr, 0, 0) > 0) {
        ::TranslateMessage(&message);
        ::DispatchMessageW(&message);
    }
    return 0;
}
