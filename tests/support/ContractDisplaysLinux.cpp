/*
 * Lists the display back ends that display contracts run on under Linux: headless first, then the
 * desktop's.
 */
#include "DesktopDisplay.h"

std::vector<const char*> ContractDisplays() { return {"headless", uikit::kDesktopDisplayName}; }
