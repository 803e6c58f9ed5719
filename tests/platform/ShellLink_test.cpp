// The desktop entry of the installed launcher, started the way the desktop starts it (GIO's
// launcher), for install paths with every character a shell or the entry's rules treat
// specially: exactly the launcher starts, with no argument.
#include "DesktopEntry.h"

#include "ChildProcess.h"
#include "IsolatedEnvironment.h"

#include "Text.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <thread>

namespace {

struct PathRow {
    const char* name;
    std::string folder;
};

void PrintTo(const PathRow& row, std::ostream* out) { *out << row.name; }

class DesktopEntryStart : public ::testing::TestWithParam<PathRow> {
protected:
    IsolatedEnvironment m_environment;
};

TEST_P(DesktopEntryStart, GiosLauncherStartsExactlyTheLauncher) {
    if (!std::filesystem::exists("/usr/bin/gio")) GTEST_SKIP() << "GIO's launcher (gio, libglib2.0-bin) is not installed";
    const std::string folder = m_environment.Root() + "/games/" + GetParam().folder;
    std::filesystem::create_directories(folder);
    const std::string launcher = folder + "/vornakel_main";
    const std::string started = m_environment.Root() + "/started";
    // Stands in for the launcher: it writes how it was started.
    WriteWholeFile(launcher, "#!/bin/sh\nprintf '%s|%s' \"$0\" \"$#\" > '" + started + "'\n");
    std::filesystem::permissions(launcher, std::filesystem::perms::owner_all);

    platform::ShellLink link;
    link.name = L"Kaldrenmoor";
    link.target = platform::Utf8ToWide(launcher);
    link.workingDirectory = platform::Utf8ToWide(folder);
    link.iconName = L"vornakel_main";
    link.windowClass = L"vornakel_main";
    const std::string entry = m_environment.Root() + "/home/Desktop/Kaldrenmoor.desktop";
    std::filesystem::create_directories(m_environment.Root() + "/home/Desktop");
    ASSERT_TRUE(platform::SaveShellLink(link, platform::Utf8ToWide(entry)));
    EXPECT_EQ(RunToEnd("/usr/bin/desktop-file-validate", {entry}, m_environment.Root()), 0) << ReadWholeFile(entry);

    std::string output;
    EXPECT_EQ(RunToEnd("/usr/bin/gio", {"launch", entry}, m_environment.Root(), &output), 0) << output << ReadWholeFile(entry);
    for (int i = 0; i < 250 && !std::filesystem::exists(started); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_EQ(ReadWholeFile(started), launcher + "|0") << ReadWholeFile(entry);
}

INSTANTIATE_TEST_SUITE_P(
    AwkwardPaths, DesktopEntryStart,
    ::testing::ValuesIn(std::vector<PathRow>{
        {"plain", "vornakel"},
        {"space", "My Games/vornakel"},
        {"quotes", "\"double\" 'single'"},
        {"dollar", "$HOME ${PATH}"},
        {"backtick", "`id`"},
        {"backslash", "a\\b\\\\c"},
        {"newline", "line\nbreak"},
        {"tab", "tab\there"},
        {"shell_operators", ";&|<>"},
        {"tilde", "~"},
        {"equals", "a=b"},
        {"chinese", "游戏"},
        {"percent", "50%"},
        {"field_code_lookalike", "%u %f %%"},
    }),
    [](const auto& info) { return std::string(info.param.name); });

// An entry is saved only where it can be valid: a control character without an escape in the
// program's path, or a desktop folder that does not exist, leaves nothing written or made.
TEST(SaveShellLink, RefusesControlCharactersAndAMissingDesktopFolder) {
    IsolatedEnvironment environment;
    const std::string desktop = environment.Root() + "/home/Desktop";
    platform::ShellLink link;
    link.name = L"Kaldrenmoor";
    for (const std::string& folder : {std::string("a\x01b"), std::string("esc\x1b[31m"), std::string("del\x7f")}) {
        std::filesystem::create_directories(desktop);
        link.target = platform::Utf8ToWide(environment.Root() + "/" + folder + "/vornakel_main");
        link.workingDirectory = platform::Utf8ToWide(environment.Root() + "/" + folder);
        EXPECT_FALSE(platform::SaveShellLink(link, platform::Utf8ToWide(desktop + "/Kaldrenmoor.desktop")));
        EXPECT_TRUE(std::filesystem::is_empty(desktop));
    }
    std::filesystem::remove(desktop);
    link.target = platform::Utf8ToWide(environment.Root() + "/games/vornakel_main");
    link.workingDirectory = platform::Utf8ToWide(environment.Root() + "/games");
    EXPECT_FALSE(platform::SaveShellLink(link, platform::Utf8ToWide(desktop + "/Kaldrenmoor.desktop")));
    EXPECT_FALSE(std::filesystem::exists(desktop));
}

// On a system whose code page is GB18030 the install folder 游戏 is named by other bytes than
// its UTF-8 spelling, which is all a desktop entry can hold: the entry still starts exactly
// the launcher, in its folder.
TEST(DesktopEntryText, AFolderNamedInGb18030IsReachedByItsOwnBytes) {
    if (!std::filesystem::exists("/usr/bin/gio")) GTEST_SKIP() << "GIO's launcher (gio, libglib2.0-bin) is not installed";
    IsolatedEnvironment environment;
    const std::string folderBytes = environment.Root() + "/games/\xD3\xCE\xCF\xB7";  // 游戏 in GB18030
    const std::string launcherBytes = folderBytes + "/vornakel_main";
    std::filesystem::create_directories(folderBytes);
    const std::string started = environment.Root() + "/started";
    WriteWholeFile(launcherBytes, "#!/bin/sh\nprintf '%s|%s|%s' \"$0\" \"$#\" \"$(pwd)\" > '" + started + "'\n");
    std::filesystem::permissions(launcherBytes, std::filesystem::perms::owner_all);

    platform::ShellLink link;
    link.name = L"Kaldrenmoor";
    link.target = platform::Utf8ToWide(environment.Root() + "/games/游戏/vornakel_main");
    link.workingDirectory = platform::Utf8ToWide(environment.Root() + "/games/游戏");
    const std::string entry = environment.Root() + "/home/Desktop/Kaldrenmoor.desktop";
    WriteWholeFile(entry, platform::DesktopEntryText(link, launcherBytes, folderBytes));
    EXPECT_EQ(RunToEnd("/usr/bin/desktop-file-validate", {entry}, environment.Root()), 0) << ReadWholeFile(entry);
    std::string output;
    EXPECT_EQ(RunToEnd("/usr/bin/gio", {"launch", entry}, environment.Root(), &output), 0) << output << ReadWholeFile(entry);
    for (int i = 0; i < 250 && !std::filesystem::exists(started); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_EQ(ReadWholeFile(started), launcherBytes + "|0|" + folderBytes) << ReadWholeFile(entry);
}

}  // namespace
