#pragma once
// The module (program or library) that the calling code is linked into: each module links
// its own copy of the seam, so this names the one whose resources and window classes it owns.
#include "SystemNames.h"

namespace platform {
HMODULE ThisModule();
}  // namespace platform
