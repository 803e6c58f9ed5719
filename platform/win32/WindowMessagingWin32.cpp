// Windows and their messages are the system's own: user32 reaches the windows of every
// process and carries WM_COPYDATA's bytes.
#include "WindowMessaging.h"

namespace platform {

// The system serves this process's windows like any other's.
void InstallLocalWindowSystem(LocalWindowSystem*) {}

HWND FindWindowW(const wchar_t* className, const std::wstring& windowName) {
    return ::FindWindowW(className, windowName.c_str());
}

bool IsWindow(HWND hwnd) { return hwnd != nullptr && ::IsWindow(hwnd) != FALSE; }

bool PostMessageW(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_COPYDATA) return false;
    return ::PostMessageW(hwnd, message, wParam, lParam) != FALSE;
}

bool SendMessageTimeoutW(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, int timeoutMs, LRESULT* result) {
    DWORD_PTR answer = 0;
    const bool delivered = ::SendMessageTimeoutW(hwnd, message, wParam, lParam, SMTO_ABORTIFHUNG | SMTO_BLOCK,
                                                 static_cast<UINT>(timeoutMs), &answer) != 0;
    if (result != nullptr) *result = delivered ? static_cast<LRESULT>(answer) : 0;
    return delivered;
}

LRESULT SendMessageW(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    LRESULT result = 0;
    SendMessageTimeoutW(hwnd, message, wParam, lParam, kSendMessageTimeoutMs, &result);
    return result;
}

}  // namespace platform
