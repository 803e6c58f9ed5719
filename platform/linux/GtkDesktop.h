#pragma once
// The desktop as GTK reaches it, for the two display back ends (the launcher's skinned windows
// and the browser dialog of libpagehost.so), so both hold the same rules. No GTK type shows
// here.
namespace platform {

// Connects the toolkit to the desktop. A display that is there may refuse a connection for a
// moment (a busy virtual X server does): it is asked up to five times, 200 ms apart, before
// the caller goes on without a desktop.
bool ConnectToDesktop();

struct DesktopArea {
    int x = 0, y = 0, width = 0, height = 0;
};
// The primary monitor (the first one where none is primary): its whole area, or the part
// that panels leave free. 1920x1080 at the origin when no monitor is known.
DesktopArea PrimaryMonitorArea(bool workAreaOnly);
// The free part of the monitor that shows the point, else of the primary one.
DesktopArea WorkAreaAt(int x, int y);

}  // namespace platform
