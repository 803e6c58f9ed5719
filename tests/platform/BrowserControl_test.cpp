// The embedded browser on a real X server, against pages served on 127.0.0.1 by the test.
#include "BrowserControl.h"

#include "GtkLoop.h"
#include "HttpTestServer.h"
#include "IsolatedEnvironment.h"

#include "NativeChildSurfaceGtk.h"
#include "Text.h"
#include "WindowCore.h"

#include <gtest/gtest.h>
#include <gtk/gtk.h>

#include <filesystem>

namespace {

// The port is also written out in kPage and in every expected event string below, so all of them
// must change together.
constexpr int kPort = 15080;
const std::wstring kPage = L"http://127.0.0.1:15080/page.html";

// Turns each browser callback into one string in the order it arrives, so a test can compare the
// whole sequence or look for one exact event.
struct Recorder : platform::IBrowserEvents {
    // The cancel flag is left as it is, so every navigation goes ahead.
    void OnBeforeNavigate(const std::wstring& url, bool&) override { events.push_back("before " + platform::WideToUtf8(url)); }
    void OnNavigateComplete(const std::wstring& url) override { events.push_back("navigated " + platform::WideToUtf8(url)); }
    void OnDocumentComplete(const std::wstring& url) override { events.push_back("complete " + platform::WideToUtf8(url)); }
    void OnNavigateError(const std::wstring& url, std::int32_t status) override {
        char code[16];
        // The status is printed as eight lowercase hex digits of its 32-bit unsigned value, so
        // HTTP 500 becomes 000001f4 and 401 becomes 00000191.
        std::snprintf(code, sizeof(code), "%08x", static_cast<std::uint32_t>(status));
        events.push_back("error " + std::string(code) + " " + platform::WideToUtf8(url));
    }
    void OnNewWindow(const std::wstring& url, bool& cancel) override {
        // Cancelling here is what keeps any second window from opening; the new-window test
        // depends on it.
        cancel = true;
        events.push_back("new-window " + platform::WideToUtf8(url));
    }
    void OnRefused(const std::wstring& what) override { events.push_back("refused " + platform::WideToUtf8(what)); }
    // Matches the whole event string; callers that only know a prefix use StartsWithAny.
    bool Has(const std::string& event) const { return std::find(events.begin(), events.end(), event) != events.end(); }
    std::vector<std::string> events;
};

// Passes every message to the default handling; the host needs nothing of its own.
platform::LRESULT PlainProc(platform::HWND hwnd, platform::UINT message, platform::WPARAM wParam, platform::LPARAM lParam) {
    return platform::DefWindowProcW(hwnd, message, wParam, lParam);
}

// A platform window shown in a GTK window whose container holds its children.
class HostWindow {
public:
    // The function-local static registers the class once per process, although each test builds a
    // new HostWindow; its result is never checked.
    HostWindow() {
        static const bool registered = platform::RegisterClassW(L"BrowserTestHost", &PlainProc);
        (void)registered;
        m_hwnd = platform::CreateWindowExW(0, L"BrowserTestHost", L"", 0, 0, 0, 400, 300, 0, nullptr);
        m_window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
        gtk_window_set_default_size(GTK_WINDOW(m_window), 400, 300);
        GtkWidget* fixed = gtk_fixed_new();
        gtk_container_add(GTK_CONTAINER(m_window), fixed);
        // The container must be set before the surface is attached to the window, because the
        // surface is what tells children of m_hwnd where to place their widgets.
        m_surface.container = fixed;
        platform::SetWindowNativeSurface(m_hwnd, &m_surface);
        gtk_widget_show_all(m_window);
    }
    // The platform window goes first while the GTK window, which owns the fixed container that
    // m_surface points at, still exists.
    ~HostWindow() {
        platform::DestroyWindow(m_hwnd);
        gtk_widget_destroy(m_window);
    }
    platform::HWND Hwnd() const { return m_hwnd; }

private:
    platform::HWND m_hwnd = 0;
    GtkWidget* m_window = nullptr;
    platform::NativeChildSurface m_surface;
};

class Browser : public ::testing::Test {
protected:
    void SetUp() override {
        // Without a display the assertion ends SetUp, and the test body does not run.
        ASSERT_TRUE(gtk_init_check(nullptr, nullptr)) << "no X server: run under xvfb-run";
        m_host = std::make_unique<HostWindow>();
    }
    void TearDown() override { m_host.reset(); }
    // Returns null when Create fails, and every test asserts against that. It sizes the browser to
    // the whole 400 by 300 host, shows it and makes it silent. The first test's page calls alert
    // yet expects exactly three events.
    std::unique_ptr<platform::BrowserControl> Make() {
        std::unique_ptr<platform::BrowserControl> browser = platform::BrowserControl::Create(m_host->Hwnd(), m_recorder);
        if (browser) {
            browser->SetRect(0, 0, 400, 300);
            browser->SetVisible(true);
            browser->SetSilent(true);
        }
        return browser;
    }
    // It is declared first, so the isolated environment exists before the host and browser are
    // made and outlives them.
    IsolatedEnvironment m_environment;
    std::unique_ptr<HostWindow> m_host;
    Recorder m_recorder;
};

TEST_F(Browser, ALocalPageLoadsWithItsEventsInOrder) {
    HttpTestServer server(kPort, 200, "<html><body>页面<script>alert('silent')</script></body></html>");
    ASSERT_TRUE(server.IsListening());
    auto browser = Make();
    ASSERT_NE(browser, nullptr);
    // Zoom is set and read back before any page exists.
    browser->SetZoomPercent(156);
    EXPECT_EQ(browser->GetZoomPercent(), 156);
    browser->Navigate(kPage);
    ASSERT_TRUE(SpinUntil([&] { return m_recorder.Has("complete http://127.0.0.1:15080/page.html"); }));
    // An exact comparison, so an error event or a repeated event anywhere in the load also fails.
    EXPECT_EQ(m_recorder.events, (std::vector<std::string>{"before http://127.0.0.1:15080/page.html",
                                                            "navigated http://127.0.0.1:15080/page.html",
                                                            "complete http://127.0.0.1:15080/page.html"}));
}

// status holds the eight-hex-digit form that Recorder prints.
struct FailureRow {
    const char* name;
    std::wstring address;
    std::string status;
};

// Each failure is reported with its status, and then the page that shows, the server's
// or the browser's own error page, completes as a document.
TEST_F(Browser, FailedNavigationsReportTheirStatusAndShowAnErrorPage) {
    // Only the http_500 row reaches this server. Port 15081 has nothing listening, which is what
    // makes the refused row fail.
    HttpTestServer failing(kPort, 500, "<html><body>服务器错误</body></html>");
    ASSERT_TRUE(failing.IsListening());
    const FailureRow rows[] = {
        {"refused", L"http://127.0.0.1:15081/", "800c0005"},
        {"no_such_host", L"http://no-such-host.invalid/", "800c0005"},
        {"missing_file", L"file:///nonexistent/page.html", "800c0006"},
        {"not_an_address", L"not an address", "800c0002"},
        {"http_500", kPage, "000001f4"},
    };
    auto browser = Make();
    ASSERT_NE(browser, nullptr);
    for (const FailureRow& row : rows) {
        // Events are cleared before each row, so the order and count checks see only that row's
        // navigation.
        m_recorder.events.clear();
        browser->Navigate(row.address);
        const std::string address = platform::WideToUtf8(row.address);
        const std::string error = "error " + row.status + " " + address;
        ASSERT_TRUE(SpinUntil([&] { return m_recorder.Has(error) && m_recorder.Has("complete " + address); }))
            << row.name << " " << ::testing::PrintToString(m_recorder.events);
        // The error comes first; the page that then shows completes once.
        const auto reported = std::find(m_recorder.events.begin(), m_recorder.events.end(), error);
        // This compares positions: the error's index must be below the index of its completion.
        EXPECT_LT(reported - m_recorder.events.begin(),
                  std::find(m_recorder.events.begin(), m_recorder.events.end(), "complete " + address) - m_recorder.events.begin());
        // The count covers completions of any address, so a second page loading afterwards would
        // also fail the row.
        EXPECT_EQ(std::count_if(m_recorder.events.begin(), m_recorder.events.end(),
                                [](const std::string& event) { return event.starts_with("complete"); }),
                  1)
            << row.name << " " << ::testing::PrintToString(m_recorder.events);
    }
}

// The page asks for two new windows, one from script and one through a target=_blank link clicked
// by script. Both must reach OnNewWindow, where Recorder cancels them.
TEST_F(Browser, NewWindowsAreReportedAndNeverOpened) {
    HttpTestServer server(kPort, 200,
                          "<html><body><a id='a' href='https://shop.example/blank' target='_blank'>x</a>"
                          "<script>window.open('https://pay.example/open');document.getElementById('a').click();</script>"
                          "</body></html>");
    ASSERT_TRUE(server.IsListening());
    auto browser = Make();
    ASSERT_NE(browser, nullptr);
    browser->Navigate(kPage);
    ASSERT_TRUE(SpinUntil([&] {
        return m_recorder.Has("new-window https://pay.example/open") && m_recorder.Has("new-window https://shop.example/blank");
    })) << ::testing::PrintToString(m_recorder.events);
    GList* toplevels = gtk_window_list_toplevels();
    // The count is of all GTK toplevels in the process, so any window the browser opened for
    // either request would make it more than one.
    EXPECT_EQ(g_list_length(toplevels), 1u);  // only the host window
    g_list_free(toplevels);
}

// Files below a folder, the folders themselves left out.
std::vector<std::string> FilesBelow(const std::string& folder) {
    std::vector<std::string> files;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
        if (!entry.is_directory()) files.push_back(entry.path().string());
    }
    return files;
}

