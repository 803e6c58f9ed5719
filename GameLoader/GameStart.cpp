/*
 * Finds the game client through the path its uninstall entry records and starts it detached.
 * GetGameInstallDir cuts the entry's DisplayIcon path back to its directory, and GameExePath falls
 * back to the launcher's own directory when that is empty.
 */
#include "GameStart.h"

#include "InstallRegistration.h"

#include "Directories.h"
#include "Process.h"
#include "Text.h"

std::wstring GetGameInstallDir(const std::wstring& keyName) {
    std::wstring directory = ReadUninstallString(keyName, L"DisplayIcon");
    // Written with either separator; read with the system's own.
    platform::ReplaceAll(directory, platform::kForeignPathSeparator, std::wstring(1, platform::kPathSeparator));
    const std::size_t separator = directory.rfind(platform::kPathSeparator);
    // The trailing separator is kept, so the game code can be appended directly: "/g/x_main"
    // becomes "/g/". A path with no separator comes back whole.
    if (separator != std::wstring::npos) directory.resize(separator + 1);
    return directory;
}

std::wstring GameExePath(const std::wstring& gameCode) {
    std::wstring path = GetGameInstallDir(gameCode);
    // The separator is added so that both branches end in one before the game code is joined.
    if (path.empty()) path = platform::GetModuleDir() + platform::kPathSeparator;
    return path + gameCode + platform::kExecutableSuffix;
}

bool StartGameClient(const std::wstring& exePath, const LaunchParameters& params, int& errorCode) {
    return platform::SpawnDetached(exePath, GameClientArguments(params), &errorCode);
}
