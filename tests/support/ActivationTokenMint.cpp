// Asks the Wayland compositor for an activation token, as a desktop's launcher does for each
// program it starts, and prints it. For tests that start a program as the desktop would:
//   XDG_ACTIVATION_TOKEN=$(activation-token) PROGRAM
#include "xdg-activation-v1-client-protocol.h"

#include <wayland-client.h>

#include <cstdio>
#include <cstring>
#include <string>

namespace {

// Runs once for each global the compositor announces. It binds xdg_activation_v1 at version 1 into
// the pointer main passed in as data.
void OnGlobal(void* data, wl_registry* registry, std::uint32_t name, const char* interface, std::uint32_t) {
    if (std::strcmp(interface, xdg_activation_v1_interface.name) == 0) {
        *static_cast<xdg_activation_v1**>(data) =
            static_cast<xdg_activation_v1*>(wl_registry_bind(registry, name, &xdg_activation_v1_interface, 1));
    }
}

// The registry listener needs a remove handler. Nothing is bound that could go away, so it does
// nothing.
void OnGlobalRemove(void*, wl_registry*, std::uint32_t) {}

// Copying the token makes the string non-empty, which ends main's dispatch loop.
void OnDone(void* data, xdg_activation_token_v1*, const char* token) { *static_cast<std::string*>(data) = token; }

}  // namespace

int main() {
    wl_display* display = wl_display_connect(nullptr);
    if (display == nullptr) {
        std::fputs("activation-token: no Wayland display\n", stderr);
        return 1;
    }
    xdg_activation_v1* activation = nullptr;
    wl_registry* registry = wl_display_get_registry(display);
    const wl_registry_listener registryListener{&OnGlobal, &OnGlobalRemove};
    wl_registry_add_listener(registry, &registryListener, &activation);
    // The roundtrip makes the compositor announce its globals, so OnGlobal has run before
    // activation is checked.
    wl_display_roundtrip(display);
    if (activation == nullptr) {
        std::fputs("activation-token: the compositor has no xdg-activation\n", stderr);
        return 1;
    }
    std::string token;
    xdg_activation_token_v1* request = xdg_activation_v1_get_activation_token(activation);
    const xdg_activation_token_v1_listener tokenListener{&OnDone};
    xdg_activation_token_v1_add_listener(request, &tokenListener, &token);
    // Commit sends the request. The token comes back later, through the done event.
    xdg_activation_token_v1_commit(request);
    // Dispatches events until the token arrives or the connection fails (-1).
    while (token.empty() && wl_display_dispatch(display) != -1) {
    }
    std::printf("%s\n", token.c_str());
    wl_display_disconnect(display);
    // Exits with 1 when no token came. An empty line has still been printed in that case.
    return token.empty() ? 1 : 0;
}
