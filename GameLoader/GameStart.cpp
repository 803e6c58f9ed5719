#include "GameStart.h"

#include "InstallRegistration.h"

#include "Directories.h"
#include "Process.h"
#include "Text.h"

std::wstring GetGameInstallDir(const std::wstring& keyName) {
    std::wstring directory = ReadUninstallString(keyName, L"DisplayIcon");
    // Written with either separator; read with the system's own.
    platform::ReplaceAll(directory, L"\\", L"/");
    const std::size_t separator = directory.rfind(platform::kPathSeparator);
    if (separator != std::wstring::npos) directory.resize(separator + 1);
    return directory;
}

std::wstring GameExePath(const std::wstring& gameCode) {
    std::wstring path = GetGameInstallDir(gameCode);
    if (path.empty()) path = platform::GetModuleDir() + platform::kPathSeparator;
    return path + gameCode;
}

bool StartGameClient(const std::wstring& exePath, const LaunchParameters& params, int& errorCode) {
    std::vector<std::string> arguments;
    for (const std::wstring& argument : GameClientArguments(params)) {
        arguments.push_back(platform::WideToMultiByte(CP_ACP, argument));
    }
    return platform::SpawnDetached(platform::WideToMultiByte(CP_ACP, exePath), arguments, &errorCode);
}
