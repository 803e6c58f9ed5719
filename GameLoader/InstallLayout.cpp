/*
 * Builds the texts of the game's install layout from the game code: the uninstall key path, the
 * install directory, the launcher's path in it and the values of its uninstall key.
 * UninstallKeyValues takes its DisplayIcon value from LauncherInInstallDirectory. That is the path
 * GetGameInstallDir later reads and cuts back to this install directory.
 */
#include "InstallLayout.h"

#include "GameCode.h"

#include "Directories.h"
#include "Text.h"

#include <utility>

namespace {

constexpr wchar_t kUninstallKey[] = L"Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall";

}  // namespace

std::wstring UninstallKeyPath(const std::wstring& gameCode) { return std::wstring(kUninstallKey) + L"\\" + gameCode; }

std::wstring InstallDirectory(const std::wstring& instGamePath, const std::wstring& gameCode) {
    const std::wstring root = instGamePath.empty() ? platform::GetProgramFilesX86Dir() : instGamePath;
    return root + platform::kPathSeparator + gameCode;
}

std::wstring LauncherInInstallDirectory(const std::wstring& installDir, const std::wstring& gameCode) {
    return installDir + platform::kPathSeparator + gameCode + L"_main" + platform::kExecutableSuffix;
}

std::vector<platform::RegistryValue> UninstallKeyValues(const std::wstring& gameCode, const std::wstring& installDir) {
    std::wstring uninstaller = gameCode;
    // Only a lowercase ASCII first letter is raised. For example, "abc" gives
    // "AbcGameLauncherUninst" plus the suffix. An empty code, or any other first character, stays
    // as it is.
    if (!uninstaller.empty() && uninstaller[0] >= L'a' && uninstaller[0] <= L'z') uninstaller[0] = uninstaller[0] - L'a' + L'A';
    const std::pair<const wchar_t*, std::wstring> values[] = {
        {L"DisplayVersion", L"3.8.0.1"},
        {L"DisplayIcon", LauncherInInstallDirectory(installDir, gameCode)},
        {L"DisplayName", platform::AnsiToWide(kWindowTitle)},
        {L"Publisher", L""},
        {L"UninstallString", installDir + platform::kPathSeparator + uninstaller + L"GameLauncherUninst" + platform::kExecutableSuffix},
    };
    std::vector<platform::RegistryValue> key;
    for (const auto& [name, text] : values) key.push_back(platform::RegistryValue{name, REG_SZ, text, 0});
    return key;
}
