#pragma once
// The desktop through user32: each skinned window is the system's own window, frameless,
// painted from the skin on WM_PAINT; its drop shadow is a layered window with per-pixel
// alpha; boxes and menus are the system's.
#include "DisplayBackend.h"

#include <memory>

namespace uikit {

std::unique_ptr<IDisplayBackend> CreateWin32Display();

}  // namespace uikit
