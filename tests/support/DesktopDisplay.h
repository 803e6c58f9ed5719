#pragma once
// The display of the system's desktop, for the tests that hold on every display back end:
// GTK on Linux, user32 on Windows.
#include "display/DisplayBackend.h"

#include <memory>
#include <vector>

// Null when no desktop can be reached.
std::unique_ptr<uikit::IDisplayBackend> CreateDesktopDisplay();
// The back end's name in a parameterised test.
extern const char kDesktopDisplayName[];
// The back ends a display contract holds for on this system: the off-screen one where the
// window core keeps windows of its own (Linux), and the desktop's.
std::vector<const char*> ContractDisplays();
