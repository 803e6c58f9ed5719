// The real launcher starts the stand-in game client, installed in a folder of its own and
// found through its uninstall entry, as the platform's launches would.
#include "ChildProcess.h"
#include "IsolatedEnvironment.h"
#include "PublishedWindow.h"

#include "WindowMessaging.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <dirent.h>
#include <cstdio>
#include <filesystem>
#include <random>
#include <thread>
#include <unistd.h>

namespace {

const std::string kBin = VK_BIN_DIR;

class GameStart : public ::testing::Test {
protected:
    // The game installed under a folder whose name holds a space and Chinese, as players have.
    void SetUp() override {
        m_strInstallRoot = m_environment.Root() + "/My Games 游戏";
        m_strInstallDir = m_strInstallRoot + "/vornakel";
        std::filesystem::create_directories(m_strInstallDir);
        std::filesystem::copy_file(kBin + "/vornakel", m_strInstallDir + "/vornakel");
        Register(m_strInstallDir + "/vornakel_main");
    }
    void TearDown() override {
        // The client was started for this test; it ends with it.
        if (const int pid = ClientPid(); pid > 0) kill(pid, SIGTERM);
    }
    void Register(const std::string& displayIcon) {
        ASSERT_EQ(RunToEnd(kBin + "/reg", {"add", "HKCU\\Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\vornakel", "/v",
                                           "DisplayIcon", "/d", displayIcon, "/f"},
                           m_environment.Root()),
                  0);
    }
    // The stand-in client started from the install folder, by its executable.
    int ClientPid() const {
        DIR* proc = opendir("/proc");
        int found = 0;
        while (const dirent* entry = proc != nullptr ? readdir(proc) : nullptr) {
            char target[4096] = {};
            const std::string link = std::string("/proc/") + entry->d_name + "/exe";
            if (readlink(link.c_str(), target, sizeof(target) - 1) > 0 && target == m_strInstallDir + "/vornakel") {
                found = std::atoi(entry->d_name);
            }
        }
        if (proc != nullptr) closedir(proc);
        return found;
    }
    std::string Log() const {
        return ReadWholeFile(m_environment.LauncherLogPath());
    }
    // The launcher as the platform starts it for an install into the install root, its window
    // published and its loop serving.
    std::unique_ptr<ChildProcess> StartInstaller(platform::HWND& hwnd) {
        auto launcher = std::make_unique<ChildProcess>(
            kBin + "/vornakel_main", std::vector<std::string>{"--source=QQ", "--token=t", "--instGamePath=" + m_strInstallRoot},
            m_environment.Root());
        hwnd = WaitForWindow(L"Kaldrenmoor");
        platform::LRESULT answer = 0;
        EXPECT_TRUE(hwnd != 0 && platform::SendMessageTimeoutW(hwnd, WM_NULL, 0, 0, 10000, &answer));
        return launcher;
    }
    std::unique_ptr<ChildProcess> StartGameManager() {
        auto manager = std::make_unique<ChildProcess>(kBin + "/tidewell-sim", std::vector<std::string>{"window", "--title", "GameMgr"},
                                                      m_environment.Root());
        EXPECT_TRUE(manager->WaitForOutput("hwnd=", 5000));
        m_strGameMgrId = manager->Stdout().substr(5, manager->Stdout().find('\n') - 5);
        return manager;
    }

