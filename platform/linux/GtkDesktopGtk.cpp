/*
 * Wraps GTK start-up and monitor geometry. ConnectToDesktop has to succeed before the area queries
 * find a display. Each query falls back to a fixed 1920x1080 area at the origin when no monitor
 * answers.
 */
#include "GtkDesktop.h"

#include <gtk/gtk.h>

#include <cstdio>

namespace platform {
namespace {

DesktopArea AreaOf(GdkMonitor* monitor, bool workAreaOnly) {
    GdkRectangle area{0, 0, 1920, 1080};
    if (monitor != nullptr) {
        if (workAreaOnly) {
            gdk_monitor_get_workarea(monitor, &area);
        } else {
            gdk_monitor_get_geometry(monitor, &area);
        }
    }
    return DesktopArea{area.x, area.y, area.width, area.height};
}

}  // namespace

bool ConnectToDesktop() {
    constexpr int kAttempts = 5;
    for (int attempt = 1; !gtk_init_check(nullptr, nullptr); ++attempt) {
        // Without DISPLAY, the first failure ends the loop. Otherwise the fifth failed attempt
        // ends it, after four waits of 200 ms.
        if (attempt == kAttempts || g_getenv("DISPLAY") == nullptr) return false;
        std::fprintf(stderr, "display %s refused the connection, asking again\n", g_getenv("DISPLAY"));
        g_usleep(200 * 1000);
    }
    return true;
}

DesktopArea PrimaryMonitorArea(bool workAreaOnly) {
    GdkDisplay* display = gdk_display_get_default();
    GdkMonitor* monitor = display != nullptr ? gdk_display_get_primary_monitor(display) : nullptr;
    if (monitor == nullptr && display != nullptr) monitor = gdk_display_get_monitor(display, 0);
    return AreaOf(monitor, workAreaOnly);
}

DesktopArea WorkAreaAt(int x, int y) {
    GdkDisplay* display = gdk_display_get_default();
    GdkMonitor* monitor = display != nullptr ? gdk_display_get_monitor_at_point(display, x, y) : nullptr;
    // A point that lies off every monitor uses the primary monitor's work area.
    return monitor != nullptr ? AreaOf(monitor, true) : PrimaryMonitorArea(true);
}

}  // namespace platform
