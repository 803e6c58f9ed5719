#pragma once
// Runs programs of the Windows build under 32-bit Wine (scripts/wine-run), all of one test
// in one Wine session of their own, so they see each other's pipes and windows; the session's
// programs end and its prefix goes with the object.
#include "ChildProcess.h"

#include <memory>
#include <string>
#include <vector>

// What a shell command line prints on standard output.
std::string ShellOutput(const std::string& command);

class WineSession {
public:
    WineSession();
    ~WineSession();
    WineSession(const WineSession&) = delete;
    WineSession& operator=(const WineSession&) = delete;

    // Whether the Wine root and the Windows build are there, and if not, why.
    static bool Available();
    static std::string WhyUnavailable();
    // The Windows build's programs: $VK_WINDOWS_BIN, or the windows preset's build folder.
    static std::string WindowsBin();

    // A Windows program's text output with its CR LF line ends as LF.
    static std::string LinuxLines(std::string text);

    // Runs a program of the Windows build to its end and returns its standard output (lines
    // ending in LF); its exit code must be 0. Off the desktop: in a session whose programs are
    // on the X display, such a run takes their windows off it too (use Start with onDesktop).
    std::string Run(const std::string& program, const std::vector<std::string>& arguments, int timeoutMs = 120000);
    // The exit code of such a run, its output in `output`.
    int RunForCode(const std::string& program, const std::vector<std::string>& arguments, std::string* output,
                   int timeoutMs = 120000);
    // Starts a program of the Windows build in the session; onDesktop: its windows appear on
    // the test's X display, otherwise nowhere.
    std::unique_ptr<ChildProcess> Start(const std::string& program, const std::vector<std::string>& arguments,
                                        const std::string& outputDir, bool onDesktop = false);

    // The session's prefix as the Linux side sees it (made by the session's first program), and
    // in it the user's local application data folder (CSIDL_LOCAL_APPDATA).
    std::string PrefixPath() const;
    std::string LocalAppDataPath() const { return PrefixPath() + "/drive_c/users/root/AppData/Local"; }
    // A folder of the session's own that its programs reach too, and the name they know a
    // path by (the root's drive).
    const std::string& SharedDir() const { return m_strOutputDir; }
    static std::string WindowsPath(const std::string& path);

private:
    std::string m_strName;
    std::string m_strOutputDir;
};