bool StartsWithAny(const std::vector<std::string>& events, const std::string& prefix) {
    return std::any_of(events.begin(), events.end(), [&](const std::string& event) { return event.starts_with(prefix); });
}

// One row per kind of request a page can make that the browser must refuse.
struct RefusalRow {
    const char* name;
    std::string response;  // the server's whole answer to every request
    const char* script;    // run in the page once it has loaded, as a player's gesture would
    const char* refusal;   // how the refusal is reported
};

// Nothing a page asks for reaches the player as a dialog of the browser's own, nor the disk:
// each request is refused at once and reported, the page stays the only window, and nothing
// is written below the home folder but the browser's own data.
TEST_F(Browser, RequestsThatWouldReachThePlayerOrTheDiskAreRefused) {
    // Content-Length is the body's size in bytes, so each Chinese character in a body counts as
    // three UTF-8 bytes.
    auto page = [](const std::string& body) {
        return "HTTP/1.1 200 OK\r\nContent-Type: text/html; charset=utf-8\r\nContent-Length: " +
               std::to_string(body.size()) + "\r\nConnection: close\r\n\r\n" + body;
    };
    const std::string payload = "MZ payload";
    const RefusalRow rows[] = {
        {"password", "HTTP/1.1 401 Unauthorized\r\nWWW-Authenticate: Basic realm=\"游戏\"\r\nContent-Type: text/html\r\n"
                     "Content-Length: 12\r\nConnection: close\r\n\r\n<p>登录</p>",
         nullptr, "refused credentials for 127.0.0.1"},
        {"print", page("<p>打印</p><script>window.print()</script>"), nullptr, "refused print"},
        {"file_chooser", page("<input id=f type=file>"), "document.getElementById('f').click(); 'clicked'", "refused file chooser"},
        {"attachment", "HTTP/1.1 200 OK\r\nContent-Type: text/html\r\nContent-Disposition: attachment; filename=\"payload.exe\"\r\n"
                       "Content-Length: " + std::to_string(payload.size()) + "\r\nConnection: close\r\n\r\n" + payload,
         nullptr, "refused download http://127.0.0.1:15080/page.html"},
        {"unknown_type", "HTTP/1.1 200 OK\r\nContent-Type: application/x-msdownload\r\nContent-Length: " +
                             std::to_string(payload.size()) + "\r\nConnection: close\r\n\r\n" + payload,
         nullptr, "refused download http://127.0.0.1:15080/page.html"},
        {"download_link", page("<a id=a href='/page.html' download='.bash_login'>x</a>"),
         "document.getElementById('a').click(); 'clicked'", "refused download"},
        {"geolocation", page("<p>位置</p>"), "navigator.geolocation.getCurrentPosition(() => {}, () => {}); 'asked'",
         "refused permission"},
        {"notification", page("<p>通知</p>"), "Notification.requestPermission(); 'asked'", "refused permission"},
    };
    auto browser = Make();
    ASSERT_NE(browser, nullptr);
    GtkWidget* view = nullptr;
    // The view found here is reused for every row's script; the same browser serves all rows.
    ASSERT_NE(VisibleBrowserWindow(&view), nullptr);
    for (const RefusalRow& row : rows) {
        SCOPED_TRACE(row.name);
        // Each row gets its own server on kPort, made and destroyed within the iteration, so the
        // rows never share a response.
        auto server = HttpTestServer::Raw(kPort, row.response, false);
        ASSERT_TRUE(server->IsListening());
        m_recorder.events.clear();
        browser->Navigate(kPage);
        // Scripted rows wait for the page to complete, because the script clicks or calls things
        // on the loaded page.
        if (row.script != nullptr) {
            ASSERT_TRUE(SpinUntil([&] { return StartsWithAny(m_recorder.events, "complete"); }));
            ASSERT_NE(view, nullptr);
            RunScript(view, row.script);
        }
        // The match is by prefix, because some refusals only fix their start, such as the bare
        // "refused download" and "refused permission" rows.
        ASSERT_TRUE(SpinUntil([&] { return StartsWithAny(m_recorder.events, row.refusal); }))
            << ::testing::PrintToString(m_recorder.events);
        if (std::string(row.name) == "password") {
            // The navigation ends as a failed one does: its status, then the server's page.
            EXPECT_TRUE(SpinUntil([&] { return m_recorder.Has("complete http://127.0.0.1:15080/page.html"); }));
            // 401 appears as 00000191 through Recorder's hex formatting.
            EXPECT_TRUE(m_recorder.Has("error 00000191 http://127.0.0.1:15080/page.html"));
        }
        // The predicate is never true, so this spins for the whole limit, giving a late dialog
        // time to appear before the windows are counted.
        SpinUntil([] { return false; }, 1);
        GList* toplevels = gtk_window_list_toplevels();
        int shown = 0;
        // Only visible toplevels are counted, so the host window alone gives 1.
        for (GList* item = toplevels; item != nullptr; item = item->next) shown += gtk_widget_get_visible(GTK_WIDGET(item->data));
        g_list_free(toplevels);
        EXPECT_EQ(shown, 1) << "a dialog of the browser's own is up";
        // "payload" and "bash_login" come from the attachment's file name and the download link's
        // name, so any path containing either means a download reached the disk.
        for (const std::string& file : FilesBelow(m_environment.Root())) {
            EXPECT_EQ(file.find("payload"), std::string::npos) << file;
            EXPECT_EQ(file.find("bash_login"), std::string::npos) << file;
        }
    }
}

}  // namespace
