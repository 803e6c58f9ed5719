// The Windows DLLs as a Windows game client meets them under 32-bit Wine: their exports and
// version resources, and the SDK's bytes on both channels beside the Linux library's.
#include "WineSession.h"

#include "ChildProcess.h"
#include "HttpTestServer.h"
#include "IsolatedEnvironment.h"

#include "NamedPipe.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <memory>

namespace {

const std::string kBin = VK_BIN_DIR;

// The names a DLL exports, with their ordinals, as objdump lists them.
std::string ExportTable(const std::string& dll) {
    return ShellOutput("i686-w64-mingw32-objdump -p '" + dll + "' | sed -n '/^\\[Ordinal\\/Name Pointer\\] Table/,/^$/p'");
}

class WindowsLibraries : public ::testing::Test {
protected:
    void SetUp() override {
        if (!WineSession::Available()) GTEST_SKIP() << WineSession::WhyUnavailable();
    }
    std::string Encode(const std::string& text) {
        std::string output;
        EXPECT_EQ(RunToEnd(kBin + "/cloudsdk-codec", {"encode", text}, m_environment.Root(), &output), 0);
        return output.substr(0, output.find('\n'));
    }
    std::string LinuxHost(const std::vector<std::string>& arguments) {
        std::string output;
        EXPECT_EQ(RunToEnd(kBin + "/cloudsdk-host", arguments, m_environment.Root(), &output, 60000), 0);
        return output;
    }

