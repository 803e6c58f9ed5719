/*
 * Registers the game as an installed program of the current user: it reads and replaces its
 * uninstall key and writes or deletes its desktop link. ReadUninstallString serves GetBagFileParam
 * here and the install-directory lookup of the game start. ReplaceUninstallKey writes the values
 * InstallLayout lays out, so a later read finds the launcher path written here.
 */
#include "InstallRegistration.h"
#include "LauncherResources.h"

#include "GameCode.h"
#include "InstallLayout.h"

#include "Directories.h"
#include "FileIO.h"
#include "Registry.h"
#include "Resources.h"
#include "ShellLink.h"
#include "Text.h"

namespace {

// The size of the buffers the values are read into: 260 UTF-16 units.
constexpr platform::DWORD kValueBufferBytes = 520;
constexpr int kLauncherIcon = kLauncherIconId;
constexpr int kLauncherIconPixels = 128;

}  // namespace

std::wstring ReadUninstallString(const std::wstring& gameCode, const wchar_t* valueName) {
    platform::HKEY key = nullptr;
    if (platform::RegOpenKeyExW(HKEY_CURRENT_USER, UninstallKeyPath(gameCode).c_str(), 0, KEY_READ,
                                &key) != ERROR_SUCCESS) {
        return {};
    }
    platform::BYTE buffer[kValueBufferBytes] = {};
    platform::DWORD size = kValueBufferBytes;
    const platform::LONG status = platform::RegQueryValueExW(key, valueName, nullptr, buffer, &size);
    // The key is closed before the status is checked, so it is released both when the read
    // succeeds and when it fails.
    platform::RegCloseKey(key);
    if (status != ERROR_SUCCESS) return {};
    return platform::RegStringFromBytes(buffer, kValueBufferBytes);
}

std::wstring GetBagFileParam(const std::wstring& gameCode) { return ReadUninstallString(gameCode, L"FileParam"); }

std::wstring DesktopShortcutPath() {
    return platform::GetDesktopDir() + platform::kPathSeparator + platform::AnsiToWide(kWindowTitle) + platform::kShellLinkSuffix;
}

void DeleteDesktopShortcut() {
    const std::wstring path = DesktopShortcutPath();
    platform::DeleteFile(platform::WideToMultiByte(CP_ACP, path));
}

bool CreateShortcut(const std::wstring& linkPath, const std::wstring& target, const std::wstring& iconFile) {
    const std::size_t separator = target.rfind(platform::kPathSeparator);
    // When iconFile has no separator, rfind gives npos, and npos + 1 wraps to 0, so the whole name
    // is kept.
    const std::wstring iconName = iconFile.substr(iconFile.rfind(platform::kPathSeparator) + 1);
    // The link shows the launcher's own picture, installed where the desktop looks for icons.
    if (const std::optional<platform::ResourceBytes> icon = platform::IconImage(platform::LoadIconW(kLauncherIcon))) {
        platform::InstallUserIcon(iconName, icon->data, icon->size, kLauncherIconPixels);
    }
    platform::ShellLink link;
    link.name = platform::AnsiToWide(kWindowTitle);
    link.target = target;
    // A target with no separator is used as its own working directory. Otherwise the working
    // directory is the part before the last separator, so "/opt/g/run" works in "/opt/g".
    link.workingDirectory = separator == std::wstring::npos ? target : target.substr(0, separator);
    link.iconName = iconName;
    link.windowClass = platform::AnsiToWide(kLauncherProgram);
    return platform::SaveShellLink(link, linkPath);
}

platform::LONG ReplaceUninstallKey(const std::wstring& gameCode, const std::wstring& installDir) {
    // Everything else the old key held ("FileParam") goes with it.
    return platform::RegReplaceTreeW(HKEY_CURRENT_USER, UninstallKeyPath(gameCode).c_str(),
                                     UninstallKeyValues(gameCode, installDir));
}
