#include "DesktopDisplay.h"

#include "Win32Display.h"

namespace uikit {

// The system knows a program's windows by its executable: the name has nothing to add.
std::unique_ptr<IDisplayBackend> CreateDesktopDisplay(const std::string&) { return CreateWin32Display(); }
const char kDesktopDisplayName[] = "win32";

}  // namespace uikit
