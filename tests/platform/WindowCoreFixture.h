#pragma once
// A window class that records what its windows receive, and a loop that runs until WM_QUIT,
// for the tests of the window core on every system.
#include "WindowCore.h"

#include "IsolatedEnvironment.h"

#include <gtest/gtest.h>

#include <vector>

struct Seen {
    platform::UINT message;
    platform::WPARAM wParam;
    platform::HWND hwnd;
    bool fromOtherProcess;
};

inline std::vector<Seen> g_seen;

inline platform::LRESULT RecordingProc(platform::HWND hwnd, platform::UINT message, platform::WPARAM wParam,
                                platform::LPARAM lParam) {
    // The messages the seam's windows get on every system; a system may send more of its own.
    if (message == WM_CREATE || message == WM_CLOSE || message == WM_DESTROY || message == WM_NCDESTROY ||
        message == WM_TIMER || message >= WM_USER) {
        g_seen.push_back({message, wParam, hwnd, platform::InMessageFromOtherProcess()});
    }
    if (message == WM_USER) return 42;
    if (message == WM_DESTROY && wParam == 0) platform::PostQuitMessage(3);
    return platform::DefWindowProcW(hwnd, message, wParam, lParam);
}

class WindowCore : public ::testing::Test {
protected:
    void SetUp() override {
        static const bool registered = platform::RegisterClassW(L"RecordingWindow", &RecordingProc);
        (void)registered;
        g_seen.clear();
    }
    platform::HWND Create(const std::wstring& title, platform::HWND parent = {}, std::uint32_t style = 0) {
        return platform::CreateWindowExW(0, L"RecordingWindow", title, style, 0, 0, 0, 0, parent, nullptr);
    }
    // Runs the loop until WM_QUIT; returns the quit code.
    static int RunLoop() {
        platform::QueuedMSG message;
        while (platform::GetMessageW(&message) != 0) platform::DispatchMessageW(&message);
        return static_cast<int>(message.wParam);
    }
    IsolatedEnvironment m_environment;
};
