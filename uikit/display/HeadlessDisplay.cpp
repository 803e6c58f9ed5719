#include "HeadlessDisplay.h"

#include "DisplayRules.h"

#include "Text.h"
#include "WindowCore.h"
#include "WindowMessaging.h"

#include <cstdio>

namespace uikit {

class CHeadlessDisplay::Window final : public IDisplayWindow {
public:
    Window(CHeadlessDisplay& display, platform::HWND hwnd) : m_display(display), m_hwnd(hwnd) {}
    ~Window() override {
        m_display.m_windows.erase(m_hwnd);
        if (m_display.m_hActive == m_hwnd) m_display.m_hActive = 0;
    }
    void SetVisible(bool visible) override { m_display.m_windows[m_hwnd].visible = visible; }
    void SetMinimized(bool minimized) override { m_display.m_windows[m_hwnd].minimized = minimized; }
    void SetShadowVisible(bool visible) override { m_display.m_windows[m_hwnd].shadowVisible = visible; }
    void SetRect(const UIRect& rect) override { m_display.m_windows[m_hwnd].rect = rect; }
    void Invalidate(const UIRect&) override {}  // snapshots are always painted afresh
    void BeginDrag(platform::LRESULT) override {}  // no pointer to follow off screen
    void SetTitle(const std::wstring& title) override { m_display.m_windows[m_hwnd].title = title; }
    void SetIcon(const void*, std::size_t size) override { m_display.m_windows[m_hwnd].hasIcon = size > 0; }
    void RaiseAndActivate() override {
        State& state = m_display.m_windows[m_hwnd];
        ++state.raised;
        // A hidden or minimised window stays as it is, and gets no keyboard.
        if (state.Shown()) m_display.m_hActive = m_hwnd;
    }
    // Injected input goes to the framework, which applies the rule; the desktop's close
    // (RequestClose) applies it here.
    void SetEnabled(bool enabled) override { m_display.m_windows[m_hwnd].enabled = enabled; }

private:
    CHeadlessDisplay& m_display;
    platform::HWND m_hwnd;
};

std::unique_ptr<IDisplayWindow> CHeadlessDisplay::CreateDisplayWindow(platform::HWND hwnd, IDisplayClient& client) {
    State state;
    state.client = &client;
    state.title = platform::GetWindowTextW(hwnd);
    m_windows[hwnd] = state;
    return std::make_unique<Window>(*this, hwnd);
}

void CHeadlessDisplay::ShowErrorBox(const std::string& text, const std::string& caption) {
    std::fprintf(stderr, "%s: %s\n", caption.c_str(), text.c_str());
}

void CHeadlessDisplay::ShowMessageBox(platform::HWND, const std::wstring& text, const std::wstring& caption) {
    std::fprintf(stderr, "%s: %s\n", platform::WideToUtf8(caption).c_str(), platform::WideToUtf8(text).c_str());
}

std::wstring CHeadlessDisplay::Title(platform::HWND hwnd) const {
    const auto it = m_windows.find(hwnd);
    return it == m_windows.end() ? std::wstring() : it->second.title;
}

bool CHeadlessDisplay::HasIcon(platform::HWND hwnd) const {
    const auto it = m_windows.find(hwnd);
    return it != m_windows.end() && it->second.hasIcon;
}

int CHeadlessDisplay::RaiseCount(platform::HWND hwnd) const {
    const auto it = m_windows.find(hwnd);
    return it == m_windows.end() ? 0 : it->second.raised;
}

std::optional<Bitmap> CHeadlessDisplay::Snapshot(platform::HWND hwnd) {
    const auto it = m_windows.find(hwnd);
    if (it == m_windows.end()) return std::nullopt;
    return DrawWindowWithShadow(*it->second.client, it->second.rect.Width(), it->second.rect.Height());
}

std::optional<Bitmap> CHeadlessDisplay::CaptureClient(platform::HWND hwnd) {
    const auto it = m_windows.find(hwnd);
    if (it == m_windows.end()) return std::nullopt;
    return DrawClientImage(*it->second.client, it->second.rect.Width(), it->second.rect.Height());
}

std::optional<DisplayedWindow> CHeadlessDisplay::Displayed(platform::HWND hwnd) {
    const auto it = m_windows.find(hwnd);
    if (it == m_windows.end()) return std::nullopt;
    const State& state = it->second;
    return DisplayedWindow{state.Shown(), state.minimized, state.enabled, state.Shown() && m_hActive == hwnd,
                           state.title, state.hasIcon};
}

void CHeadlessDisplay::RequestClose(platform::HWND hwnd) {
    const auto it = m_windows.find(hwnd);
    if (it != m_windows.end()) DesktopClose(hwnd, it->second.enabled);
}

bool CHeadlessDisplay::WritePng(platform::HWND hwnd, const std::string& path) {
    const std::optional<Bitmap> image = Snapshot(hwnd);
    return image && uikit::WritePng(*image, path);
}

bool CHeadlessDisplay::IsVisible(platform::HWND hwnd) const {
    const auto it = m_windows.find(hwnd);
    return it != m_windows.end() && it->second.Shown();
}

bool CHeadlessDisplay::IsShadowVisible(platform::HWND hwnd) const {
    const auto it = m_windows.find(hwnd);
    return it != m_windows.end() && it->second.shadowVisible;
}

void CHeadlessDisplay::InjectMouseMove(platform::HWND hwnd, int x, int y) {
    platform::SendMessageW(hwnd, WM_MOUSEMOVE, 0, MAKELPARAM(x, y));
}

void CHeadlessDisplay::InjectClick(platform::HWND hwnd, int x, int y) {
    InjectMouseMove(hwnd, x, y);
    platform::SendMessageW(hwnd, WM_LBUTTONDOWN, 1, MAKELPARAM(x, y));
    platform::SendMessageW(hwnd, WM_LBUTTONUP, 0, MAKELPARAM(x, y));
}

}  // namespace uikit
