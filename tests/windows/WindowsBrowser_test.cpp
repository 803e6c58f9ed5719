// The system's web browser control under Wine, driven by a Windows program of the build
// (browser-host.exe): created in a window of the window core, it requests the address it is
// given from the site byte for byte, and reports a site it cannot reach as a navigation error.
// What needs a rendered page (a completed document, the page's bridge calls) needs an HTML
// engine, which no Debian package gives Wine: those tests skip, saying so, where none is.
#include "WineSession.h"

#include "HttpTestServer.h"
#include "IsolatedEnvironment.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <regex>

namespace {

// Free of the other tests' fixed ports.
constexpr int kSitePort = 15497;
constexpr int kClosedPort = 15498;
// What the control reports where it has no HTML engine to show a document with.
constexpr char kNoHtmlEngine[] = "-2147221164";  // REGDB_E_CLASSNOTREG

class WindowsBrowser : public ::testing::Test {
protected:
    void SetUp() override {
        if (!WineSession::Available()) GTEST_SKIP() << WineSession::WhyUnavailable();
    }
    std::string Browse(const std::string& address) { return m_wine.Run("browser-host.exe", {address, "20"}); }
    IsolatedEnvironment m_environment;
    WineSession m_wine;
};

TEST_F(WindowsBrowser, TheStartAddressIsRequestedByteForByte) {
    HttpTestServer site(kSitePort, 200, "<html><body>start</body></html>");
    ASSERT_TRUE(site.IsListening());
    const std::string address = "http://127.0.0.1:" + std::to_string(kSitePort) + "/launcher/start?source=TW&token=a%2Bb&x=%E4%BC%9A";
    const std::string output = Browse(address);
    EXPECT_NE(output.find("created=1\n"), std::string::npos) << output;
    EXPECT_NE(output.find("before-navigate " + address + "\n"), std::string::npos) << output;
    const std::vector<HttpTestServer::Request> requests = site.Requests();
    ASSERT_EQ(requests.size(), 1u) << output;
    EXPECT_TRUE(requests[0].head.starts_with("GET /launcher/start?source=TW&token=a%2Bb&x=%E4%BC%9A HTTP/1.1\r\n"))
        << requests[0].head;
    EXPECT_NE(requests[0].head.find("\r\nHost: 127.0.0.1:" + std::to_string(kSitePort) + "\r\n"), std::string::npos)
        << requests[0].head;
}

TEST_F(WindowsBrowser, AnUnreachableSiteIsANavigationErrorOfTheNetwork) {
    const std::string address = "http://127.0.0.1:" + std::to_string(kClosedPort) + "/start";
    const std::string output = Browse(address);
    std::smatch match;
    ASSERT_TRUE(std::regex_search(output, match, std::regex("navigate-error " + address + " (-?\\d+)\n"))) << output;
    // One of the INET_E_ statuses (0x800C00xx).
    const auto status = static_cast<std::uint32_t>(std::stoll(match[1]));
    EXPECT_EQ(status & 0xFFFFFF00u, 0x800C0000u) << std::hex << status;
}

// Needs a rendered page: the document completes and its script's call of window.external
// arrives from the top document with the page's origin and its text.
TEST_F(WindowsBrowser, APagesBridgeCallArrivesFromItsTopDocument) {
    HttpTestServer site(kSitePort, 200, "<html><body><script>window.external.g_callCppFunc('hello');</script></body></html>");
    ASSERT_TRUE(site.IsListening());
    const std::string origin = "http://127.0.0.1:" + std::to_string(kSitePort);
    const std::string output = Browse(origin + "/page");
    if (output.find(std::string(" ") + kNoHtmlEngine + "\n") != std::string::npos) {
        GTEST_SKIP() << "needs a rendered page: this Wine has no HTML engine (the control reports REGDB_E_CLASSNOTREG)";
    }
    EXPECT_NE(output.find("document-complete " + origin + "/page\n"), std::string::npos) << output;
    EXPECT_NE(output.find("script-call top=1 origin=" + origin + " count=1 text=hello\n"), std::string::npos) << output;
}

}  // namespace
