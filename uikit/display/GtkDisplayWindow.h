#pragma once
// A skinned window on a GTK desktop: a frameless toplevel moved and resized by the window
// manager, its children (an embedded page) in a container of its own, its drop shadow a
// click-through window where the desktop composites.
#include "DisplayBackend.h"

#include <memory>

#include <gtk/gtk.h>

namespace uikit {

std::unique_ptr<DisplayWindowBase> CreateGtkDisplayWindow(platform::HWND hwnd, IDisplayClient& client);
// The GTK window that shows the platform window; null when it has none.
GtkWindow* GtkWindowOf(platform::HWND hwnd);

}  // namespace uikit
