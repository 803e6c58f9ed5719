// libpagehost.so inside a game client's process, as tools/pagehost-host loads it: what the
// library leaves of its host's state, and how the host ends a modeless dialog.
#include "ChildProcess.h"
#include "HttpTestServer.h"
#include "IsolatedEnvironment.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

namespace {

const std::string kBin = VK_BIN_DIR;
constexpr int kPort = 18573;
const std::string kPage = "http://127.0.0.1:18573/pay.html";

class DialogHost : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_NE(std::getenv("DISPLAY"), nullptr) << "run under xvfb-run";
        ASSERT_TRUE(m_server.IsListening());
    }
    // Runs the host to its end with the arguments; its standard output.
    std::string Host(const std::vector<std::string>& arguments, std::string* errors = nullptr) {
        ChildProcess host(kBin + "/pagehost-host", arguments, m_environment.Root(), true);
        EXPECT_EQ(host.Wait(60000), 0) << host.Stderr();
        if (errors != nullptr) *errors = host.Stderr();
        return host.Stdout();
    }

    IsolatedEnvironment m_environment;
    HttpTestServer m_server{kPort, 200, "<html><body>支付</body></html>"};
};

// A host that never called setlocale runs in the C locale with SIGPIPE at its default; the
// toolkit the dialog starts would take the environment's locale (here German in Latin-1: a
// decimal comma, and UTF-8 bytes read as Latin-1 by a later ChangeRegedit) and ignore SIGPIPE.
TEST_F(DialogHost, TheDialogLeavesTheHostsLocaleAndSignalsAsTheyWere) {
    const std::string locales = m_environment.Root() + "/locales";
    std::filesystem::create_directories(locales);
    ASSERT_EQ(std::system(("localedef -i de_DE -f ISO-8859-1 " + locales + "/de_DE.ISO-8859-1 2>/dev/null").c_str()), 0);
    // The emulation value is written only where a browser is recorded.
    ASSERT_EQ(RunToEnd(kBin + "/reg", {"add", "HKLM\\SOFTWARE\\Microsoft\\Internet Explorer", "/v", "svcVersion", "/d", "11.0.1", "/f"},
                       m_environment.Root()),
              0);
    ASSERT_EQ(RunToEnd(kBin + "/reg",
                       {"add", "HKCU\\SOFTWARE\\Microsoft\\Internet Explorer\\MAIN\\FeatureControl\\FEATURE_BROWSER_EMULATION", "/f"},
                       m_environment.Root()),
              0);
    setenv("LOCPATH", locales.c_str(), 1);
    setenv("LC_ALL", "de_DE.ISO-8859-1", 1);
    const std::string output = Host({"--c-locale", "--host-state", "--dialog=400,300," + kPage, "--host-state",
                                     "--emulation=after-caf\xC3\xA9.exe", "--quit-after=3000"});
    unsetenv("LOCPATH");
    unsetenv("LC_ALL");
    // Before the call, right after it, and once the dialog has been served for a while.
    std::vector<std::string> states;
    for (std::size_t at = output.find("locale="); at != std::string::npos; at = output.find("locale=", at + 1)) {
        states.push_back(output.substr(at, output.find('\n', at) - at));
    }
    EXPECT_EQ(states, std::vector<std::string>(3, "locale=C number=1.5 sigpipe=default")) << output;
    EXPECT_NE(output.find("CreateDlg="), std::string::npos);
    EXPECT_EQ(output.find("CreateDlg=0\n"), std::string::npos) << output;
    const std::string hive = ReadWholeFile(m_environment.Root() + "/config/tidewell/HKEY_CURRENT_USER.reg");
    EXPECT_NE(hive.find("\"after-café.exe\"=dword:"), std::string::npos) << hive;
}

// The host destroys a modeless dialog by its handle while the page is up: the window goes,
// the host's loop has nothing of the dialog left to serve, and the host ends normally.
TEST_F(DialogHost, AHostDestroysAModelessDialogByItsHandle) {
    const std::string output = Host({"--dialog=400,300," + kPage, "--destroy-after=1500", "--quit-after=20000"});
    EXPECT_NE(output.find("destroyed=1\n"), std::string::npos) << output;
    const std::string handle = output.substr(output.find("CreateDlg=") + 10, output.find('\n') - output.find("CreateDlg=") - 10);
    ASSERT_GT(std::atoi(handle.c_str()), 0) << output;
    // The dialog's window record went with it, so no other program finds it.
    EXPECT_FALSE(std::filesystem::exists(m_environment.RuntimeDir() + "/tidewell/windows/" + handle));
}

// Sizes beyond what a desktop window can have are brought into range before the toolkit sees
// them: the host's error output stays empty, and the dialog still shows.
TEST_F(DialogHost, SizesOutOfRangeReachTheToolkitClampedAndSilently) {
    for (const std::string size : {"-5,-7", "2147483647,2147483647", "0,0", "99999,40000"}) {
        std::string errors;
        const std::string output = Host({"--dialog=" + size + "," + kPage, "--destroy-after=1000", "--quit-after=10000"}, &errors);
        EXPECT_NE(output.find("destroyed=1"), std::string::npos) << size << ": " << output;
        EXPECT_EQ(errors.find("CRITICAL"), std::string::npos) << size << ": " << errors;
        EXPECT_EQ(errors.find("WARNING"), std::string::npos) << size << ": " << errors;
    }
}

}  // namespace
