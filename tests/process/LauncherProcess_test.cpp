// Starts the real launcher as the platform would, in an isolated home and session.
#include "ChildProcess.h"
#include "IsolatedEnvironment.h"
#include "PublishedWindow.h"

#include "WindowMessaging.h"

#include <gtest/gtest.h>

#include <chrono>
#include <sys/stat.h>
#include <regex>
#include <thread>

namespace {

const std::string kBin = VK_BIN_DIR;

// Each test gets its own IsolatedEnvironment, made before the test body runs, and every helper
// below runs its processes and reads its files under that environment's root, so tests never share
// a session, a log or a settings file.
class Launcher : public ::testing::Test {
protected:
    std::string LogPath() const { return m_environment.LauncherLogPath(); }
    std::string Log() const { return ReadWholeFile(LogPath()); }
    // Rereads the whole log every 10 ms and succeeds on the first match anywhere in the file,
    // including text an earlier start in the same test already wrote; callers that need fresh text
    // search from an offset instead.
    bool WaitForLog(const std::string& text, int timeoutMs = 10000) const {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
        while (Log().find(text) == std::string::npos) {
            if (std::chrono::steady_clock::now() > deadline) return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return true;
    }
    std::unique_ptr<ChildProcess> Start(const std::vector<std::string>& arguments) {
        return std::make_unique<ChildProcess>(kBin + "/vornakel_main", arguments, m_environment.Root());
    }
    // The launcher window's handle once it exists; empty on time-out.
    std::string WaitForLauncherWindow() const {
        // 500 tries with 20 ms sleeps give roughly ten seconds; a zero exit from the simulator's
        // find means the window exists, and only the first output line, the handle, is kept.
        for (int attempt = 0; attempt < 500; ++attempt) {
            std::string output;
            if (RunToEnd(kBin + "/tidewell-sim", {"find", "Kaldrenmoor"}, m_environment.Root(), &output) == 0) {
                return output.substr(0, output.find('\n'));
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        return {};
    }
    // Returns the simulator's exit status; the message goes as decimal text, and the tests send
    // "16", the number of WM_CLOSE.
    int Post(const std::string& hwnd, const std::string& message) const {
        return RunToEnd(kBin + "/tidewell-sim", {"post", hwnd, message}, m_environment.Root());
    }

    // Its lifetime is the test's, so the launcher a test starts must have ended before the fixture
    // tears the environment down.
    IsolatedEnvironment m_environment;
};

TEST_F(Launcher, StartWithOptionsLogsEveryStepAndRecordsThePlatformWindow) {
    ChildProcess platformWindow(kBin + "/tidewell-sim", {"window"}, m_environment.Root());
    ASSERT_TRUE(platformWindow.WaitForOutput("hwnd=", 5000));
    const std::string out = platformWindow.Stdout();
    // The simulator prints "hwnd=<id>" and a newline; skipping the five characters of "hwnd=" and
    // stopping at the newline turns "hwnd=1234\n" into "1234".
    const std::string winid = out.substr(5, out.find('\n') - 5);

    auto launcher = Start({"--source=TW", "--winid=" + winid, "--token=秘密token"});
    const std::string hwnd = WaitForLauncherWindow();
    ASSERT_FALSE(hwnd.empty());
    // Once the window answers, its creation and initialisation are over.
    platform::LRESULT answer = 0;
    // WM_NULL does nothing, but a reply within ten seconds shows the window's message loop is
    // running.
    ASSERT_TRUE(platform::SendMessageTimeoutW(std::stoi(hwnd), WM_NULL, 0, 0, 10000, &answer));
    ASSERT_TRUE(WaitForLog("m_strCmdJson is:"));

    const std::string log = Log();
    // A line holds a date, a time whose milliseconds may be padded with spaces (".  7", ". 42" or
    // ".123"), then "[file<line>function] : " and free text.
    const std::regex line(R"(\d{4}-\d{2}-\d{2} \d{2}:\d{2}:\d{2}\.[ \d]{2}\d \[[^<\]]+<\d+>[^\]]+\] : .*)");
    std::size_t lines = 0;
    // Only newline-terminated lines are checked and counted; text after the last newline is
    // neither.
    for (std::size_t start = 0, end; (end = log.find('\n', start)) != std::string::npos; start = end + 1, ++lines) {
        EXPECT_TRUE(std::regex_match(log.substr(start, end - start), line)) << log.substr(start, end - start);
    }
    EXPECT_GE(lines, 7u);
    // The redacted token reports characters, not bytes: "秘密token" is two CJK characters plus five
    // letters, seven in all, though it is eleven bytes in UTF-8.
    for (const std::string& expected : std::vector<std::string>{
             "[Main.cpp<", "wWinMain] : Logger::initializePathDir:" + m_environment.DataHome() + "/Tidewell/Log/",
          "wWinMain] : CreateMutex not ERROR_ALREADY_EXISTS:vornakel_main.exe",
          "ParseCmdParam] : CommandLineToArgvW argCount:1 szArgList:--source=TW",
          "szArgList:--token=<redacted, 7 chars>",
          "GameLoaderWnd::ParseCmdJson] : m_strCmdJson is:{\"source\":\"TW\",\"token\":\"<redacted, "}) {
        EXPECT_NE(log.find(expected), std::string::npos) << expected << "\n" << log;
    }
    // The winid comes last in the command JSON, and the log shows the JSON followed by a backslash
    // and an "n" as two plain characters, not a line break.
    EXPECT_NE(log.find("\",\"winid\":\"" + winid + "\"}\\n"), std::string::npos) << log;
    EXPECT_EQ(log.find("秘密"), std::string::npos);
    // The settings file must match byte for byte, indentation and final newline included.
    EXPECT_EQ(ReadWholeFile(m_environment.DataHome() + "/Tidewell/setting.xml"),
              "<settings>\n    <twwindowid>" + winid + "</twwindowid>\n    <loginsource>TW</loginsource>\n</settings>\n");

    EXPECT_EQ(Post(hwnd, "16"), 0);
    EXPECT_EQ(launcher->Wait(10000), 0);
}

TEST_F(Launcher, SecondStartRaisesTheFirstAndExitsWithoutAWindow) {
    auto first = Start({"--source=TW", "--winid=1050", "--token=t"});
    const std::string hwnd = WaitForLauncherWindow();
    ASSERT_FALSE(hwnd.empty());

    // The second start shares the first one's session, so its mutex already exists; it must exit
    // with 0 and leave the first window to be shown.
    auto second = Start({"{\"type\":1}"});
    EXPECT_EQ(second->Wait(10000), 0);
    ASSERT_TRUE(WaitForLog("OnShowMainWnd enter"));
    const std::string log = Log();
    EXPECT_NE(log.find("wWinMain] : CreateMutex ERROR_ALREADY_EXISTS:vornakel_main.exe"), std::string::npos);
    EXPECT_NE(log.find("wWinMain] : FindWindow:Kaldrenmoor"), std::string::npos);
    // The same handle after the second start shows that no second launcher window was published.
    EXPECT_EQ(WaitForLauncherWindow(), hwnd);  // still the one window
    EXPECT_TRUE(first->IsRunning());

    EXPECT_EQ(Post(hwnd, "16"), 0);
    EXPECT_EQ(first->Wait(10000), 0);
}

// The token the desktop gave the second start reaches the first launcher before the raise it
// is for; something that is no token is not handed on.
TEST_F(Launcher, ASecondStartHandsItsActivationTokenToTheFirst) {
    auto first = Start({"--source=TW", "--token=t"});
    const std::string hwnd = WaitForLauncherWindow();
    ASSERT_FALSE(hwnd.empty());
    for (const auto& [variable, handedOn] : {std::pair{"XDG_ACTIVATION_TOKEN=wl-token_42", true},
                                             std::pair{"DESKTOP_STARTUP_ID=vornakel-1_TIME12345", true},
                                             std::pair{"XDG_ACTIVATION_TOKEN=not a token", false}}) {
        // Everything before this size was written by earlier rows, so each row looks only at what
        // its own start added.
        const std::size_t before = Log().size();
        ChildProcess second("/usr/bin/env", {variable, kBin + "/vornakel_main", "--source=TW"}, m_environment.Root());
        EXPECT_EQ(second.Wait(10000), 0);
        ASSERT_TRUE(WaitForLog("OnShowMainWnd enter"));
        // The WaitForLog above may be satisfied by an earlier row's line, so this loop waits up to
        // five seconds for a new "OnShowMainWnd enter" after the offset.
        for (int i = 0; i < 100 && Log().find("OnShowMainWnd enter", before) == std::string::npos; ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        const std::string log = Log().substr(before);
        const std::string value = std::string(variable).substr(std::string(variable).find('=') + 1);
        // Only the length is logged: "wl-token_42" gives "11 characters"; "not a token" holds
        // spaces and must give no such line.
        const std::string received = "activation token from a second start, " + std::to_string(value.size()) + " characters";
        EXPECT_EQ(log.find(received) != std::string::npos, handedOn) << variable << "\n" << log;
        if (handedOn) EXPECT_LT(log.find(received), log.find("OnShowMainWnd enter")) << log;
        // For every row, handed on or not, the token's value must stay out of the log.
        EXPECT_EQ(log.find(value), std::string::npos) << "the token itself stays out of the log";
    }
    EXPECT_EQ(Post(hwnd, "16"), 0);
    EXPECT_EQ(first->Wait(10000), 0);
}

TEST_F(Launcher, StartWithoutArgumentsStillOpensTheHiddenWindow) {
    auto launcher = Start({});
    const std::string hwnd = WaitForLauncherWindow();
    ASSERT_FALSE(hwnd.empty());
    ASSERT_TRUE(WaitForLog(" false"));
    const std::string log = Log();
    EXPECT_NE(log.find("GameLoaderWnd::ParseCmdJson] : reader.parse:" + kBin + "/vornakel_main false"), std::string::npos)
        << log;
    EXPECT_EQ(Post(hwnd, "16"), 0);
    EXPECT_EQ(launcher->Wait(10000), 0);
}

// Whatever spelling carries the token to the JSON reader, neither the log file nor standard
// error shows it, and the texts around it stay as they are.
TEST_F(Launcher, TokenSpellingsNeverReachTheLogOrStandardError) {
    const std::pair<std::string, std::string> rows[] = {
        {"--token=SECRET", "reader.parse:--token=<redacted, 6 chars> false"},
        {"{\"t\\u006fken\":\"SECRET\"}", "m_strCmdJson is:{\"t\\u006fken\":\"<redacted, 6 chars>\"}"},
        {"{\"token\":/*c*/\"SECRET\"}", "m_strCmdJson is:{\"token\":/*c*/\"<redacted, 6 chars>\"}"},
        {"{/*\"token\":\"*/\"token\":\"SECRET\"}", "m_strCmdJson is:{/*\"token\":\"*/\"token\":\"<redacted, 6 chars>\"}"},
        {"{\"token\":\"SE\\\"CRET\"", "reader.parse:{\"token\":\"<redacted, 7 chars>\" false"},
    };
    for (const auto& [argument, expected] : rows) {
        // A fresh environment per row keeps each start a first start with a log of its own.
        IsolatedEnvironment environment;
        ChildProcess launcher(kBin + "/vornakel_main", {argument}, environment.Root());
        const std::string logPath = environment.LauncherLogPath();
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        // Waits up to ten seconds for the ParseCmdJson line, then 50 ms more so the rest of that
        // line has been written before it is checked.
        while (ReadWholeFile(logPath).find("ParseCmdJson") == std::string::npos && std::chrono::steady_clock::now() < deadline) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        const std::string log = ReadWholeFile(logPath);
        EXPECT_NE(log.find(expected), std::string::npos) << argument << "\n" << log;
        EXPECT_EQ(log.find("SECRET"), std::string::npos) << argument << "\n" << log;
        EXPECT_EQ(launcher.Stderr().find("SECRET"), std::string::npos) << argument;
        // Standard error must carry the same redacted text as the log, not just omit the secret.
        EXPECT_NE(launcher.Stderr().find(expected), std::string::npos) << argument << "\n" << launcher.Stderr();
        launcher.Terminate();
        launcher.Wait(10000);
    }
}

// A session folder that others could reach is refused; the launcher ends and says why.
TEST_F(Launcher, ARefusedSessionFolderIsReportedInTheLog) {
    const std::string session = m_environment.RuntimeDir() + "/tidewell";
    ASSERT_EQ(mkdir(session.c_str(), 0755), 0);
    // mkdir's mode is reduced by the umask, so chmod sets 0755 explicitly to make the folder
    // readable by other users.
    chmod(session.c_str(), 0755);
    // The refusal still ends the launcher with exit status 0.
    EXPECT_EQ(RunToEnd(kBin + "/vornakel_main", {"--source=TW"}, m_environment.Root()), 0);
    const std::string log = Log();
    // Both the mutex and the message socket check the folder, and each failure is logged
    // separately.
    EXPECT_NE(log.find("wWinMain] : CreateMutex false:" + session + ": open to other users"), std::string::npos) << log;
    EXPECT_NE(log.find("] : create main window false:message socket: " + session + ": open to other users"), std::string::npos)
        << log;
}

// The game-manager window hears of the launcher when typeMode asks for it; an open-game
// message from another process is refused without its parameter ever being read.
TEST_F(Launcher, AnnouncesItselfToTheGameManagerAndRefusesOpenGameFromOutside) {
    for (const auto& [typeMode, announced] : {std::pair{"1", true}, std::pair{"0", false}}) {
        IsolatedEnvironment environment;
        ChildProcess manager(kBin + "/tidewell-sim", {"window", "--title", "GameManager"}, environment.Root());
        ASSERT_TRUE(manager.WaitForOutput("hwnd=", 5000));
        const std::string gameMgrId = manager.Stdout().substr(5, manager.Stdout().find('\n') - 5);
        ChildProcess launcher(kBin + "/vornakel_main", {"--source=TW", std::string("--typeMode=") + typeMode,
                                                        "--gameMgrId=" + gameMgrId, "--token=t"},
                              environment.Root());
        const platform::HWND hwnd = WaitForWindow(L"Kaldrenmoor");
        ASSERT_NE(hwnd, 0);
        platform::LRESULT answer = 0;
        ASSERT_TRUE(platform::SendMessageTimeoutW(hwnd, WM_NULL, 0, 0, 10000, &answer));
        // Without the announcement the test waits only 500 ms, long enough to show that no message
        // 1348 arrives.
        EXPECT_EQ(manager.WaitForOutput("msg=1348 wparam=0 lparam=0\n", announced ? 5000 : 500), announced) << typeMode;

        // The wParam is arbitrary; the launcher must refuse the message and keep running, and
        // LoadGame must never show up in the log.
        EXPECT_TRUE(platform::PostMessageW(hwnd, 1131, 0x41414141, 0));
        const std::string logPath = environment.LauncherLogPath();
        std::string log;
        // Up to 250 reads 20 ms apart, about five seconds, for the refusal line.
        for (int attempt = 0; attempt < 250 && log.find("from another process") == std::string::npos; ++attempt) {
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
            log = ReadWholeFile(logPath);
        }
        EXPECT_TRUE(launcher.IsRunning());
        EXPECT_NE(log.find("WM_LAUNCHER_OPEN_GAME from another process refused"), std::string::npos) << log;
        EXPECT_EQ(log.find("LoadGame"), std::string::npos);
        platform::PostMessageW(hwnd, WM_CLOSE, 0, 0);
        EXPECT_EQ(launcher.Wait(10000), 0);
    }
}

TEST_F(Launcher, WithoutItsWindowModuleTheLauncherStillExitsCleanly) {
    // A copy of the executable without the module beside it.
    const std::string lonely = m_environment.Root() + "/vornakel_main";
    // Copies only the executable's bytes into the environment's root, leaving its window module
    // behind; chmod then makes the copy runnable.
    WriteWholeFile(lonely, ReadWholeFile(kBin + "/vornakel_main"));
    chmod(lonely.c_str(), 0755);
    EXPECT_EQ(RunToEnd(lonely, {"--source=TW"}, m_environment.Root()), 0);
    // Even without the module the launcher exits with 0, and the log it writes under this
    // environment records the failed load.
    EXPECT_NE(Log().find("load window module false:"), std::string::npos) << Log();
}

}  // namespace
