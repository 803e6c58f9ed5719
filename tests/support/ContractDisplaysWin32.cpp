#include "DesktopDisplay.h"

// The system keeps every window: there is no off-screen desktop to compare with.
std::vector<const char*> ContractDisplays() { return {uikit::kDesktopDisplayName}; }
