#pragma once
// A link on the user's desktop that starts a program: a freedesktop desktop entry, or the
// system's shell link (a ".lnk" file) on Windows.
#include <cstddef>
#include <string>

namespace platform {

struct ShellLink {
    std::wstring name;              // what the desktop shows
    std::wstring target;            // the program
    std::wstring workingDirectory;  // where it starts
    std::wstring iconName;          // an icon of the user's icon theme
    std::wstring windowClass;       // the window class its windows have (StartupWMClass)
};

// Writes the link at path (named with kShellLinkSuffix) atomically into a folder that exists
// (none is made). A desktop entry is executable for the user, as desktops require before they
// start one, and none is written for a text holding a control character that no escape can
// carry; a shell link shows the target's own icon.
bool SaveShellLink(const ShellLink& link, const std::wstring& path);

// Installs a PNG as the named icon of the user's hicolor theme under the data home (at its
// size); true when the icon is in place (always, where links show their program's icon).
bool InstallUserIcon(const std::wstring& name, const void* png, std::size_t size, int pixels);

}  // namespace platform
