#include "Main.h"

#include "CmdParam.h"
#include "CustomMessages.h"
#include "GameExit.h"
#include "GameCode.h"
#include "LauncherWindowModule.h"
#include "Logger.h"
#include "PlatformFolder.h"
#include "WindowActivation.h"

#include "Directories.h"
#include "NamedMutex.h"
#include "Text.h"
#include "WindowMessaging.h"

namespace {

// The log folder in the platform's folder, created when missing; a failure shows later as
// a log that cannot be written.
std::wstring PrepareLogDir() {
    const std::wstring path = PlatformFolder() + platform::kPathSeparator + L"Log";
    if (!platform::PathFileExistsW(path)) platform::CreateDirectoryW(path);
    return path + platform::kPathSeparator;
}

int RunWindow(const std::wstring& cmdJson) {
    std::string error;
    const RunLauncherWindowFunction run = FindLauncherWindow(error);
    if (run == nullptr) {
        LOG_WRITE(0, L"load window module false:" << platform::AnsiToWide(error));
        return 0;
    }
    return run(cmdJson.c_str());
}

}  // namespace

int WINAPI wWinMain(platform::HINSTANCE, platform::HINSTANCE, wchar_t*, int) {
    const std::wstring logPath = PrepareLogDir();
    LogDir = platform::WideToMultiByte(CP_ACP, logPath);
    LOG_WRITE(2, L"Logger::initializePathDir:" << logPath);

    const std::wstring windowTitle = platform::AnsiToWide(kWindowTitle);
    const std::wstring mutexName = platform::AnsiToWide(kMutexName);

    // The name lives as long as this process; ownership is given up at once.
    platform::NamedMutex mutex(mutexName);
    if (mutex.LastError() == ERROR_ALREADY_EXISTS) {
        LOG_WRITE(2, L"CreateMutex ERROR_ALREADY_EXISTS:" << mutexName);
        const platform::HWND running = platform::FindWindowW(nullptr, windowTitle);
        if (platform::IsWindow(running)) {
            LOG_WRITE(2, L"FindWindow:" << windowTitle);
            HandOnActivationToken(running);
            platform::PostMessageW(running, WM_LAUNCHER_ACTIVATE, 0, 0);
        }
        mutex.ReleaseMutex();
        return 0;
    }
    mutex.ReleaseMutex();
    // A name that could not be made counts as this being the first launcher; say why.
    if (!mutex.ErrorText().empty()) LOG_WRITE(0, L"CreateMutex false:" << platform::AnsiToWide(mutex.ErrorText()));
    LOG_WRITE(2, L"CreateMutex not ERROR_ALREADY_EXISTS:" << mutexName);

    std::wstring cmdJson;
    if (!ParseCmdParam(cmdJson)) {
        LOG_WRITE(0, L"ParseCmdParam false");
        return 0;
    }
    // The game has ended: the platform window is told, and no window library is loaded.
    if (IsGameExit(cmdJson)) return 0;
    RunWindow(cmdJson);
    return 0;
}
