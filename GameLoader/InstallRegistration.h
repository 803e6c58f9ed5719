#pragma once
// The game as an installed program of the user: its uninstall entry and its desktop entry.
#include "InstallLayout.h"

#include "Registry.h"

#include <string>

// A string value of the uninstall key, read into 520 bytes: empty when the key or the value
// is missing, or when the value is longer than 259 characters.
std::wstring ReadUninstallString(const std::wstring& gameCode, const wchar_t* valueName);
// The "FileParam" value of the uninstall key (at most 259 characters), or empty.
std::wstring GetBagFileParam(const std::wstring& gameCode);

// The desktop's link to the launcher: "<display title>" and the link suffix in the desktop folder.
std::wstring DesktopShortcutPath();
void DeleteDesktopShortcut();
// Writes the link that starts target; its icon is the launcher's own, installed under the
// icon file's name. True when the link was saved.
bool CreateShortcut(const std::wstring& linkPath, const std::wstring& target, const std::wstring& iconFile);

// Replaces the uninstall key in one step with its five values; whatever else the old key
// held goes with it, and when the new key cannot be written the old one stays whole. The
// registry's status.
platform::LONG ReplaceUninstallKey(const std::wstring& gameCode, const std::wstring& installDir);
