/*
 * Makes Win32 the desktop display, named "win32", which is the only back end display contracts run
 * on.
 */
#include "DesktopDisplay.h"

#include "display/Win32Display.h"

std::unique_ptr<uikit::IDisplayBackend> CreateDesktopDisplay() { return uikit::CreateWin32Display(); }
const char kDesktopDisplayName[] = "win32";
std::vector<const char*> ContractDisplays() { return {kDesktopDisplayName}; }
