#pragma once
// The display of the system's desktop, chosen by the build: GTK 3 on Linux, user32 on Windows.
#include "DisplayBackend.h"

#include <memory>
#include <string>

namespace uikit {

// Null when no desktop can be reached. The desktop knows the program's windows by
// programName (their window class where it has one), when one is given.
std::unique_ptr<IDisplayBackend> CreateDesktopDisplay(const std::string& programName = {});
// The back end's name, for logs and parameterised tests.
extern const char kDesktopDisplayName[];

}  // namespace uikit
