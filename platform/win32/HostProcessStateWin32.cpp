// A DLL of this build carries its own C runtime, so nothing it does reaches the host's locale
// or signal handlers: there is nothing to put back.
#include "HostProcessState.h"

namespace platform {

struct PreservedHostState::Saved {};

PreservedHostState::PreservedHostState() = default;
PreservedHostState::~PreservedHostState() = default;

}  // namespace platform
