/*
 * Checks that SpawnDetached starts a program in its own session, that nothing leaves it behind as
 * a zombie, and that it returns the errno for a missing program.
 */
#include "Process.h"

#include "IsolatedEnvironment.h"

#include "Text.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <filesystem>
#include <thread>

namespace {

// The state letter of /proc/PID/stat, or 0 once the process is gone for good.
char ProcessState(int pid) {
    const std::string stat = ReadWholeFile("/proc/" + std::to_string(pid) + "/stat");
    // The search is for the last ')', because the command name inside the parentheses may itself
    // hold blanks or parentheses; the state letter is two characters after it.
    const std::size_t end = stat.rfind(')');
    return end == std::string::npos || end + 2 >= stat.size() ? 0 : stat[end + 2];
}

// A program that ends while its starter still runs is reaped: it never lingers as a zombie.
TEST(SpawnDetached, AProgramThatEndsIsReapedAndRunsInASessionOfItsOwn) {
    IsolatedEnvironment environment;
    const std::string report = environment.Root() + "/report";
    int error = 0;
    // The shell script writes its own pid and the fourth field after the name, which is the
    // session id. It writes to a temporary file and renames it, so the reader never sees half a
    // line.
    ASSERT_TRUE(platform::SpawnDetached(
        L"/bin/sh",
        {L"-c", L"set -- $(cat /proc/$$/stat | sed 's/.*) //'); echo $$ $4 > \"$0.tmp\"; mv \"$0.tmp\" \"$0\"",
         platform::AnsiToWide(report)},
        &error))
        << error;
    // Polls for up to 500 times 10 ms, about five seconds.
    for (int i = 0; i < 500 && !std::filesystem::exists(report); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    int pid = 0, session = 0;
    ASSERT_EQ(std::sscanf(ReadWholeFile(report).c_str(), "%d %d", &pid, &session), 2) << ReadWholeFile(report);
    // A session id equal to the pid means the program is the leader of a new session.
    EXPECT_EQ(session, pid);
    char state = ProcessState(pid);
    // A zombie keeps its /proc entry with state Z. Only a reaped process makes ProcessState return
    // 0.
    for (int i = 0; i < 500 && state != 0; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        state = ProcessState(pid);
    }
    EXPECT_EQ(state, 0) << "still there in state " << state;
}

TEST(SpawnDetached, AMissingProgramFailsWithTheSystemsErrorCode) {
    int errorCode = 0;
    EXPECT_FALSE(platform::SpawnDetached(L"/nonexistent/vornakel", {}, &errorCode));
    EXPECT_EQ(errorCode, ENOENT);
}

}  // namespace
