#pragma once
// A desktop session for process tests on a real X server: the stand-in game site, the
// launcher started as the platform starts it, the day's log, and xdotool to look at and
// drive what the desktop shows. Everything lives in a temporary home.
#include "ChildProcess.h"
#include "IsolatedEnvironment.h"

#include <memory>
#include <string>
#include <vector>

class DesktopSession {
public:
    DesktopSession();

    const IsolatedEnvironment& Environment() const { return m_environment; }
    // Starts game-site-sim with the options on its own port and waits until it listens.
    ChildProcess& StartSite(const std::vector<std::string>& options = {});
    // environment: NAME=VALUE settings for the launcher alone (a scaled screen).
    ChildProcess& StartLauncher(const std::vector<std::string>& arguments, const std::vector<std::string>& environment = {});
    ChildProcess& Site() { return *m_site; }
    ChildProcess& Launcher() { return *m_launcher; }

    std::string Log() const;
    bool WaitForLog(const std::string& text, int timeoutMs = 20000) const;
    // Waits until the site has printed the line.
    bool WaitForSite(const std::string& line, int timeoutMs = 20000) const;

    // xdotool with the arguments; its standard output.
    std::string Xdotool(const std::vector<std::string>& arguments) const;
    // The X window of the shown window with exactly this title; empty when none is shown.
    std::string ShownWindow(const std::string& title) const;
    bool WaitForShownWindow(const std::string& title, int timeoutMs = 20000) const;
    // The window's position on the screen, "x,y".
    std::pair<int, int> WindowPosition(const std::string& window) const;
    // The X window's real place and size on the screen, as xwininfo reads them.
    struct Geometry {
        int x = -1, y = -1, width = 0, height = 0;
    };
    Geometry RealGeometry(const std::string& window) const;
    // One X property of the window as xprop prints it.
    std::string Property(const std::string& window, const std::string& name) const;
    // A picture of the whole screen saved at `picture`, and the colour ("#rrggbb") it shows at
    // each point.
    std::vector<std::string> ScreenColours(const std::string& picture, const std::vector<std::pair<int, int>>& points) const;

    // What the stand-in default browser was given, a line per address.
    std::string OpenedInDefaultBrowser() const;

private:
    IsolatedEnvironment m_environment;
    std::unique_ptr<ChildProcess> m_site;
    std::unique_ptr<ChildProcess> m_launcher;
};