    IsolatedEnvironment m_environment;
    WineSession m_wine;
};

TEST_F(WindowsLibraries, TheSdkExportsItsTwoFunctionsByNameUndecoratedWithItsVersion) {
    const std::string dll = WineSession::WindowsBin() + "/QuorraGameCloudSdk.dll";
    // cdecl names carry no decoration (stdcall would end in @8 and @4).
    EXPECT_EQ(ExportTable(dll), "[Ordinal/Name Pointer] Table\n\t[   0] GetTokenBuff\n\t[   1] GoPayUrl\n\n");
    EXPECT_EQ(m_wine.Run("pe-version.exe", {dll}), "FileVersion=1.0.0.1009 ProductVersion=1.0.0.1009 Strings=1.0.0.1009\n");
}

TEST_F(WindowsLibraries, TheSdkReadsTheTokenFromTheHostsOwnCommandLine) {
    const std::string token = Encode("会话-token-42");
    EXPECT_EQ(m_wine.Run("cloudsdk-host.exe", {"--token=" + token}), "GetTokenBuff=1 token=会话-token-42\n");
    EXPECT_EQ(m_wine.Run("cloudsdk-host.exe", {"--bufsize=15", "--token=" + token}), "GetTokenBuff=0 token=\n");
    EXPECT_EQ(m_wine.Run("cloudsdk-host.exe", {"--token=not-a-token"}), "GetTokenBuff=0 token=\n");
}

TEST_F(WindowsLibraries, ThePipeCarriesTheLinuxLibrarysBytes) {
    // Addresses in ASCII: a host's text is in its code page, which is not UTF-8 on Windows.
    const std::vector<std::string> payments = {"--userID=", "--pay=https://pay.example/1?a=b&c=%E4%BC%9A", "--pay=abc"};
    // The Linux library, at the Linux stand-in of the platform's pipe.
    platform::NamedPipeServer linuxPipe = platform::NamedPipeServer::Listen("VelmarGamePlatformPipeS2C");
    ASSERT_TRUE(linuxPipe.IsValid());
    EXPECT_EQ(LinuxHost(payments), "GetTokenBuff=0 token=\nGoPayUrl=1\nGoPayUrl=1\n");
    const std::string first = linuxPipe.NextMessage(2000).value_or("<none>");
    const std::string second = linuxPipe.NextMessage(2000).value_or("<none>");
    EXPECT_EQ(first, Encode("https://pay.example/1?a=b&c=%E4%BC%9A"));
    EXPECT_EQ(second, Encode("abc"));

    // The DLL, at the Windows stand-in serving \\.\Pipe\VelmarGamePlatformPipeS2C in the same
    // Wine session.
    const auto platformEnd = m_wine.Start("cloud-platform-sim.exe", {"pipe", "--count", "2"}, m_environment.Root());
    ASSERT_TRUE(platformEnd->WaitForOutput("listening", 60000)) << platformEnd->Stderr();
    EXPECT_EQ(m_wine.Run("cloudsdk-host.exe", payments), "GetTokenBuff=0 token=\nGoPayUrl=1\nGoPayUrl=1\n");
    ASSERT_EQ(platformEnd->Wait(30000), 0) << platformEnd->Stderr();
    EXPECT_EQ(WineSession::LinuxLines(platformEnd->Stdout()), "listening\nmessage=" + first + " decoded=https://pay.example/1?a=b&c=%E4%BC%9A\nmessage=" +
                                        second + " decoded=abc\n");
}

TEST_F(WindowsLibraries, WithoutAPipeServerThePaymentFails) {
    EXPECT_EQ(m_wine.Run("cloudsdk-host.exe", {"--pay=https://pay.example/1"}), "GetTokenBuff=0 token=\nGoPayUrl=0\n");
}

// The request line, the headers a gateway reads, and the body.
struct GatewayRequest {
    std::string requestLine, contentType, contentLength, userAgent, body;
    bool operator==(const GatewayRequest&) const = default;
};

std::string Header(const std::string& head, const std::string& name) {
    std::string lower = head;
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
    const std::size_t at = lower.find("\r\n" + name + ":");
    if (at == std::string::npos) return "<none>";
    const std::size_t start = head.find_first_not_of(' ', at + name.size() + 3);
    return head.substr(start, head.find("\r\n", start) - start);
}

GatewayRequest OnlyRequest(HttpTestServer& gateway) {
    const auto requests = gateway.Requests();
    if (requests.size() != 1) return {"<" + std::to_string(requests.size()) + " requests>"};
    const HttpTestServer::Request& request = requests[0];
    return {request.head.substr(0, request.head.find("\r\n")), Header(request.head, "content-type"),
            Header(request.head, "content-length"), Header(request.head, "user-agent"), request.body};
}

TEST_F(WindowsLibraries, TheGatewayGetsTheLinuxLibrarysRequest) {
    const std::vector<std::string> arguments = {"--userID=player-7", "--pay=https://pay.example/2"};
    GatewayRequest fromLinux, fromWindows;
    {
        HttpTestServer gateway(15002, 200, "{\"retCode\":0}");
        ASSERT_TRUE(gateway.IsListening());
        EXPECT_EQ(LinuxHost(arguments), "GetTokenBuff=0 token=\nGoPayUrl=1\n");
        fromLinux = OnlyRequest(gateway);
    }
    {
        HttpTestServer gateway(15002, 200, "{\"retCode\":0}");
        ASSERT_TRUE(gateway.IsListening());
        EXPECT_EQ(m_wine.Run("cloudsdk-host.exe", arguments), "GetTokenBuff=0 token=\nGoPayUrl=1\n");
        fromWindows = OnlyRequest(gateway);
    }
    EXPECT_EQ(fromLinux.requestLine, "POST /BOSSGW/sdk/sendTerminalCmd HTTP/1.1");
    EXPECT_EQ(fromLinux.body, "{\"userID\":\"player-7\",\"terminalCmdType\":101,\"terminalCmd\":{\"key\":\"" +
                                  Encode("https://pay.example/2") + "\"}}");
    EXPECT_EQ(fromWindows, fromLinux) << fromWindows.requestLine << "\n" << fromWindows.contentType << "\n"
                                      << fromWindows.userAgent << "\n" << fromWindows.body;
}

TEST_F(WindowsLibraries, AGatewayRefusalIsAFailure) {
    HttpTestServer gateway(15002, 200, "{\"retCode\":3}");
    ASSERT_TRUE(gateway.IsListening());
    EXPECT_EQ(m_wine.Run("cloudsdk-host.exe", {"--userID=9", "--pay=x"}), "GetTokenBuff=0 token=\nGoPayUrl=0\n");
}

TEST_F(WindowsLibraries, TheDialogLibraryExportsItsFunctionsUnderTheirOrdinals) {
    EXPECT_EQ(ExportTable(WineSession::WindowsBin() + "/pagehost.dll"),
              "[Ordinal/Name Pointer] Table\n\t[   0] ChangeRegedit\n\t[   1] CreateDlg\n\n");
    EXPECT_EQ(m_wine.Run("pagehost-client.exe", {"exports"}), "ChangeRegedit=1 CreateDlg=2\n");
}

TEST_F(WindowsLibraries, ChangeRegeditRecordsTheLevelOfTheInstalledBrowserInTheRealRegistry) {
    const struct {
        const char* svcVersion;  // "-": no such value
        const char* expected;
    } rows[] = {
        {"11.0.9600.19036", "level=11001 type=4\n"},
        {"10.0.1", "level=10000 type=4\n"},
        {"9.0", "level=9000 type=4\n"},
        {"8.00.6001", "level=8000 type=4\n"},
        {"7.0", "level=none\n"},   // no level for an older browser
        {"11", "level=none\n"},    // a version without a point is no version
        {"-", "level=none\n"},
    };
    for (const auto& row : rows) {
        EXPECT_EQ(m_wine.Run("pagehost-client.exe", {"emulation", row.svcVersion, "game.exe"}), row.expected) << row.svcVersion;
    }
    // The feature-control key is never created.
    EXPECT_EQ(m_wine.Run("pagehost-client.exe", {"nokey", "game.exe"}), "key=absent\n");
}

// The host's view of CreateDlg's dialog at two screen resolutions: sized by the DPI table with
// the system's caption, centred, the browser control at its client origin, the title empty; a
// modal call keeps the host's window from input until Escape ends it and returns 0, a modeless
// call returns the dialog's handle, which the host then destroys.
TEST_F(WindowsLibraries, CreateDlgSizesItsDialogForTheScreensDpi) {
    const struct {
        int dpi;
        int outerWidth;
        int browserHeightAndBorder;  // the outer height without the caption
        const char* browser;
    } rows[] = {
        {96, 810, 610, "800x600@0,0"},
        {120, 1010, 760, "1000x750@0,0"},
    };
    for (const auto& row : rows) {
        WineSession wine;
        if (row.dpi != 96) wine.Run("pagehost-client.exe", {"dpi", std::to_string(row.dpi)});
        int dpi = 0;
        int caption = 0;
        ASSERT_EQ(std::sscanf(wine.Run("pagehost-client.exe", {"metrics"}).c_str(), "dpi=%d caption=%d", &dpi, &caption), 2);
        ASSERT_EQ(dpi, row.dpi);
        const std::string shown = "dialog=" + std::to_string(row.outerWidth) + "x" +
                                  std::to_string(row.browserHeightAndBorder + caption) +
                                  " centred=1 visible=1 title=\"\" browser=" + row.browser;
        EXPECT_EQ(wine.Run("pagehost-client.exe", {"dialog", "1", "http://127.0.0.1:9/"}),
                  shown + " owner-enabled=0\nresult=0 owner-enabled=1\n") << row.dpi;
        EXPECT_EQ(wine.Run("pagehost-client.exe", {"dialog", "0", "http://127.0.0.1:9/"}),
                  shown + " owner-enabled=1\nresult=destroyed handle owner-enabled=1\n") << row.dpi;
    }
}

}  // namespace
