#include "CallCppFunc.h"

#include "CustomMessages.h"
#include "Logger.h"

#include "Text.h"
#include "WindowCore.h"
#include "WindowMessaging.h"

void CallCppFunc(platform::HWND mainWindow, const std::wstring& text) {
    // The JSON library reads UTF-8; the open-game request travels in it too.
    const std::string narrow = platform::WideToUtf8(text);
    switch (ReadBridgeCall(narrow)) {
    case BridgeFunction::None: return;
    case BridgeFunction::MinimizeWindow:
        LOG_WRITE(0, L"min_wnd call");
        platform::PostMessageW(mainWindow, WM_LAUNCHER_MINIMIZE, 0, 0);
        return;
    case BridgeFunction::CloseWindow:
        LOG_WRITE(0, L"close_wnd call");
        platform::PostMessageW(mainWindow, WM_LAUNCHER_CLOSE, 0, 0);
        return;
    case BridgeFunction::OpenGame: {
        LOG_WRITE(0, L"open_game call");
        // From here the receiver owns the text; a message never delivered frees it.
        platform::PostOwnedMessageW(mainWindow, WM_LAUNCHER_OPEN_GAME, reinterpret_cast<platform::WPARAM>(new std::string(narrow)),
                                    [](platform::WPARAM request) { delete reinterpret_cast<std::string*>(request); });
        return;
    }
    case BridgeFunction::DragWindow:
        LOG_WRITE(0, L"wnd_mousemove call");
        platform::PostMessageW(mainWindow, WM_LAUNCHER_DRAG, 0, 0);
        return;
    }
}
