/*
 * Creates the launcher's main window and runs the thread's message loop that serves it.
 */
#include "MainWindowStart.h"

#include "GameCode.h"
#include "Logger.h"

#include "Text.h"
#include "WindowCore.h"

GameLoaderWnd* CreateMainWindow(const std::wstring& cmdJson) {
    uikit::RegisterShadowWindowClass();
    auto* window = new GameLoaderWnd(cmdJson);
    const platform::HWND hwnd = window->Create(0, platform::AnsiToWide(kWindowTitle), uikit::kSkinnedWindowStyle, 0);
    if (hwnd == 0) {
        LOG_WRITE(0, L"create main window false:" << platform::AnsiToWide(platform::LastWindowError()));
        // No window exists to end the object, so it is freed here.
        delete window;
        return nullptr;
    }
    window->CenterWindow();
    // Its start may already have ended it (a game started at once, a layout that failed).
    if (platform::IsWindow(hwnd)) platform::ShowWindow(hwnd, SW_HIDE);
    return window;
}

void RunMessageLoop() {
    platform::QueuedMSG message;
    while (platform::GetMessageW(&message) != 0) {
        // A message that PreTranslateMessage takes is neither translated nor dispatched.
        if (platform::PreTranslateMessage(message)) continue;
        platform::TranslateMessage(&message);
        platform::DispatchMessageW(&message);
    }
}
