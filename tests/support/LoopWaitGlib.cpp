#include "LoopWait.h"

#include "WindowCore.h"

#include <glib.h>

bool Eventually(const std::function<bool()>& condition, int milliseconds) {
    // Below the toolkit's drawing in priority: where a look at the condition takes longer than
    // a tick (a slow sanitizer build), a tick at the default priority would always be due and
    // the window would never be drawn.
    const guint tick = g_timeout_add_full(
        G_PRIORITY_LOW, 10,
        [](gpointer) -> gboolean {
            platform::WakeModalLoop();
            return G_SOURCE_CONTINUE;
        },
        nullptr, nullptr);
    const gint64 deadline = g_get_monotonic_time() + milliseconds * 1000LL;
    platform::RunModalLoop([&] { return !condition() && g_get_monotonic_time() < deadline; });
    g_source_remove(tick);
    return condition();
}
