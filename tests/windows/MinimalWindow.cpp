// The least a Win32 window program does: one window of its own class, titled with the command
// line (or "minimal"), shown, served until it is closed. What the launcher's start is
// measured beside.
#include <windows.h>

namespace {

LRESULT CALLBACK WindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_DESTROY) {
        PostQuitMessage(0);
        return 0;
    }
    return DefWindowProcW(hwnd, message, wParam, lParam);
}

}  // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, wchar_t* commandLine, int) {
    WNDCLASSW windowClass{};
    windowClass.lpfnWndProc = &WindowProc;
    windowClass.hInstance = instance;
    windowClass.lpszClassName = L"MinimalWindow";
    RegisterClassW(&windowClass);
    const HWND hwnd = CreateWindowExW(0, L"MinimalWindow", commandLine[0] != L'\0' ? commandLine : L"minimal", WS_POPUP | WS_VISIBLE, 160, 202, 960, 620, nullptr,
                                      nullptr, instance, nullptr);
    if (hwnd == nullptr) return 1;
    MSG message;
    while (GetMessageW(&message, nullptr, 0, 0) > 0) DispatchMessageW(&message);
    return 0;
}
