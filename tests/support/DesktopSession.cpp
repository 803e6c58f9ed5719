/*
 * Builds and drives a desktop session for process tests, all inside one IsolatedEnvironment. The
 * constructor registers a default browser that appends each address it is given to opened.txt, so
 * OpenedInDefaultBrowser can read back what the launcher opened. StartSite has to be called before
 * Site() is used, and WaitForSite returns false until it has been. StartLauncher runs
 * vornakel_main through /usr/bin/env, so extra NAME=VALUE settings reach the launcher and nothing
 * else. The query methods run xdotool, xwininfo, xprop and screen-shot and parse what they print,
 * giving -1 or empty results when a field is missing.
 */
#include "DesktopSession.h"

#include <cstdlib>


#include <chrono>
#include <filesystem>
#include <functional>
#include <stdexcept>
#include <thread>

namespace {

const std::string kBin = VK_BIN_DIR;

// Polls every 20 ms and returns true the moment the condition holds, even on the first check. With
// a timeout of 0 the condition is still checked once before it gives up.
bool WaitUntil(const std::function<bool()>& condition, int timeoutMs) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (!condition()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return true;
}

}  // namespace

DesktopSession::DesktopSession() {
    // A stand-in default browser that records each address it is given.
    const std::string applications = m_environment.DataHome() + "/applications";
    std::filesystem::create_directories(applications);
    // The "%%s" reaches printf as "%s". sh -c gets "browser" as $0 and the address from %u as $1,
    // so each opened address lands in opened.txt on a line of its own.
    WriteWholeFile(
        applications + "/stand-in-browser.desktop",
        "[Desktop Entry]\nType=Application\nName=Stand-in browser\n"
        "Exec=/bin/sh -c 'printf \"%%s\\\\n\" \"$1\" >> \"" +
            m_environment.Root() +
            "/opened.txt\"' browser %u\n"
            "MimeType=x-scheme-handler/http;x-scheme-handler/https;x-scheme-handler/file;x-scheme-handler/custom;\n");
    // This mimeapps.list under the session's config folder makes the entry above the default
    // handler for http, https, file and custom addresses.
    WriteWholeFile(m_environment.Root() + "/config/mimeapps.list",
                   "[Default Applications]\nx-scheme-handler/http=stand-in-browser.desktop\n"
                   "x-scheme-handler/https=stand-in-browser.desktop\nx-scheme-handler/file=stand-in-browser.desktop\n"
                   "x-scheme-handler/custom=stand-in-browser.desktop\n");
}

ChildProcess& DesktopSession::StartSite(const std::vector<std::string>& options) {
    m_site = std::make_unique<ChildProcess>(kBin + "/game-site-sim", options, m_environment.Root());
    // Returns only after the site prints "listening port=". Otherwise it throws with the site's
    // stderr, so no test goes on to talk to a site that is not up.
    if (!m_site->WaitForOutput("listening port=", 10000)) {
        throw std::runtime_error("game-site-sim does not listen: " + m_site->Stderr());
    }
    return *m_site;
}

ChildProcess& DesktopSession::StartLauncher(const std::vector<std::string>& arguments,
                                            const std::vector<std::string>& environment) {
    // The NAME=VALUE settings go first, because env takes them before the program it runs.
    std::vector<std::string> command = environment;
#if defined(__SANITIZE_ADDRESS__)
    // LeakSanitizer's own tracer dies scanning the threads of a process that shows a WebKit
    // page, so the leak check at exit is left to the off-screen launcher runs; the address and
    // undefined-behaviour checks stay on here.
    const char* options = std::getenv("ASAN_OPTIONS");
    // Keeps any ASAN_OPTIONS the caller set and appends detect_leaks=0 after them.
    command.push_back("ASAN_OPTIONS=" + std::string(options != nullptr ? options : "") + ":detect_leaks=0");
#endif
    command.push_back(kBin + "/vornakel_main");
    command.insert(command.end(), arguments.begin(), arguments.end());
    m_launcher = std::make_unique<ChildProcess>("/usr/bin/env", command, m_environment.Root(), true);
    return *m_launcher;
}

