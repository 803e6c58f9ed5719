#include "MainThreadCall.h"

namespace platform {

// The system's windows belong to the thread that makes them and any thread may serve its
// own: each caller is the main thread of the windows it makes.
bool IsMainThread() { return true; }

bool CallOnMainThread(const std::function<void()>& call, int) {
    call();
    return true;
}

}  // namespace platform
