#pragma once
// Where the game is installed and what its uninstall key records: rules on texts only, so
// the registration and the start of the game share them and tests read them directly.
#include "Registry.h"

#include <string>
#include <vector>

// The game's uninstall key below HKEY_CURRENT_USER.
std::wstring UninstallKeyPath(const std::wstring& gameCode);
// instGamePath + separator + game code, or the program files folder + separator + game code
// when instGamePath is empty; the parts are joined as they are.
std::wstring InstallDirectory(const std::wstring& instGamePath, const std::wstring& gameCode);
// The launcher's place in the install directory: "<game code>_main" and the program suffix there.
std::wstring LauncherInInstallDirectory(const std::wstring& installDir, const std::wstring& gameCode);
// The five values of the uninstall key, in the order they are written: "DisplayVersion",
// "DisplayIcon" (the launcher in the install directory), "DisplayName", "Publisher" (empty)
// and "UninstallString" (the uninstaller in the install directory, named by the game code
// with its first letter in capitals, and the program suffix).
std::vector<platform::RegistryValue> UninstallKeyValues(const std::wstring& gameCode, const std::wstring& installDir);
