// Windows brings a window to the front by its own foreground rules; a started program is given
// no token to hand on.
#include "ActivationToken.h"

namespace platform {

std::string StartupActivationToken() { return {}; }

}  // namespace platform
