#pragma once
// The text of a freedesktop desktop entry, the Linux form of a shell link.
#include "ShellLink.h"

#include <string>
#include <string_view>

namespace platform {

// The text of the desktop entry: Type=Application, Name, Exec with the target quoted by
// the Desktop Entry rules where it needs it, Path, Icon, StartupWMClass. `targetBytes` and
// `folderBytes` are the target and the working directory as the file system names them (in
// the system code page). An entry is UTF-8 text: where those bytes are not the UTF-8 spelling
// (a folder named in GB18030), Exec starts a shell that spells the real bytes with printf's
// octal escapes, goes to the folder and runs the program, and there is no Path.
std::string DesktopEntryText(const ShellLink& link, std::string_view targetBytes, std::string_view folderBytes);

}  // namespace platform
