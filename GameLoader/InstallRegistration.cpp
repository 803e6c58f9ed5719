#include "InstallRegistration.h"

#include "GameCode.h"
#include "GameLoaderWnd.h"
#include "Logger.h"

#include "Directories.h"
#include "FileIO.h"
#include "Registry.h"
#include "Resources.h"
#include "ShellLink.h"
#include "Text.h"

namespace {

constexpr wchar_t kUninstallKey[] = L"Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall";
// The size of the buffers the values are read into: 260 UTF-16 units.
constexpr platform::DWORD kValueBufferBytes = 520;
constexpr int kLauncherIcon = 107;
constexpr int kLauncherIconPixels = 128;

}  // namespace

std::wstring UninstallKeyPath(const std::wstring& gameCode) { return std::wstring(kUninstallKey) + L"\\" + gameCode; }

std::wstring InstallDirectory(const std::wstring& instGamePath, const std::wstring& gameCode) {
    const std::wstring root = instGamePath.empty() ? platform::GetProgramFilesX86Dir() : instGamePath;
    return root + platform::kPathSeparator + gameCode;
}

std::wstring ReadUninstallString(const std::wstring& gameCode, const wchar_t* valueName) {
    platform::HKEY key = nullptr;
    if (platform::RegOpenKeyExW(platform::HKEY_CURRENT_USER, UninstallKeyPath(gameCode).c_str(), 0, platform::KEY_READ,
                                &key) != platform::ERROR_SUCCESS) {
        return {};
    }
    platform::BYTE buffer[kValueBufferBytes] = {};
    platform::DWORD size = kValueBufferBytes;
    const platform::LONG status = platform::RegQueryValueExW(key, valueName, nullptr, buffer, &size);
    platform::RegCloseKey(key);
    if (status != platform::ERROR_SUCCESS) return {};
    return platform::RegStringFromBytes(buffer, kValueBufferBytes);
}

std::wstring GetBagFileParam(const std::wstring& gameCode) { return ReadUninstallString(gameCode, L"FileParam"); }

std::wstring DesktopShortcutPath() {
    return platform::GetDesktopDir() + platform::kPathSeparator + platform::AnsiToWide(kWindowTitle) + L".desktop";
}

void DeleteDesktopShortcut() {
    const std::wstring path = DesktopShortcutPath();
    platform::DeleteFile(platform::WideToMultiByte(platform::CP_ACP, path));
}

bool CreateShortcut(const std::wstring& linkPath, const std::wstring& target, const std::wstring& iconFile) {
    const std::size_t separator = target.rfind(platform::kPathSeparator);
    const std::wstring iconName = iconFile.substr(iconFile.rfind(platform::kPathSeparator) + 1);
    // The link shows the launcher's own picture, installed where the desktop looks for icons.
    if (const std::optional<platform::ResourceBytes> icon = platform::IconImage(platform::LoadIconW(kLauncherIcon))) {
        platform::InstallUserIcon(iconName, icon->data, icon->size, kLauncherIconPixels);
    }
    platform::ShellLink link;
    link.name = platform::AnsiToWide(kWindowTitle);
    link.target = target;
    link.workingDirectory = separator == std::wstring::npos ? target : target.substr(0, separator);
    link.iconName = iconName;
    link.windowClass = platform::AnsiToWide(kLauncherProgram);
    return platform::SaveShellLink(link, linkPath);
}

// The old entries are replaced, never removed first: a registration that is killed or cannot
// write (a full disk) leaves the old key and the old desktop entry, or the new ones.
void GameLoaderWnd::RegisterInstall() {
    CreateDesktopShortcut();
    WriteUninstallKey();
}

void GameLoaderWnd::CreateDesktopShortcut() {
    // A start by the platform keeps no link of its own.
    if (m_params.m_strSource == L"TW") {
        DeleteDesktopShortcut();
        return;
    }
    const std::wstring target = LauncherInInstallDirectory();
    if (!CreateShortcut(DesktopShortcutPath(), target, target)) LOG_WRITE(0, L"create desktop shortcut false");
}

void GameLoaderWnd::WriteUninstallKey() {
    std::wstring uninstaller = m_strGameCode;
    if (!uninstaller.empty() && uninstaller[0] >= L'a' && uninstaller[0] <= L'z')
        uninstaller[0] = uninstaller[0] - L'a' + L'A';
    const std::pair<const wchar_t*, std::wstring> values[] = {
        {L"DisplayVersion", L"3.8.0.1"},
        {L"DisplayIcon", LauncherInInstallDirectory()},
        {L"DisplayName", platform::AnsiToWide(kWindowTitle)},
        {L"Publisher", L""},
        {L"UninstallString", m_strInstallDir + platform::kPathSeparator + uninstaller + L"GameLauncherUninst"},
    };
    std::vector<platform::RegistryValue> key;
    for (const auto& [name, text] : values) key.push_back(platform::RegistryValue{name, platform::REG_SZ, text, 0});
    // Everything else the old key held ("FileParam") goes with it.
    const platform::LONG status =
        platform::RegReplaceTreeW(platform::HKEY_CURRENT_USER, UninstallKeyPath(m_strGameCode).c_str(), key);
    if (status != platform::ERROR_SUCCESS) LOG_WRITE(0, L"write uninstall key false:" << status);
}

std::wstring GameLoaderWnd::LauncherInInstallDirectory() const {
    return m_strInstallDir + platform::kPathSeparator + m_strGameCode + L"_main";
}
