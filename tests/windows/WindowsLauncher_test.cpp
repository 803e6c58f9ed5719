// vornakel_main.exe's starts without a window under 32-bit Wine: the second start that wakes
// the first, the game-exit start that tells the platform window, and its log.
#include "WineSession.h"

#include "ChildProcess.h"
#include "IsolatedEnvironment.h"

#include <gtest/gtest.h>

#include <chrono>
#include <ctime>
#include <filesystem>
#include <thread>

namespace {

// 1, "1" in 260 UTF-16 units, 1: as the platform window prints it.
std::string NoticeHex() { return "01000000" "3100" + std::string(259 * 4, '0') + "01000000"; }

class WindowsLauncher : public ::testing::Test {
protected:
    void SetUp() override {
        if (!WineSession::Available()) GTEST_SKIP() << WineSession::WhyUnavailable();
    }
    // A window of the platform (or of a running launcher) in the session; returns its handle.
    std::string StartWindow(const std::vector<std::string>& arguments) {
        std::vector<std::string> all = {"window"};
        all.insert(all.end(), arguments.begin(), arguments.end());
        m_window = m_wine.Start("tidewell-sim.exe", all, m_environment.Root());
        EXPECT_TRUE(m_window->WaitForOutput("hwnd=", 60000)) << m_window->Stderr();
        const std::string out = WineSession::LinuxLines(m_window->Stdout());
        return out.substr(5, out.find('\n') - 5);
    }
    std::string WindowOutput() const { return WineSession::LinuxLines(m_window->Stdout()); }
    std::string TidewellFolder() const { return m_wine.LocalAppDataPath() + "/Tidewell"; }
    // Today's log of the launcher, as it is on disk.
    std::string Log() const {
        const std::time_t now = std::time(nullptr);
        const std::tm* today = std::localtime(&now);
        return ReadWholeFile(TidewellFolder() + "/Log/vornakel_main.exe_" + std::to_string(today->tm_year + 1900) + "_" +
                             std::to_string(today->tm_mon + 1) + "_" + std::to_string(today->tm_mday) + ".log");
    }
    void TearDown() override {
        if (m_window) m_window->Terminate();
    }

    IsolatedEnvironment m_environment;
    WineSession m_wine;
    std::unique_ptr<ChildProcess> m_window;
};

TEST_F(WindowsLauncher, TheProgramCarriesItsVersionIconAndSkinPackage) {
    const std::string exe = WineSession::WindowsBin() + "/vornakel_main.exe";
    EXPECT_EQ(m_wine.Run("pe-version.exe", {exe}), "FileVersion=3.8.0.1 ProductVersion=3.8.0.1 Strings=3.8.0.1\n");
    EXPECT_EQ(m_wine.Run("pe-version.exe", {exe, "ICON", "107"}), "ICON 107 images=5\n");
    const auto package = std::filesystem::file_size(WineSession::WindowsBin() + "/../uikit/skin/skin.zip");
    EXPECT_EQ(m_wine.Run("pe-version.exe", {exe, "ZIPRES", "130"}),
              "ZIPRES 130 size=" + std::to_string(package) + " head=504b0304\n");
}

TEST_F(WindowsLauncher, ASecondStartWakesTheRunningLauncherAndEnds) {
    StartWindow({"--title", "Kaldrenmoor", "--hold-mutex", "vornakel_main.exe"});
    std::string output;
    EXPECT_EQ(m_wine.RunForCode("vornakel_main.exe", {"--gameCode=vornakel"}, &output), 0);
    // The post has arrived by the time the window prints it; give the window its moment.
    for (int i = 0; i < 100 && WindowOutput().find("msg=1133") == std::string::npos; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    EXPECT_NE(WindowOutput().find("msg=1133 wparam=0 lparam=0\n"), std::string::npos) << WindowOutput();
    const std::string log = Log();
    EXPECT_NE(log.find("wWinMain] : CreateMutex ERROR_ALREADY_EXISTS:vornakel_main.exe\r\n"), std::string::npos) << log;
    EXPECT_NE(log.find("wWinMain] : FindWindow:Kaldrenmoor\r\n"), std::string::npos) << log;
    EXPECT_EQ(log.find("ParseCmdParam"), std::string::npos) << log;  // the second start reads no command
}

TEST_F(WindowsLauncher, TheGameExitStartSendsThe528ByteNoticeWhenTheSettingsNameALoginSource) {
    const std::string window = StartWindow({});
    struct Row {
        const char* name;
        std::string elements;  // empty: no settings file
        bool notified;
        const char* logLine;
    };
    const Row rows[] = {
        {"both", "<twwindowid>" + window + "</twwindowid><loginsource>TW</loginsource>", true, "Tidewell wnd get\r\n"},
        {"no_window", "<loginsource>TW</loginsource>", false, "Tidewell wnd not get\r\n"},
        {"empty_login_source", "<twwindowid>" + window + "</twwindowid><loginsource></loginsource>", false,
         "game exit notify:{\"type\":1}\r\n"},
        {"no_settings", "", false, "game exit notify:{\"type\":1}\r\n"},
    };
    std::filesystem::create_directories(TidewellFolder());
    for (const Row& row : rows) {
        std::filesystem::remove(TidewellFolder() + "/setting.xml");
        if (!row.elements.empty()) WriteWholeFile(TidewellFolder() + "/setting.xml", "<settings>" + row.elements + "</settings>\r\n");
        const std::size_t before = WindowOutput().size();
        std::string output;
        EXPECT_EQ(m_wine.RunForCode("vornakel_main.exe", {"{\"type\":1}"}, &output), 0) << row.name;
        EXPECT_NE(Log().find(row.logLine), std::string::npos) << row.name << "\n" << Log();
        // The notice is sent and waited for, so it has been printed by now.
        const std::string received = WindowOutput().substr(before);
        EXPECT_EQ(received, row.notified ? "msg=74 wparam=0 copydata tag=1 len=528 hex=" + NoticeHex() + "\n" : "") << row.name;
    }
}

// A start that needs the window makes it and asks for the page (which no HTML engine shows
// under Wine, so the launcher waits there until its Wine session ends with the test).
TEST_F(WindowsLauncher, AStartThatNeedsTheWindowMakesItAndAsksForThePageLoggingLinesInCrLf) {
    const std::unique_ptr<ChildProcess> launcher = m_wine.Start(
        "vornakel_main.exe", {"--gameCode=vornakel", "--instGamePath=C:\\Games\\Vornakel"}, m_environment.Root());
    std::string log;
    for (int i = 0; i < 600 && log.find("GameLoaderWnd LoadWeb\r\n") == std::string::npos; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        log = Log();
    }
    EXPECT_NE(log.find("wWinMain] : Logger::initializePathDir:C:\\users\\root\\AppData\\Local\\Tidewell\\Log\\\r\n"),
              std::string::npos) << log;
    EXPECT_NE(log.find("wWinMain] : CreateMutex not ERROR_ALREADY_EXISTS:vornakel_main.exe\r\n"), std::string::npos) << log;
    EXPECT_NE(log.find("LoadWeb] : GameLoaderWnd LoadWeb\r\n"), std::string::npos) << log;
    EXPECT_EQ(log.find("load window module false"), std::string::npos) << log;
    // Every line ends in CR LF, none in a bare LF.
    std::size_t lines = 0;
    for (std::size_t at = log.find('\n'); at != std::string::npos; at = log.find('\n', at + 1), ++lines) {
        EXPECT_EQ(at > 0 ? log[at - 1] : '\0', '\r') << "line " << lines;
    }
    EXPECT_GE(lines, 3u);
}

}  // namespace