    IsolatedEnvironment m_environment;
    std::string m_strInstallRoot;
    std::string m_strInstallDir;
    std::string m_strGameMgrId;
};

TEST_F(GameStart, TokenLoginStartsTheClientWithItsArgumentsAndTheLauncherLeaves) {
    const auto manager = StartGameManager();
    ChildProcess launcher(kBin + "/vornakel_main",
                          {"--source=TW", "--tokenLogin=1", "--token=令牌 and more", "--gameMgrId=" + m_strGameMgrId,
                           "--instGamePath=" + m_strInstallRoot, "--winid=1050"},
                          m_environment.Root());
    EXPECT_EQ(launcher.Wait(20000), 0);
    ASSERT_TRUE(launcher.WaitForOutput("game-client argv=", 5000)) << Log();
    EXPECT_NE(launcher.Stdout().find("game-client argv=[\"--source=TW\",\"--tokenLogin=1\",\"--token=令牌 and more\",\"--winid=" +
                                     m_strGameMgrId + "\",\"--instGamePath=" + m_strInstallRoot + "\"]\n"),
              std::string::npos)
        << launcher.Stdout();
    EXPECT_EQ(Log().find("OnShowMainWnd"), std::string::npos);  // no window was shown
    EXPECT_EQ(Log().find("LoadWeb"), std::string::npos);        // and no page loaded

    // Detached: a session of its own, and no descriptor of the launcher's.
    const int pid = ClientPid();
    ASSERT_GT(pid, 0);
    EXPECT_EQ(getsid(pid), pid);
    std::vector<std::string> descriptors;
    for (const auto& entry : std::filesystem::directory_iterator("/proc/" + std::to_string(pid) + "/fd")) {
        descriptors.push_back(entry.path().filename().string());
    }
    std::sort(descriptors.begin(), descriptors.end());
    EXPECT_EQ(descriptors, (std::vector<std::string>{"0", "1", "2"}));
    EXPECT_FALSE(manager->WaitForOutput("msg=1347", 300));
}

TEST_F(GameStart, AnEmptyTokenStartsNothingAndLoadsNoPage) {
    ChildProcess launcher(kBin + "/vornakel_main", {"--source=TW", "--tokenLogin=1"}, m_environment.Root());
    for (int i = 0; i < 500 && Log().find("LoadGame start") == std::string::npos; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    EXPECT_EQ(ClientPid(), 0);
    EXPECT_TRUE(launcher.IsRunning());
    EXPECT_EQ(Log().find("LoadWeb"), std::string::npos);
    platform::PostMessageW(platform::FindWindowW(nullptr, L"Kaldrenmoor"), WM_CLOSE, 0, 0);
    EXPECT_EQ(launcher.Wait(10000), 0);
}

// A client that is not there, or that the system refuses to start, is reported to the
// game-manager window, and the launcher closes.
TEST_F(GameStart, AClientThatCannotBeStartedIsReportedToTheGameManager) {
    const std::string notExecutable = m_environment.Root() + "/broken/vornakel";
    std::filesystem::create_directories(m_environment.Root() + "/broken");
    WriteWholeFile(notExecutable, "not a program");
    chmod(notExecutable.c_str(), 0644);
    for (const std::string& displayIcon : {m_environment.Root() + "/empty/vornakel_main", m_environment.Root() + "/broken/vornakel_main",
                                           std::string("vornakel_main.exe")}) {
        Register(displayIcon);
        const auto manager = StartGameManager();
        ChildProcess launcher(kBin + "/vornakel_main", {"--source=TW", "--tokenLogin=1", "--token=t", "--gameMgrId=" + m_strGameMgrId},
                              m_environment.Root());
        EXPECT_EQ(launcher.Wait(20000), 0) << displayIcon;
        EXPECT_TRUE(manager->WaitForOutput("msg=1347 wparam=0 lparam=0\n", 5000)) << displayIcon << "\n" << Log();
        EXPECT_EQ(launcher.Stdout().find("game-client"), std::string::npos);
    }
    EXPECT_NE(Log().find("PathFileExists " + m_environment.Root() + "/empty/vornakel not exists"), std::string::npos) << Log();
    EXPECT_NE(Log().find("PathFileExists vornakel_main.exevornakel not exists"), std::string::npos) << Log();
}

// After the platform has unpacked the files, the game is registered and started from its
// install folder.
TEST_F(GameStart, UnpackedFilesAreRegisteredAndTheClientStartsFromTheInstallFolder) {
    RunToEnd(kBin + "/reg", {"delete", "HKCU\\Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\vornakel", "/f"},
             m_environment.Root());
    RunToEnd(kBin + "/reg", {"add", "HKCU\\Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\vornakel", "/v", "FileParam",
                             "/d", "bag-7", "/f"},
             m_environment.Root());
    platform::HWND hwnd = 0;
    const auto launcher = StartInstaller(hwnd);
    EXPECT_NE(Log().find("GetBagFileParam fileparam=bag-7"), std::string::npos);
    EXPECT_TRUE(platform::PostMessageW(hwnd, 1134, 0, 0));
    EXPECT_EQ(launcher->Wait(20000), 0);
    EXPECT_TRUE(launcher->WaitForOutput("game-client argv=", 5000)) << Log();
    EXPECT_GT(ClientPid(), 0);

    std::string key;
    EXPECT_EQ(RunToEnd(kBin + "/reg", {"query", "HKCU\\Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\vornakel"},
                       m_environment.Root(), &key),
              0);
    EXPECT_NE(key.find("DisplayIcon    REG_SZ    " + m_strInstallDir + "/vornakel_main"), std::string::npos) << key;
    EXPECT_EQ(key.find("FileParam"), std::string::npos) << key;
    const std::string link = m_environment.Root() + "/home/Desktop/Kaldrenmoor.desktop";
    EXPECT_EQ(RunToEnd("/usr/bin/desktop-file-validate", {link}, m_environment.Root()), 0);
}

// Three unpack notices from another process: the first registers and starts the game; the
// window is closing then, and the others start nothing.
TEST_F(GameStart, TheClientStartsOnceHoweverOftenTheStartIsAskedFor) {
    platform::HWND hwnd = 0;
    const auto launcher = StartInstaller(hwnd);
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(platform::PostMessageW(hwnd, 1134, 0, 0));
    EXPECT_EQ(launcher->Wait(20000), 0);
    ASSERT_TRUE(launcher->WaitForOutput("game-client argv=", 5000)) << Log();
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    const std::string out = launcher->Stdout();
    EXPECT_EQ(out.find("game-client argv="), out.rfind("game-client argv=")) << out;
    // Those that reach the window before it closes are refused (the unit test counts them);
    // those that come later are never delivered.
    const std::string log = Log();
    EXPECT_EQ(log.find("GameLoaderWnd LoadGame start"), log.rfind("GameLoaderWnd LoadGame start")) << log;
}

// The launcher killed at random moments while it registers the unpacked game: the uninstall
// key is always whole, the old one or the new one, and so is the desktop entry.
TEST_F(GameStart, ARegistrationKilledAtAnyMomentLeavesTheOldKeyOrTheNew) {
    std::filesystem::remove(m_strInstallDir + "/vornakel");  // nothing to start afterwards
    const std::string key = "HKCU\\Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\vornakel";
    const std::string link = m_environment.Root() + "/home/Desktop/Kaldrenmoor.desktop";
    // How long a registration takes on this build and machine, from the notice to the start
    // that follows it: the kills are spread over that time.
    const auto registrationTime = [&] {
        platform::HWND hwnd = 0;
        const auto launcher = StartInstaller(hwnd);
        const std::size_t startsBefore = Log().size();
        const auto posted = std::chrono::steady_clock::now();
        platform::PostMessageW(hwnd, 1134, 0, 0);
        while (Log().find("LoadGame start", startsBefore) == std::string::npos &&
               std::chrono::steady_clock::now() - posted < std::chrono::seconds(10)) {
            std::this_thread::sleep_for(std::chrono::microseconds(100));
        }
        const auto took = std::chrono::steady_clock::now() - posted;
        launcher->Wait(10000);
        return static_cast<int>(std::chrono::duration_cast<std::chrono::microseconds>(took).count());
    };
    const int timeToRegister = std::max({registrationTime(), registrationTime(), registrationTime()});
    std::mt19937 random(20261212);
    std::uniform_int_distribution<int> killAfterUs(0, timeToRegister);
    int oldKeys = 0;
    int newKeys = 0;
    for (int run = 0; run < 40; ++run) {
        RunToEnd(kBin + "/reg", {"delete", key, "/f"}, m_environment.Root());
        RunToEnd(kBin + "/reg", {"add", key, "/v", "FileParam", "/d", "bag-old", "/f"}, m_environment.Root());
        std::filesystem::remove(link);
        platform::HWND hwnd = 0;
        const auto launcher = StartInstaller(hwnd);
        EXPECT_TRUE(platform::PostMessageW(hwnd, 1134, 0, 0));
        std::this_thread::sleep_for(std::chrono::microseconds(killAfterUs(random)));
        launcher->Kill();
        launcher->Wait(10000);

        std::string values;
        RunToEnd(kBin + "/reg", {"query", key}, m_environment.Root(), &values);
        const bool isOld = values.find("FileParam    REG_SZ    bag-old") != std::string::npos &&
                           values.find("DisplayIcon") == std::string::npos;
        const std::string newKey = "DisplayVersion    REG_SZ    3.8.0.1\n    DisplayIcon    REG_SZ    " + m_strInstallDir +
                                   "/vornakel_main\n    DisplayName    REG_SZ    Kaldrenmoor\n    Publisher    REG_SZ    \n"
                                   "    UninstallString    REG_SZ    " + m_strInstallDir + "/VornakelGameLauncherUninst\n";
        const bool isNew = values.find(newKey) != std::string::npos && values.find("FileParam") == std::string::npos;
        EXPECT_TRUE(isOld || isNew) << "run " << run << ":\n" << values;
        oldKeys += isOld;
        newKeys += isNew;
        if (std::filesystem::exists(link)) {
            EXPECT_EQ(RunToEnd("/usr/bin/desktop-file-validate", {link}, m_environment.Root()), 0) << ReadWholeFile(link);
        }
    }
    std::printf("killed registrations (a registration takes %d us here): %d left the old key, %d the new one\n",
                timeToRegister, oldKeys, newKeys);
}

}  // namespace
