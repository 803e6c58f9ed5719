/*
 * Picks GTK as the desktop display and passes the program name through to it.
 */
#include "DesktopDisplay.h"

#include "GtkDisplay.h"

namespace uikit {

std::unique_ptr<IDisplayBackend> CreateDesktopDisplay(const std::string& programName) {
    return CreateGtkDisplay(programName);
}
const char kDesktopDisplayName[] = "gtk";

}  // namespace uikit
