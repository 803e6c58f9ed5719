#include "FileIO.h"

#include "FileDescriptors.h"

#include "IsolatedEnvironment.h"

#include <gtest/gtest.h>
#include <csignal>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

class FileIO : public ::testing::Test {
protected:
    std::string PathOf(const std::string& name) const { return m_environment.Root() + "/" + name; }
    IsolatedEnvironment m_environment;
};

// Each of these would wait forever for a writer or a reader if the file were opened as is.
TEST_F(FileIO, SpecialFilesInPlaceOfStateFilesAreRefusedWithoutWaiting) {
    const std::string fifo = PathOf("setting.xml");
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    std::string content = "kept";
    EXPECT_FALSE(platform::ReadFileBounded(fifo, 1024, content));
    EXPECT_EQ(content, "kept");
    EXPECT_FALSE(platform::AppendOnlyFile(fifo).IsOpen());
    EXPECT_FALSE(platform::WriteFileAtomically(fifo, [](std::FILE*) { return true; }));
    EXPECT_FALSE(platform::ProbeWritableFile(fifo));
    struct stat info {};
    ASSERT_EQ(stat(fifo.c_str(), &info), 0);
    EXPECT_TRUE(S_ISFIFO(info.st_mode));  // left as it was

    EXPECT_FALSE(platform::ReadFileBounded("/dev/zero", 1024, content));
    EXPECT_FALSE(platform::ReadFileBounded(m_environment.Root(), 1024, content));
    EXPECT_LT(platform::OpenRegularFile(fifo, 0), 0);
}

TEST_F(FileIO, TemporariesOfEndedWritersAreRemovedByTheNextWrite) {
    const std::string path = PathOf("setting.xml");
    const pid_t child = fork();
    if (child == 0) _exit(0);
    int status = 0;
    waitpid(child, &status, 0);
    const std::string stale = path + ".tmp-" + std::to_string(child) + "-1-0";
    const std::string live = platform::TemporaryPathFor(path);
    const std::string unrelated = PathOf("setting.xml.bak");
    for (const std::string& file : {stale, live, unrelated}) WriteWholeFile(file, "x");

    ASSERT_TRUE(platform::WriteFileAtomically(path, [](std::FILE* file) { return std::fputs("<settings />\n", file) >= 0; }));
    EXPECT_EQ(ReadWholeFile(path), "<settings />\n");
    EXPECT_NE(access(stale.c_str(), F_OK), 0);
    EXPECT_EQ(access(live.c_str(), F_OK), 0);
    EXPECT_EQ(access(unrelated.c_str(), F_OK), 0);
}

// A line that a full disk cuts short is taken back: once space returns, the file holds whole
// lines only. The disk is "full" through a file-size limit in a child process, SIGXFSZ ignored
// so the write is cut short rather than the process ended.
TEST_F(FileIO, AnAppendCutShortByAFullDiskLeavesNoFragment) {
    const std::string log = PathOf("vornakel_main.log");
    const std::string first = "2026-12-13 12:00:00.  1 [Main.cpp<1>wWinMain] : first\n";
    const std::string cut = "2026-12-13 12:00:01.  2 [Main.cpp<2>wWinMain] : " + std::string(2862, 'x') + "\n";
    const std::string after = "2026-12-13 12:00:02.  3 [Main.cpp<3>wWinMain] : after\n";
    {
        platform::AppendOnlyFile file(log);
        ASSERT_TRUE(file.Append(first));
    }
    const pid_t child = fork();
    if (child == 0) {
        signal(SIGXFSZ, SIG_IGN);
        const rlimit limit{static_cast<rlim_t>(first.size() + 100), static_cast<rlim_t>(first.size() + 100)};
        setrlimit(RLIMIT_FSIZE, &limit);
        platform::AppendOnlyFile file(log);
        _exit(file.Append(cut) ? 1 : 0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the cut write was reported whole";
    platform::AppendOnlyFile file(log);
    ASSERT_TRUE(file.Append(after));
    EXPECT_EQ(ReadWholeFile(log), first + after);
}

}  // namespace
