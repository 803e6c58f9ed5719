#pragma once
// The display back ends a display contract holds for on this system: the off-screen one where
// the window core keeps windows of its own (Linux), and the desktop's.
#include "display/DesktopDisplay.h"

#include <vector>

std::vector<const char*> ContractDisplays();
