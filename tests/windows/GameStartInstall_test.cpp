// The game client's start through the shell, and the install registration on the real
// registry and desktop: what a Windows stand-in client receives, and what the shell reads
// back from the link.
#include "GameStart.h"
#include "InstallLayout.h"
#include "InstallRegistration.h"

#include "IsolatedEnvironment.h"

#include "Directories.h"
#include "Text.h"

#include <gtest/gtest.h>
#include <objbase.h>
#include <shlobj.h>
#include <wrl/client.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

namespace {

namespace fs = std::filesystem;

// What the stand-in client wrote: its command line, then its arguments.
std::vector<std::wstring> ClientReport(const fs::path& client) {
    const fs::path report = client.wstring() + L".argv";
    // StartGameClient can return before the client has written anything, so this polls every 20 ms
    // for up to 20 seconds.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!fs::exists(report) && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    // If the deadline passed without the file, the stream fails to open and no lines are read, so
    // the caller sees an empty report instead of waiting forever.
    std::ifstream in(report, std::ios::binary);
    std::vector<std::wstring> lines;
    // Each line is read as UTF-8 and widened, so arguments holding the CJK folder name compare as
    // wide strings.
    for (std::string line; std::getline(in, line);) lines.push_back(platform::Utf8ToWide(line));
    return lines;
}

// One row of the table below: a label for the trace, the options to start with, and an optional
// expected tail of the command line.
struct StartCase {
    const char* what;
    LaunchParameters params;
    // The parameters part of the client's command line, where it is the plain join.
    const wchar_t* parameters;
};

// The recorder's lines after the first are the arguments it decoded; they must equal
// GameClientArguments for the same options, so a quoting slip that splits, merges or alters an
// option shows as a mismatch.
TEST(WindowsGameStart, TheClientReceivesEachOptionWhole) {
    IsolatedEnvironment environment;
    LaunchParameters plain;
    plain.m_strSource = L"TW";
    plain.m_strToken = L"T";
    plain.m_strGameMgrId = L"1050";
    // These options carry the hard cases: an empty source, an embedded quote, a trailing backslash
    // before a closing quote, JSON with a space, and a path with spaces, parentheses, a CJK
    // character and a trailing backslash.
    LaunchParameters awkward;
    awkward.m_strSource = L"";
    awkward.m_strTokenLogin = L"a\"b";
    awkward.m_strToken = L"tok\\";
    awkward.m_strTwExt = L"{\"k\":\"v w\"}";
    awkward.m_strTypeMode = L"1";
    awkward.m_strInstGamePath = L"C:\\Program Files (x86)\\Vornakel \u4f1a\\";
    awkward.m_strCacheGamePath = L"D:\\cache";
    // Only the plain case fixes the exact command-line text; the awkward one is checked solely
    // through the decoded arguments, so its quoting may take any form that decodes correctly.
    const StartCase cases[] = {
        {"the usual options", plain, L"--source=TW --token=T --winid=1050"},
        {"quotes, spaces, trailing backslashes, CJK", awkward, nullptr},
    };
    // Numbers the folders "game dir 0", "game dir 1", so each case copies into a fresh folder and
    // copy_file, which throws on an existing target, never meets the earlier client.
    int n = 0;
    for (const StartCase& c : cases) {
        SCOPED_TRACE(c.what);
        // The client lives in a folder with a space in its name, as under Program Files.
        const fs::path folder = fs::path(environment.Root()) / ("game dir " + std::to_string(n++));
        fs::create_directories(folder);
        const fs::path client = folder / "vornakel.exe";
        fs::copy_file(fs::path(platform::GetModuleDir()) / "argv-recorder.exe", client);
        int errorCode = 0;
        // On failure the system's error code is printed with the assertion.
        ASSERT_TRUE(StartGameClient(client.wstring(), c.params, errorCode)) << errorCode;
        const std::vector<std::wstring> report = ClientReport(client);
        ASSERT_FALSE(report.empty()) << "the client did not report";
        const std::vector<std::wstring> expected = GameClientArguments(c.params);
        // report[0] is the raw command line, so the arguments begin one line later.
        EXPECT_EQ(std::vector<std::wstring>(report.begin() + 1, report.end()), expected);
        if (c.parameters != nullptr) {
            // For the plain case the command line must end in " --source=TW --token=T
            // --winid=1050", with the program path before it quoted however it needs.
            EXPECT_TRUE(report[0].ends_with(std::wstring(L" ") + c.parameters)) << report[0];
        }
    }
}

TEST(WindowsGameStart, AMissingClientFailsWithTheSystemsErrorCode) {
    IsolatedEnvironment environment;
    int errorCode = 0;
    LaunchParameters params;
    params.m_strToken = L"T";
    const fs::path missing = fs::path(environment.Root()) / "vornakel.exe";
    EXPECT_FALSE(StartGameClient(missing.wstring(), params, errorCode));
    // The test expects the system's own code for a missing file to come back unchanged in
    // errorCode.
    EXPECT_EQ(errorCode, ERROR_FILE_NOT_FOUND);
}

// Each test writes to the real current-user registry and desktop, so TearDown removes the
// uninstall key and the desktop link even after a failed assertion; COM is started per test for
// the shell link object.
class WindowsRegistration : public ::testing::Test {
protected:
    void SetUp() override { ::CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED); }
    void TearDown() override {
        platform::RegDeleteTreeW(HKEY_CURRENT_USER, UninstallKeyPath(L"vornakel").c_str());
        DeleteDesktopShortcut();
        ::CoUninitialize();
    }
};