std::string DesktopSession::Log() const {
    // The log file is read again on every call, so WaitForLog sees lines as the launcher writes
    // them.
    return ReadWholeFile(m_environment.LauncherLogPath());
}

bool DesktopSession::WaitForLog(const std::string& text, int timeoutMs) const {
    return WaitUntil([&] { return Log().find(text) != std::string::npos; }, timeoutMs);
}

bool DesktopSession::WaitForSite(const std::string& line, int timeoutMs) const {
    // Returns false when no site has been started, instead of dereferencing an empty pointer.
    return m_site != nullptr && m_site->WaitForOutput(line, timeoutMs);
}

std::string DesktopSession::Xdotool(const std::vector<std::string>& arguments) const {
    ChildProcess tool("/usr/bin/xdotool", arguments, m_environment.Root(), true);
    tool.Wait(20000);
    return tool.Stdout();
}

std::string DesktopSession::ShownWindow(const std::string& title) const {
    // The ^ and $ anchor the pattern, so only a window whose title is exactly this one matches.
    const std::string found = Xdotool({"search", "--onlyvisible", "--name", "^" + title + "$"});
    // xdotool prints one window id per line, and only the first is kept. An empty output gives an
    // empty string.
    return found.substr(0, found.find('\n'));
}

bool DesktopSession::WaitForShownWindow(const std::string& title, int timeoutMs) const {
    return WaitUntil([&] { return !ShownWindow(title).empty(); }, timeoutMs);
}

std::pair<int, int> DesktopSession::WindowPosition(const std::string& window) const {
    // "Position: X,Y (screen: 0)"
    const std::string geometry = Xdotool({"getwindowgeometry", window});
    const std::size_t at = geometry.find("Position: ");
    // When "Position: " is not in the output, {-1, -1} means no position could be read.
    if (at == std::string::npos) return {-1, -1};
    const std::size_t comma = geometry.find(',', at);
    // For "Position: 120,45 (screen: 0)", at + 10 skips the ten characters of "Position: " and
    // stoi reads 120. Reading after the comma gives 45.
    return {std::stoi(geometry.substr(at + 10)), std::stoi(geometry.substr(comma + 1))};
}

std::string DesktopSession::OpenedInDefaultBrowser() const {
    return ReadWholeFile(m_environment.Root() + "/opened.txt");
}

DesktopSession::Geometry DesktopSession::RealGeometry(const std::string& window) const {
    ChildProcess tool("/usr/bin/xwininfo", {"-id", window}, m_environment.Root(), true);
    tool.Wait(20000);
    const std::string info = tool.Stdout();
    // Reads the number that follows a label, so "Width: 960" gives 960. A label that is not in the
    // output gives -1.
    const auto field = [&](const std::string& name) {
        const std::size_t at = info.find(name);
        return at == std::string::npos ? -1 : std::atoi(info.c_str() + at + name.size());
    };
    return Geometry{field("Absolute upper-left X:"), field("Absolute upper-left Y:"), field("Width:"), field("Height:")};
}

std::string DesktopSession::Property(const std::string& window, const std::string& name) const {
    ChildProcess tool("/usr/bin/xprop", {"-id", window, name}, m_environment.Root(), true);
    tool.Wait(20000);
    return tool.Stdout();
}

std::vector<std::string> DesktopSession::ScreenColours(const std::string& picture,
                                                       const std::vector<std::pair<int, int>>& points) const {
    std::vector<std::string> arguments;
    // Each point becomes a "--print x,y" pair, and the picture path goes last.
    for (const auto& [x, y] : points) {
        arguments.push_back("--print");
        arguments.push_back(std::to_string(x) + "," + std::to_string(y));
    }
    arguments.push_back(picture);
    ChildProcess tool(kBin + "/screen-shot", arguments, m_environment.Root(), true);
    tool.Wait(20000);
    std::vector<std::string> colours;
    const std::string out = tool.Stdout();
    // Each '#' starts a seven-character "#rrggbb" colour, collected in the order screen-shot
    // prints them.
    for (std::size_t at = out.find('#'); at != std::string::npos; at = out.find('#', at + 1)) {
        colours.push_back(out.substr(at, 7));
    }
    return colours;
}
