// The README's main job, run as a newcomer runs it, on the test's desktop: the journey must
// reach its end, so the demo cannot rot.
#include "ChildProcess.h"
#include "HttpTestServer.h"
#include "IsolatedEnvironment.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <dirent.h>
#include <fstream>
#include <iterator>
#include <optional>
#include <unistd.h>

namespace {

// The processes whose environment holds the marker: what one run of the demo started.
std::vector<int> ProcessesMarked(const std::string& marker) {
    std::vector<int> found;
    DIR* proc = opendir("/proc");
    while (const dirent* entry = proc != nullptr ? readdir(proc) : nullptr) {
        const int pid = std::atoi(entry->d_name);
        if (pid <= 0) continue;
        std::ifstream environ("/proc/" + std::string(entry->d_name) + "/environ", std::ios::binary);
        const std::string variables((std::istreambuf_iterator<char>(environ)), std::istreambuf_iterator<char>());
        if (variables.find(marker + '\0') != std::string::npos) found.push_back(pid);
    }
    if (proc != nullptr) closedir(proc);
    return found;
}

// Whether this machine lets a program have a network of its own.
bool OwnNetworkAllowed() { return std::system("unshare -n true >/dev/null 2>&1 || unshare -r -n true >/dev/null 2>&1") == 0; }

// The demo runs while something else serves the site's port (127.0.0.1:15443): on a network
// of its own where the machine allows one, it does not depend on a free port.
TEST(Demo, TheWholeJourneyReachesThePlatformsNoticeAndLeavesNothingRunning) {
    IsolatedEnvironment environment;
    // Another program on the machine's own network: a silent server that holds the port, or
    // nothing when the port is taken already.
    std::optional<HttpTestServer> otherProgram;
    if (OwnNetworkAllowed()) otherProgram.emplace(15443, 200, "", true);
    const char* sanitizerOptions = std::getenv("ASAN_OPTIONS");
    const std::string marker = "VK_DEMO_RUN=" + std::to_string(getpid());
    ChildProcess demo(
        "/usr/bin/env",
        {marker, "VK_DEMO_BIN=" + std::string(VK_BIN_DIR), "VK_DEMO_WINDOWS=0",  // the Windows part has its own test
         // As in the other desktop tests: no leak check for a launcher that shows a page.
         "ASAN_OPTIONS=" + std::string(sanitizerOptions != nullptr ? sanitizerOptions : "") + ":detect_leaks=0",
         std::string(VK_SOURCE_DIR) + "/scripts/demo"},
        environment.Root(), true);
    ASSERT_EQ(demo.Wait(300000), 0) << demo.Stdout() << demo.Stderr();
    const std::string out = demo.Stdout();
    for (const std::string& expected : {
             std::string("the game-manager window received: msg=1348 wparam=0 lparam=0\n"),
             std::string(
                 "the site was asked for: GET /client/index/vornakel?fileparam=&token=demo-token-1234&source=TW\n"),
             std::string("second start exit code 0"),
             std::string("game-client argv=[\"--source=TW\",\"--token=开局令牌-7\",\"--twext=zone=3\""),
             std::string("the launcher has ended (exit code 0)\n"),
             std::string("game-client ended, started vornakel_main {\"type\":1}\n"),
             std::string("msg=74 (WM_COPYDATA) tag=1 len=528 hex=01000000 3100 …01000000\n"),
             std::string("DisplayIcon    REG_SZ    "),
             std::string("Kaldrenmoor.desktop is valid\n"),
             std::string("notices sent meanwhile: 0\n"),
             std::string("GetTokenBuff=1 token=会话令牌-0042\n"),
             std::string("decoded=https://pay.example/order?id=42\n"),
         }) {
        EXPECT_NE(out.find(expected), std::string::npos) << expected << "\n" << out;
    }
    // Every program the demo started ended with it: a platform window left behind would keep
    // anyone who reads the demo's output through a pipe waiting for ever.
    EXPECT_EQ(ProcessesMarked(marker), std::vector<int>{});
}

}  // namespace