struct LinkFields {
    std::wstring path, folder, iconFile;
    // -1 marks an index that was never read, distinct from the 0 the test expects.
    int iconIndex = -1;
};

// Loads a .lnk through the shell's link object; if creation, the interface query or Load fails,
// the default fields come back and the comparisons fail instead of crashing.
LinkFields ReadLink(const std::wstring& file) {
    using Microsoft::WRL::ComPtr;
    LinkFields fields;
    ComPtr<IShellLinkW> link;
    ComPtr<IPersistFile> persist;
    if (FAILED(::CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_PPV_ARGS(&link))) ||
        FAILED(link.As(&persist)) || FAILED(persist->Load(file.c_str(), STGM_READ))) {
        return fields;
    }
    // One buffer serves all three reads; each result is copied into a field before the next call
    // overwrites it.
    wchar_t text[MAX_PATH] = {};
    // SLGP_RAWPATH asks for the target as stored, without expanding environment variables.
    if (SUCCEEDED(link->GetPath(text, MAX_PATH, nullptr, SLGP_RAWPATH))) fields.path = text;
    if (SUCCEEDED(link->GetWorkingDirectory(text, MAX_PATH))) fields.folder = text;
    if (SUCCEEDED(link->GetIconLocation(text, MAX_PATH, &fields.iconIndex))) fields.iconFile = text;
    return fields;
}

TEST_F(WindowsRegistration, TheUninstallKeyAndTheDesktopLinkNameTheInstalledLauncher) {
    IsolatedEnvironment environment;
    // make_preferred turns the root's separators into backslashes so the strings built with "\\"
    // below match exactly.
    const std::wstring installDir = InstallDirectory(fs::path(environment.Root()).make_preferred().wstring(), L"vornakel");
    fs::create_directories(installDir);
    const std::wstring launcher = LauncherInInstallDirectory(installDir, L"vornakel");
    // A file now exists at the launcher path for the link to point at.
    std::ofstream(fs::path(launcher)) << "launcher";

    // A key from an earlier install, with a value the new one does not write.
    ASSERT_EQ(platform::RegReplaceTreeW(HKEY_CURRENT_USER, UninstallKeyPath(L"vornakel").c_str(),
                                        {{L"FileParam", REG_SZ, L"old bag", 0}}),
              ERROR_SUCCESS);
    EXPECT_EQ(GetBagFileParam(L"vornakel"), L"old bag");
    ASSERT_EQ(ReplaceUninstallKey(L"vornakel", installDir), ERROR_SUCCESS);
    // The old FileParam is gone, so the key was replaced as a whole rather than merged.
    EXPECT_EQ(GetBagFileParam(L"vornakel"), L"");
    EXPECT_EQ(ReadUninstallString(L"vornakel", L"DisplayIcon"), installDir + L"\\vornakel_main.exe");
    EXPECT_EQ(ReadUninstallString(L"vornakel", L"UninstallString"), installDir + L"\\VornakelGameLauncherUninst.exe");
    EXPECT_EQ(ReadUninstallString(L"vornakel", L"DisplayVersion"), L"3.8.0.1");
    // Read back, the install folder carries a trailing backslash that installDir lacks.
    EXPECT_EQ(GetGameInstallDir(L"vornakel"), installDir + L"\\");
    EXPECT_EQ(GameExePath(L"vornakel"), installDir + L"\\vornakel.exe");

    const std::wstring linkPath = DesktopShortcutPath();
    EXPECT_EQ(linkPath, platform::GetDesktopDir() + L"\\Kaldrenmoor.lnk");
    ASSERT_TRUE(CreateShortcut(linkPath, launcher, launcher));
    LinkFields fields = ReadLink(linkPath);
    EXPECT_EQ(fields.path, launcher);
    EXPECT_EQ(fields.folder, installDir);
    EXPECT_EQ(fields.iconFile, launcher);
    // Index 0 is the first icon in the launcher file.
    EXPECT_EQ(fields.iconIndex, 0);

    // A second registration replaces the link; nothing else is left on the desktop.
    const std::wstring moved = installDir + L"\\again\\vornakel_main.exe";
    fs::create_directories(fs::path(moved).parent_path());
    std::ofstream(fs::path(moved)) << "launcher";
    ASSERT_TRUE(CreateShortcut(linkPath, moved, moved));
    EXPECT_EQ(ReadLink(linkPath).path, moved);
    std::vector<fs::path> onDesktop;
    // The desktop listing must hold only the one link, so a second .lnk or a leftover file from
    // the replacement fails the check.
    for (const fs::directory_entry& entry : fs::directory_iterator(platform::GetDesktopDir())) onDesktop.push_back(entry.path());
    EXPECT_EQ(onDesktop, std::vector<fs::path>{fs::path(linkPath)});
    // TearDown calls this again on a link that is already gone.
    DeleteDesktopShortcut();
    EXPECT_FALSE(fs::exists(linkPath));
}

}  // namespace
