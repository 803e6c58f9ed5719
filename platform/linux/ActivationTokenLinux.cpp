/*
 * Gives the first plausible activation token from the environment, XDG_ACTIVATION_TOKEN before
 * DESKTOP_STARTUP_ID, or empty when neither passes.
 */
#include "ActivationToken.h"

#include <cstdlib>

namespace platform {

std::string StartupActivationToken() {
    for (const char* name : {"XDG_ACTIVATION_TOKEN", "DESKTOP_STARTUP_ID"}) {
        const char* token = std::getenv(name);
        if (token != nullptr && IsPlausibleActivationToken(token)) return token;
    }
    return {};
}

}  // namespace platform
