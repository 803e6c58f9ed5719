// Hosts the system's web browser control in a window of the window core and prints what it
// reports, one line per event, for the Linux build's tests of the browser control under Wine:
//   browser-host URL SECONDS
// prints "created=1" (or 0 when the control could not be made), then lines such as
//   before-navigate URL / navigate-complete URL / document-complete URL / navigate-error URL STATUS
//   script-call top=0|1 origin=ORIGIN count=N text=TEXT
// and ends after a navigation error, a page's script call or the seconds.
#include "BrowserControl.h"
#include "Text.h"
#include "WindowCore.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

class PrintingEvents : public platform::IBrowserEvents {
public:
    bool done = false;
    void OnBeforeNavigate(const std::wstring& url, bool&) override { Print("before-navigate", url); }
    void OnNavigateComplete(const std::wstring& url) override { Print("navigate-complete", url); }
    void OnDocumentComplete(const std::wstring& url) override { Print("document-complete", url); }
    void OnScriptCall(const platform::ScriptCall& call) override {
        std::printf("script-call top=%d origin=%s count=%d text=%s\n", call.fromTopDocument ? 1 : 0,
                    platform::WideToUtf8(call.origin).c_str(), call.argumentCount,
                    call.text ? platform::WideToUtf8(*call.text).c_str() : "(none)");
        std::fflush(stdout);
        done = true;
    }
    void OnNavigateError(const std::wstring& url, std::int32_t status) override {
        Print("navigate-error", url, " " + std::to_string(status));
        done = true;
    }

private:
    static void Print(const char* what, const std::wstring& url, const std::string& more = {}) {
        std::printf("%s %s%s\n", what, platform::WideToUtf8(url).c_str(), more.c_str());
        std::fflush(stdout);
    }
};

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) return 2;
    platform::RegisterClassW(L"BrowserHost", &platform::DefWindowProcW);
    const platform::HWND window = platform::CreateWindowExW(0, L"BrowserHost", L"browser host", 0, 0, 0, 800, 600, {}, nullptr);
    PrintingEvents events;
    std::unique_ptr<platform::BrowserControl> browser = platform::BrowserControl::Create(window, events);
    std::printf("created=%d\n", browser != nullptr);
    std::fflush(stdout);
    if (browser == nullptr) return 1;
    browser->SetRect(0, 0, 800, 600);
    browser->SetSilent(true);
    browser->EnableScriptObject({});
    browser->Navigate(platform::Utf8ToWide(argv[1]));
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(std::atoi(argv[2]));
    const UINT_PTR tick = platform::SetTimer(window, 1, 50);
    platform::RunModalLoop([&] { return !events.done && std::chrono::steady_clock::now() < deadline; });
    platform::KillTimer(window, tick);
    browser.reset();
    platform::DestroyWindow(window);
    return 0;
}
