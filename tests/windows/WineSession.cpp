/*
 * Each session takes a name from the process id and a counter, gets a temporary folder, and
 * exports both through VK_WINE_PREFIX and VK_WINE_SHARE. Run, RunForCode and Start all pass a
 * program of WindowsBin to scripts/wine-run, which reads those variables. They are process-wide,
 * so the session constructed last sets them for every session's runs. The destructor ends the
 * session through wine-run, unsets both variables and deletes the folder.
 */
#include "WineSession.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <unistd.h>

namespace {

const std::string kWineRun = std::string(VK_SOURCE_DIR) + "/scripts/wine-run";

std::string WineRoot() {
    const char* root = std::getenv("VK_WINE_ROOT");
    // An empty VK_WINE_ROOT counts as unset.
    return root != nullptr && root[0] != '\0' ? root : std::string(VK_SOURCE_DIR) + "/.deps/wine-root";
}

}  // namespace

std::string ShellOutput(const std::string& command) {
    std::string output;
    // pclose closes the pipe on every return and its exit status is dropped; a failed popen gives
    // an empty string.
    std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), pclose);
    if (!pipe) return output;
    char buffer[4096];
    std::size_t got;
    while ((got = std::fread(buffer, 1, sizeof(buffer), pipe.get())) > 0) output.append(buffer, got);
    return output;
}

WineSession::WineSession() {
    // The pid keeps names apart between test processes, the counter within one, as in
    // "vk-test-4242-0" and then "vk-test-4242-1".
    static std::atomic<int> counter{0};
    m_strName = "vk-test-" + std::to_string(getpid()) + "-" + std::to_string(counter++);
    m_strOutputDir = std::filesystem::temp_directory_path() / m_strName;
    std::filesystem::create_directories(m_strOutputDir);
    setenv("VK_WINE_PREFIX", m_strName.c_str(), 1);
    setenv("VK_WINE_SHARE", m_strOutputDir.c_str(), 1);
}

WineSession::~WineSession() {
    // The session's programs are ended, waiting up to 60 s, before their shared folder is removed.
    RunToEnd(kWineRun, {"--end", m_strName}, m_strOutputDir, nullptr, 60000);
    unsetenv("VK_WINE_PREFIX");
    unsetenv("VK_WINE_SHARE");
    std::error_code ignored;
    std::filesystem::remove_all(m_strOutputDir, ignored);
}

std::string WineSession::WindowsBin() {
    const char* bin = std::getenv("VK_WINDOWS_BIN");
    return bin != nullptr && bin[0] != '\0' ? bin : VK_WINDOWS_BIN_DEFAULT;
}

std::string WineSession::WhyUnavailable() {
    // The Wine root counts only once its .ready marker exists.
    if (!std::filesystem::exists(WineRoot() + "/.ready")) return "no 32-bit Wine at " + WineRoot() + " (scripts/wine-root)";
    if (!std::filesystem::exists(WindowsBin() + "/cloudsdk-host.exe")) return "no Windows build in " + WindowsBin() + " (scripts/build windows)";
    return {};
}

bool WineSession::Available() { return WhyUnavailable().empty(); }

std::string WineSession::PrefixPath() const { return WineRoot() + "/tmp/shared." + m_strName; }

int WineSession::RunForCode(const std::string& program, const std::vector<std::string>& arguments, std::string* output,
                            int timeoutMs) {
    std::vector<std::string> command = {WindowsBin() + "/" + program};
    command.insert(command.end(), arguments.begin(), arguments.end());
    return RunToEnd(kWineRun, command, m_strOutputDir, output, timeoutMs);
}

std::string WineSession::Run(const std::string& program, const std::vector<std::string>& arguments, int timeoutMs) {
    std::string output;
    // A nonzero exit is a nonfatal failure; the output is still returned.
    EXPECT_EQ(RunForCode(program, arguments, &output, timeoutMs), 0) << program << " ended otherwise";
    return LinuxLines(output);
}

std::string WineSession::WindowsPath(const std::string& path) {
    // For example, "/tmp/a/b.png" becomes "Z:\tmp\a\b.png".
    std::string windows = "Z:" + path;
    std::replace(windows.begin(), windows.end(), '/', '\\');
    return windows;
}

std::string WineSession::LinuxLines(std::string text) {
    // Only the CR of each CR LF is erased; a lone CR stays. `at` then points at the LF, so
    // "a\r\nb\r\n" becomes "a\nb\n".
    for (std::size_t at = 0; (at = text.find("\r\n", at)) != std::string::npos;) text.erase(at, 1);
    return text;
}

std::unique_ptr<ChildProcess> WineSession::Start(const std::string& program, const std::vector<std::string>& arguments,
                                                 const std::string& outputDir, bool onDesktop) {
    std::vector<std::string> command = {WindowsBin() + "/" + program};
    command.insert(command.end(), arguments.begin(), arguments.end());
    // Returns at once; the caller waits for or terminates the child.
    return std::make_unique<ChildProcess>(kWineRun, command, outputDir, onDesktop);
}
