#pragma once
// A link on the user's desktop that starts a program: a freedesktop desktop entry.
#include <string>
#include <string_view>

namespace platform {

struct ShellLink {
    std::wstring name;              // what the desktop shows
    std::wstring target;            // the program
    std::wstring workingDirectory;  // where it starts
    std::wstring iconName;          // an icon of the user's icon theme
    std::wstring windowClass;       // the window class its windows have (StartupWMClass)
};

// The text of the desktop entry: Type=Application, Name, Exec with the target quoted by
// the Desktop Entry rules where it needs it, Path, Icon, StartupWMClass. `targetBytes` and
// `folderBytes` are the target and the working directory as the file system names them (in
// the system code page). An entry is UTF-8 text: where those bytes are not the UTF-8 spelling
// (a folder named in GB18030), Exec starts a shell that spells the real bytes with printf's
// octal escapes, goes to the folder and runs the program, and there is no Path.
std::string DesktopEntryText(const ShellLink& link, std::string_view targetBytes, std::string_view folderBytes);
// Writes the entry at path (a ".desktop" file) atomically, executable for the user, as
// desktops require before they start an entry, into a folder that exists (none is made). No
// entry is written for a text holding a control character that no escape can carry.
bool SaveShellLink(const ShellLink& link, const std::wstring& path);

// Installs a PNG as the named icon of the user's hicolor theme under the data home (at its
// size); true when the icon is in place.
bool InstallUserIcon(const std::wstring& name, const void* png, std::size_t size, int pixels);

}  // namespace platform
