// A FIFO (or any file that is not a regular file) where a state file belongs: the programs
// refuse it as they refuse a damaged file, and never wait on it.
#include "ChildProcess.h"
#include "HostileSweep.h"
#include "IsolatedEnvironment.h"
#include "PublishedWindow.h"

#include "WindowMessaging.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <sys/stat.h>
#include <thread>

namespace {

const std::string kBin = VK_BIN_DIR;

// name labels the test instance. path works out where the state file sits inside a given
// environment, so each test's fresh environment gets its own path.
struct StateFileRow {
    const char* name;
    std::string (*path)(const IsolatedEnvironment&);
};

// GoogleTest calls this to show a row by its name in test output, not as raw bytes.
void PrintTo(const StateFileRow& row, std::ostream* out) { *out << row.name; }

// Each row in turn is replaced by a FIFO. The launcher must still show its window, answer messages
// and exit with 0.
const StateFileRow kLauncherFiles[] = {
    {"settings", [](const IsolatedEnvironment& e) { return e.DataHome() + "/Tidewell/setting.xml"; }},
    {"day_log", [](const IsolatedEnvironment& e) { return e.LauncherLogPath(); }},
    {"log_probe", [](const IsolatedEnvironment& e) { return e.DataHome() + "/Tidewell/Log/debug.txt"; }},
    {"handle_counter", [](const IsolatedEnvironment& e) { return e.RuntimeDir() + "/tidewell/windows/next-handle"; }},
    {"handle_lock", [](const IsolatedEnvironment& e) { return e.RuntimeDir() + "/tidewell/windows/next-handle.lock"; }},
    {"mutex", [](const IsolatedEnvironment& e) { return e.RuntimeDir() + "/tidewell/mutex-vornakel_main.exe.lock"; }},
};

// The session folders on the way stay private, as the session folder must be.
void MakeFifo(const std::string& path) {
    // mkfifo creates no folders, so the parent path is made first.
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    // For a path under /run/, both session folders are set to 0700. For
    // ".../run/tidewell/windows/next-handle", the prefix before "/run/" plus each folder name
    // gives ".../run/tidewell" and ".../run/tidewell/windows". Paths outside /run/ are left alone.
    for (const char* folder : {"/run/tidewell", "/run/tidewell/windows"}) {
        const std::string session = path.substr(0, path.find("/run/")) + folder;
        if (path.find("/run/") != std::string::npos) chmod(session.c_str(), 0700);
    }
    // An ASSERT that fails here ends only MakeFifo, not the test that called it.
    ASSERT_EQ(mkfifo(path.c_str(), 0600), 0) << path;
}

class LauncherStateFile : public ::testing::TestWithParam<StateFileRow> {};

TEST_P(LauncherStateFile, AFifoInItsPlaceNeverHangsTheLauncher) {
    IsolatedEnvironment environment;
    // The FIFO has to exist before the launcher starts, so the launcher meets it while it starts
    // up.
    MakeFifo(GetParam().path(environment));
    ChildProcess launcher(kBin + "/vornakel_main", {"--source=TW", "--winid=1050", "--token=t"}, environment.Root());
    const platform::HWND hwnd = WaitForWindow(L"Kaldrenmoor");
    ASSERT_NE(hwnd, 0) << launcher.Stderr();
    // The window still answering shows that the launcher is not blocked opening or reading the
    // FIFO.
    EXPECT_TRUE(StillAnswers(hwnd));
    EXPECT_TRUE(platform::PostMessageW(hwnd, WM_CLOSE, 0, 0));
    EXPECT_EQ(launcher.Wait(10000), 0);
}

// Names each instance after its row, as in
// Files/LauncherStateFile/AFifoInItsPlaceNeverHangsTheLauncher/settings.
INSTANTIATE_TEST_SUITE_P(Files, LauncherStateFile, ::testing::ValuesIn(kLauncherFiles),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(RegistryStateFile, AFifoInPlaceOfAHiveOrItsLockNeverHangsTheRegistry) {
    for (const char* name : {"HKEY_CURRENT_USER.reg", "HKEY_CURRENT_USER.reg.lock"}) {
        IsolatedEnvironment environment;
        const std::string hive = environment.Root() + "/config/tidewell/" + name;
        MakeFifo(hive);
        // A FIFO where the lock belongs still lets reg exit with 0. A FIFO in place of the hive
        // itself makes both add and query end with 1.
        const bool lockOnly = std::string(name).ends_with(".lock");
        EXPECT_EQ(RunToEnd(kBin + "/reg", {"add", "HKCU\\Software\\x", "/v", "a", "/d", "b", "/f"}, environment.Root()),
                  lockOnly ? 0 : 1)
            << name;
        EXPECT_EQ(RunToEnd(kBin + "/reg", {"query", "HKCU\\Software\\x"}, environment.Root()), lockOnly ? 0 : 1) << name;
    }
    // This time FIFOs stand in for both hives at once, and pagehost-host must still run to the end
    // with exit code 0.
    IsolatedEnvironment environment;
    MakeFifo(environment.Root() + "/config-dirs/tidewell/HKEY_LOCAL_MACHINE.reg");
    MakeFifo(environment.Root() + "/config/tidewell/HKEY_CURRENT_USER.reg");
    EXPECT_EQ(RunToEnd(kBin + "/pagehost-host", {"--emulation=host.exe"}, environment.Root()), 0);
}

}  // namespace
