/*
 * Makes GTK the desktop display, named "gtk", and runs display contracts on headless and on GTK.
 */
#include "DesktopDisplay.h"

#include "display/GtkDisplay.h"

std::unique_ptr<uikit::IDisplayBackend> CreateDesktopDisplay() { return uikit::CreateGtkDisplay(); }
const char kDesktopDisplayName[] = "gtk";
std::vector<const char*> ContractDisplays() { return {"headless", kDesktopDisplayName}; }
