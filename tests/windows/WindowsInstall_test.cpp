// The unpack notice (1134 with 0) to the Windows launcher under Wine, posted by another Windows
// program: the uninstall key replaced on the prefix's registry and the desktop's .lnk, and the
// launcher killed (SIGKILL, as kill -9) at random moments while it registers.
#include "WineSession.h"

#include "ChildProcess.h"
#include "IsolatedEnvironment.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <thread>

namespace {

namespace fs = std::filesystem;

class WindowsInstall : public ::testing::Test {
protected:
    // The game installed under a folder whose name holds a space and Chinese, as players have.
    void SetUp() override {
        if (!WineSession::Available()) GTEST_SKIP() << WineSession::WhyUnavailable();
        m_strInstallRoot = m_wine.SharedDir() + "/My Games 游戏";
        fs::create_directories(m_strInstallRoot + "/vornakel");
    }

    // The launcher as the platform starts it for an install, with its window's handle once it
    // has one.
    std::unique_ptr<ChildProcess> StartLauncher(std::string& hwnd) {
        auto launcher = m_wine.Start("vornakel_main.exe",
                                     {"--source=QQ", "--token=t", "--instGamePath=" + WineSession::WindowsPath(m_strInstallRoot)},
                                     m_environment.Root());
        std::string found;
        for (int i = 0; i < 120 && m_wine.RunForCode("tidewell-sim.exe", {"find", "Kaldrenmoor"}, &found) != 0; ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(250));
        }
        hwnd = found.substr(0, found.find_first_of("\r\n"));
        EXPECT_FALSE(hwnd.empty()) << launcher->Stdout() << launcher->Stderr();
        return launcher;
    }
    std::unique_ptr<ChildProcess> PostUnpacked(const std::string& hwnd) {
        return m_wine.Start("tidewell-sim.exe", {"post", hwnd, "1134", "0", "0"}, m_environment.Root());
    }
    // The Windows process of the launcher: the program wine-run started in its place.
    static int WindowsProcess(const ChildProcess& launcher) {
        for (const fs::directory_entry& entry : fs::directory_iterator("/proc")) {
            const std::string status = ReadWholeFile(entry.path().string() + "/status");
            const std::size_t parent = status.find("PPid:\t");
            if (parent == std::string::npos || std::atoi(status.c_str() + parent + 6) != launcher.Pid()) continue;
            if (ReadWholeFile(entry.path().string() + "/cmdline").find("vornakel_main.exe") != std::string::npos) {
                return std::atoi(entry.path().filename().c_str());
            }
        }
        return 0;
    }
    std::string Key() { return m_wine.Run("uninstall-key.exe", {"show"}); }
    std::string NewKey() const {
        const std::string dir = WineSession::WindowsPath(m_strInstallRoot + "/vornakel");
        return "DisplayIcon=" + dir + "\\vornakel_main.exe\nDisplayName=Kaldrenmoor\nDisplayVersion=3.8.0.1\nPublisher=\n"
               "UninstallString=" + dir + "\\VornakelGameLauncherUninst.exe\n";
    }
    std::string LinkPath() const { return m_wine.PrefixPath() + "/drive_c/users/root/Desktop/Kaldrenmoor.lnk"; }
    std::string Log() const {
        std::string log;
        const fs::path folder = m_wine.LocalAppDataPath() + "/Tidewell/Log";
        std::error_code missing;
        for (const fs::directory_entry& entry : fs::directory_iterator(folder, missing)) log += ReadWholeFile(entry.path().string());
        return log;
    }

    IsolatedEnvironment m_environment;
    WineSession m_wine;
    std::string m_strInstallRoot;
};

// The key of an earlier install is replaced by the new one as a whole (its FileParam gone),
// the desktop gets the game's .lnk, and the launcher goes on to the game's start and ends.
TEST_F(WindowsInstall, TheUnpackNoticeReplacesTheKeyAndMakesTheLink) {
    ASSERT_EQ(m_wine.Run("uninstall-key.exe", {"old"}), "");
    ASSERT_EQ(Key(), "FileParam=bag-old\n");
    std::string hwnd;
    const auto launcher = StartLauncher(hwnd);
    ASSERT_FALSE(hwnd.empty());
    EXPECT_EQ(PostUnpacked(hwnd)->Wait(60000), 0);
    EXPECT_EQ(launcher->Wait(60000), 0);
    EXPECT_EQ(Key(), NewKey());
    const std::string link = ReadWholeFile(LinkPath());
    // A shell link: its header's size and class.
    EXPECT_EQ(link.substr(0, 8), std::string("\x4C\0\0\0\x01\x14\x02\0", 8));
    EXPECT_NE(Log().find("GameLoaderWnd LoadGame start"), std::string::npos) << Log();
}

// Killed at random moments from the notice on, the launcher leaves the old key or the new one,
// never a mixture or none, and the link whole or not at all.
TEST_F(WindowsInstall, AKillDuringTheRegistrationLeavesTheOldKeyOrTheNew) {
    // One whole registration first: how long it takes from the notice's sender's start to the
    // game's start, and the link it writes.
    m_wine.Run("uninstall-key.exe", {"old"});
    std::string hwnd;
    auto launcher = StartLauncher(hwnd);
    ASSERT_FALSE(hwnd.empty());
    const auto posted = std::chrono::steady_clock::now();
    auto sender = PostUnpacked(hwnd);
    while (Log().find("LoadGame start") == std::string::npos && std::chrono::steady_clock::now() - posted < std::chrono::seconds(30)) {
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    const auto window = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - posted).count();
    sender->Wait(60000);
    ASSERT_EQ(launcher->Wait(60000), 0);
    const std::string wholeLink = ReadWholeFile(LinkPath());
    ASSERT_FALSE(wholeLink.empty());

    std::mt19937 random(20261213);
    std::uniform_int_distribution<int> killAfterMs(0, static_cast<int>(window));
    int oldKeys = 0;
    int newKeys = 0;
    for (int run = 0; run < 10; ++run) {
        m_wine.Run("uninstall-key.exe", {"old"});
        fs::remove(LinkPath());
        launcher = StartLauncher(hwnd);
        ASSERT_FALSE(hwnd.empty());
        const int process = WindowsProcess(*launcher);
        ASSERT_GT(process, 0);
        sender = PostUnpacked(hwnd);
        std::this_thread::sleep_for(std::chrono::milliseconds(killAfterMs(random)));
        kill(process, SIGKILL);
        sender->Wait(60000);
        launcher->Wait(60000);

        const std::string key = Key();
        const bool isOld = key == "FileParam=bag-old\n";
        const bool isNew = key == NewKey();
        EXPECT_TRUE(isOld || isNew) << "run " << run << ":\n" << key;
        oldKeys += isOld;
        newKeys += isNew;
        // Whole: as long as the finished one, with the same paths at its end (the folders' dates
        // inside may differ).
        if (const std::string link = ReadWholeFile(LinkPath()); fs::exists(LinkPath())) {
            EXPECT_EQ(link.size(), wholeLink.size()) << "run " << run;
            EXPECT_EQ(link.substr(link.size() - std::min<std::size_t>(link.size(), 200)),
                      wholeLink.substr(wholeLink.size() - 200)) << "run " << run;
        }
    }
    std::printf("[ measure  ] killed registrations under Wine (notice to game start %lld ms): %d left the old key, %d the new one\n",
                static_cast<long long>(window), oldKeys, newKeys);
}

}  // namespace
