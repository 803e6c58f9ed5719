/*
 * Tests how the launcher starts and registers the game. GameClientArguments is checked for the
 * client's argument list built from LaunchParameters, and ReadOpenGameRequest for the token and
 * twext it takes from a request. Further tests cover decimal handle parsing, reading the install
 * directory from the uninstall entry's DisplayIcon, and InstallDirectory's joining. The
 * Registration fixture starts a window with CreateMainWindow and feeds it WM_LAUNCHER_UNPACKED.
 * That message rewrites the uninstall key and writes or removes the desktop entry. Other tests
 * check that the game client starts once however often it is asked for, and that a failing disk
 * leaves the old key and desktop entry untouched.
 */
#include "GameStart.h"

#include "CustomMessages.h"
#include "GameLoaderWnd.h"
#include "InstallRegistration.h"
#include "MainWindowStart.h"
#include "Logger.h"

#include "IsolatedEnvironment.h"

#include "Registry.h"
#include "WindowCore.h"
#include "Text.h"

#include <gtest/gtest.h>

#include <csignal>
#include <sys/resource.h>

#include <filesystem>
#include <thread>
#include <chrono>
#include <sys/stat.h>

namespace {

using Arguments = std::vector<std::wstring>;

// One case: a label, the parameters, and the exact argument vector expected back.
struct CommandLineRow {
    const char* name;
    LaunchParameters params;
    Arguments expected;
};

void PrintTo(const CommandLineRow& row, std::ostream* out) { *out << row.name; }

// Builds parameters from member-pointer and value pairs on top of a fixed m_strWinId, so every row
// also shows that --winid carries m_strGameMgrId.
LaunchParameters Params(std::initializer_list<std::pair<std::wstring LaunchParameters::*, std::wstring>> values) {
    LaunchParameters params;
    params.m_strWinId = L"1050";  // the launcher's own platform window never reaches the game
    for (const auto& [member, value] : values) params.*member = value;
    return params;
}

class GameClientCommandLine : public ::testing::TestWithParam<CommandLineRow> {};

TEST_P(GameClientCommandLine, HasItsItemsInOrderEachWhole) { EXPECT_EQ(GameClientArguments(GetParam().params), GetParam().expected); }

// --source= always comes first, even when empty, and any other empty member adds no item. The
// order is source, tokenLogin, token, twext, winid, typeMode, instGamePath, cacheGamePath. "0012"
// is kept as written, and a value with spaces stays one item.
INSTANTIATE_TEST_SUITE_P(
    Rows, GameClientCommandLine,
    ::testing::ValuesIn(std::vector<CommandLineRow>{
        {"source_and_token_and_manager", Params({{&LaunchParameters::m_strSource, L"TW"}, {&LaunchParameters::m_strToken, L"T"},
                                                 {&LaunchParameters::m_strGameMgrId, L"1050"}}),
         {L"--source=TW", L"--token=T", L"--winid=1050"}},
        {"empty_source_still_comes_first", Params({{&LaunchParameters::m_strToken, L"T"}}), {L"--source=", L"--token=T"}},
        {"manager_as_written", Params({{&LaunchParameters::m_strToken, L"T"}, {&LaunchParameters::m_strGameMgrId, L"0012"}}),
         {L"--source=", L"--token=T", L"--winid=0012"}},
        {"every_item", Params({{&LaunchParameters::m_strSource, L"TW"}, {&LaunchParameters::m_strTokenLogin, L"1"},
                               {&LaunchParameters::m_strToken, L"T"}, {&LaunchParameters::m_strTwExt, L"e"},
                               {&LaunchParameters::m_strGameMgrId, L"7"}, {&LaunchParameters::m_strTypeMode, L"1"},
                               {&LaunchParameters::m_strInstGamePath, L"/opt/My Games"},
                               {&LaunchParameters::m_strCacheGamePath, L"/var/cache/游戏"}}),
         {L"--source=TW", L"--tokenLogin=1", L"--token=T", L"--twext=e", L"--winid=7", L"--typeMode=1",
          L"--instGamePath=/opt/My Games", L"--cacheGamePath=/var/cache/游戏"}},
        {"a_value_with_spaces_adds_no_option",
         Params({{&LaunchParameters::m_strToken, L"T --token=evil"}, {&LaunchParameters::m_strTwExt, L"a b"}}),
         {L"--source=", L"--token=T --token=evil", L"--twext=a b"}},
    }),
    [](const auto& info) { return std::string(info.param.name); });

TEST(GameStart, TheOpenGameRequestHandsOverTokenAndTwext) {
    struct Row {
        const char* text;
        bool read;
        std::wstring token;
        std::wstring twext;
    };
    // String members "token" and "twext" of an object overwrite the old values, and missing or
    // non-string members keep them. Any JSON root counts as read, while empty or non-JSON text
    // returns false and changes nothing.
    for (const Row& row : {Row{R"({"funcation_name":"open_game","token":"新","twext":"x"})", true, L"新", L"x"},
                           Row{R"({"token":"t2"})", true, L"t2", L"old-ext"}, Row{R"({"token":5,"twext":null})", true, L"old", L"old-ext"},
                           Row{"[1,2]", true, L"old", L"old-ext"}, Row{"5", true, L"old", L"old-ext"},
                           Row{"", false, L"old", L"old-ext"}, Row{"not json", false, L"old", L"old-ext"}}) {
        LaunchParameters params;
        params.m_strToken = L"old";
        params.m_strTwExt = L"old-ext";
        EXPECT_EQ(ReadOpenGameRequest(row.text, params), row.read) << row.text;
        EXPECT_EQ(params.m_strToken, row.token) << row.text;
        EXPECT_EQ(params.m_strTwExt, row.twext) << row.text;
    }
}

// "0012" is read as decimal 12, so leading zeros do not make it octal.
TEST(GameStart, TheGameManagerHandleIsTheDecimalText) { EXPECT_EQ(platform::HandleFromText(L"0012"), platform::HandleFromNumber(12)); }

// The uninstall entry's DisplayIcon names the launcher; its folder holds the game.
TEST(GameStart, TheInstallDirectoryComesFromTheUninstallEntry) {
    IsolatedEnvironment environment;
    // The directory is DisplayIcon up to and including its last separator, with backslashes turned
    // into forward slashes. Text without a separator comes back whole. A value of 259 characters
    // still gives "/", while 260 gives "".
    const std::pair<std::wstring, std::wstring> rows[] = {
        {L"/games/vornakel/vornakel_main", L"/games/vornakel/"},
        {L"D:\\Games\\vornakel\\vornakel_main.exe", L"D:/Games/vornakel/"},
        {L"D:/Games/vornakel/vornakel_main.exe", L"D:/Games/vornakel/"},
        {L"vornakel_main.exe", L"vornakel_main.exe"},
        {L"/" + std::wstring(258, L'x'), L"/"},      // 259 characters and the terminator fit
        {L"/" + std::wstring(259, L'x'), L""},       // one more does not
    };
    for (const auto& [displayIcon, expected] : rows) {
        platform::HKEY key = nullptr;
        // Each row creates or opens the key again and overwrites DisplayIcon, so no row depends on
        // cleanup from the one before.
        ASSERT_EQ(platform::RegCreateKeyExW(HKEY_CURRENT_USER, UninstallKeyPath(L"vornakel").c_str(),
                                            KEY_ALL_ACCESS, &key),
                  ERROR_SUCCESS);
        const std::vector<platform::BYTE> bytes = platform::RegStringBytes(displayIcon);
        platform::RegSetValueExW(key, L"DisplayIcon", REG_SZ, bytes.data(), static_cast<platform::DWORD>(bytes.size()));
        platform::RegCloseKey(key);
        EXPECT_EQ(GetGameInstallDir(L"vornakel"), expected) << platform::WideToUtf8(displayIcon);
    }
    platform::RegDeleteTreeW(HKEY_CURRENT_USER, UninstallKeyPath(L"vornakel").c_str());
    // With the key deleted, the lookup gives an empty directory rather than failing.
    EXPECT_EQ(GetGameInstallDir(L"vornakel"), L"");
}

TEST(InstallRegistration, TheInstallDirectoryIsJoinedAsItIs) {
    // The two parts are joined with a single "/" and no normalising, so a trailing slash doubles.
    // An empty base falls back to "/opt".
    EXPECT_EQ(InstallDirectory(L"/games", L"vornakel"), L"/games/vornakel");
    EXPECT_EQ(InstallDirectory(L"/games/", L"vornakel"), L"/games//vornakel");
    EXPECT_EQ(InstallDirectory(L"", L"vornakel"), L"/opt/vornakel");
}

// The window registers the unpacked game: the uninstall entry written anew, and the link on
// the desktop unless the platform started the launcher.
class Registration : public ::testing::Test {
protected:
    // Runs the unpacked handler of a window started with the command.
    void Unpack(const std::wstring& cmdJson) {
        // The unpacked message is sent synchronously, so its handler has run before the window is
        // destroyed and the loop lets the window's end finish.
        GameLoaderWnd* window = CreateMainWindow(cmdJson);
        ASSERT_NE(window, nullptr);
        const platform::HWND hwnd = window->GetHWND();
        platform::SendMessageW(hwnd, WM_LAUNCHER_UNPACKED, 0, 0);
        platform::DestroyWindow(hwnd);
        RunMessageLoop();
    }
    // Lists the values in stored order, or nothing if the key is missing.
    std::vector<platform::RegistryValue> Values() {
        platform::HKEY key = nullptr;
        std::vector<platform::RegistryValue> values;
        if (platform::RegOpenKeyExW(HKEY_CURRENT_USER, UninstallKeyPath(L"vornakel").c_str(), 0, KEY_READ,
                                    &key) == ERROR_SUCCESS) {
            platform::RegListValues(key, values);
            platform::RegCloseKey(key);
        }
        return values;
    }
    platform::DWORD ByteCount(const wchar_t* name) {
        platform::HKEY key = nullptr;
        platform::RegOpenKeyExW(HKEY_CURRENT_USER, UninstallKeyPath(L"vornakel").c_str(), 0, KEY_READ, &key);
        platform::DWORD size = 0;
        // A size query with no buffer gives the stored byte count.
        platform::RegQueryValueExW(key, name, nullptr, nullptr, &size);
        platform::RegCloseKey(key);
        return size;
    }
    std::string Link() const { return m_environment.Root() + "/home/Desktop/Kaldrenmoor.desktop"; }
    IsolatedEnvironment m_environment;
};

TEST_F(Registration, WritesTheFiveValuesInOrderAndTheDesktopEntry) {
    platform::HKEY key = nullptr;
    // A FileParam value written beforehand shows that the unpack rewrites the whole key rather
    // than adding to it.
    platform::RegCreateKeyExW(HKEY_CURRENT_USER, UninstallKeyPath(L"vornakel").c_str(), KEY_ALL_ACCESS, &key);
    const std::vector<platform::BYTE> old = platform::RegStringBytes(L"bag-42");
    platform::RegSetValueExW(key, L"FileParam", REG_SZ, old.data(), static_cast<platform::DWORD>(old.size()));
    platform::RegCloseKey(key);
    EXPECT_EQ(GetBagFileParam(L"vornakel"), L"bag-42");

    const std::string install = m_environment.Root() + "/My Games";
    for (int time = 0; time < 2; ++time) {  // twice gives the same state
        Unpack(L"{\"source\":\"QQ\",\"instGamePath\":\"" + platform::Utf8ToWide(install) + L"\"}");
        const std::vector<platform::RegistryValue> values = Values();
        ASSERT_EQ(values.size(), 5u);
        const std::wstring directory = platform::Utf8ToWide(install) + L"/vornakel";
        const std::pair<std::wstring, std::wstring> expected[] = {
            {L"DisplayVersion", L"3.8.0.1"},
            {L"DisplayIcon", directory + L"/vornakel_main"},
            {L"DisplayName", L"Kaldrenmoor"},
            {L"Publisher", L""},
            {L"UninstallString", directory + L"/VornakelGameLauncherUninst"},
        };
        for (std::size_t i = 0; i < values.size(); ++i) {
            EXPECT_EQ(values[i].name, expected[i].first);
            EXPECT_EQ(values[i].type, REG_SZ);
            EXPECT_EQ(values[i].text, expected[i].second);
        }
        EXPECT_EQ(ByteCount(L"DisplayVersion"), 16u);
        EXPECT_EQ(ByteCount(L"Publisher"), 2u);
        EXPECT_EQ(GetBagFileParam(L"vornakel"), L"");  // the whole key was written anew
        // Reading DisplayIcon back gives the install directory with its trailing slash, matching
        // the earlier lookup test.
        EXPECT_EQ(GetGameInstallDir(L"vornakel"), directory + L"/");

        const std::string link = ReadWholeFile(Link());
        // Exec is quoted because the install path holds a space ("My Games"), while Path is not.
        EXPECT_EQ(link, "[Desktop Entry]\nType=Application\nName=Kaldrenmoor\nExec=\"" + install +
                            "/vornakel/vornakel_main\"\nPath=" + install + "/vornakel\nIcon=vornakel_main\nStartupWMClass=vornakel_main\n");
        struct stat info {};
        ASSERT_EQ(stat(Link().c_str(), &info), 0);
        // The entry must be executable for its owner and must pass desktop-file-validate. The icon
        // it names must also exist under the data home.
        EXPECT_NE(info.st_mode & S_IXUSR, 0u);
        EXPECT_EQ(std::system(("desktop-file-validate '" + Link() + "'").c_str()), 0);
        EXPECT_TRUE(std::filesystem::exists(m_environment.DataHome() + "/icons/hicolor/128x128/apps/vornakel_main.png"));
    }
}

// A source of "TW" deletes an existing desktop entry but still writes all five values. "tw" in
// lower case counts as another source, so the comparison is case-sensitive.
TEST_F(Registration, ThePlatformsOwnStartLeavesNoDesktopEntry) {
    std::filesystem::create_directories(m_environment.Root() + "/home/Desktop");
    WriteWholeFile(Link(), "[Desktop Entry]\nType=Application\nName=old\nExec=old\n");
    ASSERT_TRUE(std::filesystem::exists(Link()));
    Unpack(L"{\"source\":\"TW\",\"instGamePath\":\"/games\"}");
    EXPECT_FALSE(std::filesystem::exists(Link()));
    EXPECT_EQ(Values().size(), 5u);
    Unpack(L"{\"source\":\"tw\",\"instGamePath\":\"/games\"}");
    EXPECT_TRUE(std::filesystem::exists(Link()));
}

// What the launcher's log holds now, every day file of it.
std::string LauncherLog() {
    std::string text;
    for (const auto& file : std::filesystem::directory_iterator(LogDir)) text += ReadWholeFile(file.path().string());
    return text;
}

// The search resumes one character after each match, so overlapping matches are counted too.
std::size_t Occurrences(const std::string& text, const std::string& part) {
    std::size_t found = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++found;
    return found;
}

// Unpack notices and the page's start button, several in one go: the first starts the game
// and the window closes; the others start nothing and say so.
TEST_F(Registration, TheGameStartsOnceHoweverOftenItIsAskedFor) {
    const std::string install = m_environment.Root() + "/games";
    std::filesystem::create_directories(install + "/vornakel");
    const std::string starts = m_environment.Root() + "/starts";
    // Each run of this script appends one line to the starts file, so the number of lines is the
    // number of starts.
    WriteWholeFile(install + "/vornakel/vornakel", "#!/bin/sh\necho started >> '" + starts + "'\n");
    std::filesystem::permissions(install + "/vornakel/vornakel", std::filesystem::perms::owner_all);
    // The log persists across tests, so only the growth after this point is counted.
    const std::size_t ignoredBefore = Occurrences(LauncherLog(), "ignored: the game client has been started already");

    GameLoaderWnd* window =
        CreateMainWindow(L"{\"source\":\"QQ\",\"token\":\"t\",\"instGamePath\":\"" + platform::Utf8ToWide(install) + L"\"}");
    ASSERT_NE(window, nullptr);
    const platform::HWND hwnd = window->GetHWND();
    const auto openGame = [&] {
        // The request travels as a heap string in wParam, with a function that deletes it handed
        // to PostOwnedMessageW.
        platform::PostOwnedMessageW(hwnd, WM_LAUNCHER_OPEN_GAME,
                                    reinterpret_cast<platform::WPARAM>(new std::string("{\"token\":\"again\"}")),
                                    [](platform::WPARAM text) { delete reinterpret_cast<std::string*>(text); });
    };
    // Four requests are queued before the loop runs. The first starts the client and the window
    // closes, yet each of the other three is still handled and logged as ignored.
    platform::PostMessageW(hwnd, WM_LAUNCHER_UNPACKED, 0, 0);
    openGame();
    platform::PostMessageW(hwnd, WM_LAUNCHER_UNPACKED, 0, 0);
    openGame();
    RunMessageLoop();

    EXPECT_FALSE(platform::IsWindow(hwnd));
    // Waits up to 100 rounds of 20 ms, 2 seconds, for the script to write, then 200 ms more for
    // any second start.
    for (int i = 0; i < 100 && !std::filesystem::exists(starts); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(20));
    std::this_thread::sleep_for(std::chrono::milliseconds(200));  // a second start would have come by now
    EXPECT_EQ(ReadWholeFile(starts), "started\n");
    EXPECT_EQ(Occurrences(LauncherLog(), "ignored: the game client has been started already") - ignoredBefore, 3u);
}

// Nothing can be written while it lasts: a full disk, played by a file-size limit of one
// byte (its signal ignored, so writes fail as they do on a full disk).
class FullDisk {
public:
    // Ignoring SIGXFSZ makes writes past the limit fail with an error instead of ending the
    // process. Only the soft limit drops to 1 byte, so the destructor can raise it again.
    FullDisk() {
        m_previousHandler = std::signal(SIGXFSZ, SIG_IGN);
        getrlimit(RLIMIT_FSIZE, &m_previous);
        rlimit full = m_previous;
        full.rlim_cur = 1;
        setrlimit(RLIMIT_FSIZE, &full);
    }
    // Restores the size limit before the signal handler, so no write can hit the limit while the
    // signal is back in force.
    ~FullDisk() {
        setrlimit(RLIMIT_FSIZE, &m_previous);
        std::signal(SIGXFSZ, m_previousHandler);
    }

private:
    rlimit m_previous{};
    void (*m_previousHandler)(int) = nullptr;
};

TEST_F(Registration, OnAFullDiskTheOldKeyAndTheOldDesktopEntryStay) {
    platform::HKEY key = nullptr;
    platform::RegCreateKeyExW(HKEY_CURRENT_USER, UninstallKeyPath(L"vornakel").c_str(), KEY_ALL_ACCESS, &key);
    // The old key holds DisplayIcon and FileParam, which come back in that order below.
    for (const auto& [name, text] : {std::pair{L"DisplayIcon", L"/old/游戏/vornakel_main"}, std::pair{L"FileParam", L"bag-42"}}) {
        const std::vector<platform::BYTE> bytes = platform::RegStringBytes(text);
        platform::RegSetValueExW(key, name, REG_SZ, bytes.data(), static_cast<platform::DWORD>(bytes.size()));
    }
    platform::RegCloseKey(key);
    std::filesystem::create_directories(m_environment.Root() + "/home/Desktop");
    const std::string oldLink = "[Desktop Entry]\nType=Application\nName=Kaldrenmoor\nExec=/old/vornakel_main\n";
    WriteWholeFile(Link(), oldLink);

    GameLoaderWnd* window = CreateMainWindow(L"{\"source\":\"QQ\",\"instGamePath\":\"/games\"}");
    ASSERT_NE(window, nullptr);
    const platform::HWND hwnd = window->GetHWND();
    {
        // The limit covers only the unpacked handler; destroying the window and the loop, with
        // their own writes, run after it is lifted.
        FullDisk full;
        platform::SendMessageW(hwnd, WM_LAUNCHER_UNPACKED, 0, 0);
    }
    platform::DestroyWindow(hwnd);
    RunMessageLoop();

    const std::vector<platform::RegistryValue> values = Values();
    ASSERT_EQ(values.size(), 2u);
    EXPECT_EQ(values[0].text, L"/old/游戏/vornakel_main");
    EXPECT_EQ(values[1].text, L"bag-42");
    EXPECT_EQ(ReadWholeFile(Link()), oldLink);
    // And with room again, the registration goes through.
    Unpack(L"{\"source\":\"QQ\",\"instGamePath\":\"/games\"}");
    EXPECT_EQ(Values().size(), 5u);
    EXPECT_NE(ReadWholeFile(Link()), oldLink);
}

}  // namespace
