/*
 * Implements the off-screen desktop by keeping, for each platform window, a record of what a
 * screen would show: its rect, visibility, minimised state, shadow, enabled state, title, icon
 * flag and raise count. Nothing is drawn until a test asks for a snapshot, which renders through
 * ImageWithShadow at the rect's size. The display models keyboard focus with one shared handle,
 * m_hActive: RaiseAndActivate sets it and the window's destructor clears it. Queries look a window
 * up by handle and give a neutral answer when there is none. Injected input is sent as mouse
 * messages to the window.
 */
#include "HeadlessDisplay.h"


#include "Text.h"
#include "WindowCore.h"
#include "WindowMessaging.h"

#include <cstdio>

namespace uikit {

// What the desktop would show of a window: kept, not drawn, until a snapshot asks.
class CHeadlessDisplay::Window final : public DisplayWindowBase {
public:
    Window(CHeadlessDisplay& display, platform::HWND hwnd, IDisplayClient& client)
        : DisplayWindowBase(hwnd, client), title(platform::GetWindowTextW(hwnd)), m_display(display) {}
    // Clearing the handle here means a destroyed window is never reported as active, and a later
    // window that reuses the handle does not start out active.
    ~Window() override {
        if (m_display.m_hActive == Hwnd()) m_display.m_hActive = 0;
    }

    void SetVisible(bool shown) override { visible = shown; }
    void SetMinimized(bool iconic) override { minimized = iconic; }
    void SetShadowVisible(bool shown) override { shadowVisible = shown; }
    void SetRect(const UIRect& outer) override { rect = outer; }
    void Invalidate(const UIRect&) override {}  // snapshots are always painted afresh
    void BeginDrag(platform::LRESULT) override {}  // no pointer to follow off screen
    void SetTitle(const std::wstring& text) override { title = text; }
    // Only whether any icon bytes came is kept, so HasIcon is true for every non-empty icon and
    // false after an empty one.
    void SetIcon(const void*, std::size_t size) override { hasIcon = size > 0; }
    void RaiseAndActivate() override {
        ++raised;
        // A hidden or minimised window stays as it is, and gets no keyboard.
        if (Shown()) m_display.m_hActive = Hwnd();
    }
    // Injected input goes to the framework, which applies the rule; the desktop's close
    // (RequestClose) applies it through TakesInput_impl.
    void SetEnabled(bool takesInput) override { enabled = takesInput; }

    // On the desktop: visible and not minimised.
    bool Shown() const { return visible && !minimized; }
    // The size comes from the last SetRect: a 300 by 200 rect gives a 300 by 200 image, with the
    // shadow drawn around it.
    Bitmap Snapshot() { return ImageWithShadow(rect.Width(), rect.Height()); }

    UIRect rect;
    bool visible = false;
    bool minimized = false;
    bool shadowVisible = false;
    bool enabled = true;
    std::wstring title;
    bool hasIcon = false;
    // Counts every call, including calls on hidden or minimised windows that do not take the
    // keyboard.
    int raised = 0;

protected:
    bool TakesInput_impl() const override { return enabled; }
    DisplayedWindow Displayed_impl() override {
        // Active needs both Shown and the handle match, so a window raised while shown and then
        // minimised keeps m_hActive but reports inactive.
        return DisplayedWindow{Shown(), minimized, enabled, Shown() && m_display.m_hActive == Hwnd(), title, hasIcon};
    }
    std::optional<Bitmap> CaptureClient_impl() override { return ClientImage(rect.Width(), rect.Height()); }

private:
    CHeadlessDisplay& m_display;
};

// Every display window this backend creates is a Window, which the static_cast in Find relies on.
std::unique_ptr<DisplayWindowBase> CHeadlessDisplay::CreateDisplayWindow_impl(platform::HWND hwnd, IDisplayClient& client) {
    return std::make_unique<Window>(*this, hwnd, client);
}

CHeadlessDisplay::Window* CHeadlessDisplay::Find(platform::HWND hwnd) const {
    return static_cast<Window*>(FindDisplayWindow(hwnd));
}

void CHeadlessDisplay::ShowErrorBox(const std::string& text, const std::string& caption) {
    std::fprintf(stderr, "%s: %s\n", caption.c_str(), text.c_str());
}

void CHeadlessDisplay::ShowMessageBox(platform::HWND, const std::wstring& text, const std::wstring& caption) {
    std::fprintf(stderr, "%s: %s\n", platform::WideToUtf8(caption).c_str(), platform::WideToUtf8(text).c_str());
}

std::wstring CHeadlessDisplay::Title(platform::HWND hwnd) const {
    const Window* window = Find(hwnd);
    return window != nullptr ? window->title : std::wstring();
}

bool CHeadlessDisplay::HasIcon(platform::HWND hwnd) const {
    const Window* window = Find(hwnd);
    return window != nullptr && window->hasIcon;
}

int CHeadlessDisplay::RaiseCount(platform::HWND hwnd) const {
    const Window* window = Find(hwnd);
    return window != nullptr ? window->raised : 0;
}

std::optional<Bitmap> CHeadlessDisplay::Snapshot(platform::HWND hwnd) {
    Window* window = Find(hwnd);
    // Unknown handles give nullopt rather than an empty image.
    return window != nullptr ? std::optional(window->Snapshot()) : std::nullopt;
}

bool CHeadlessDisplay::WritePng(platform::HWND hwnd, const std::string& path) {
    const std::optional<Bitmap> image = Snapshot(hwnd);
    // False both when there is no such window and when writing the file fails.
    return image && uikit::WritePng(*image, path);
}

bool CHeadlessDisplay::IsVisible(platform::HWND hwnd) const {
    const Window* window = Find(hwnd);
    return window != nullptr && window->Shown();
}

bool CHeadlessDisplay::IsShadowVisible(platform::HWND hwnd) const {
    const Window* window = Find(hwnd);
    return window != nullptr && window->shadowVisible;
}

void CHeadlessDisplay::InjectMouseMove(platform::HWND hwnd, int x, int y) {
    // MAKELPARAM puts x in the low word and y in the high word, as client coordinates.
    platform::SendMessageW(hwnd, WM_MOUSEMOVE, 0, MAKELPARAM(x, y));
}

void CHeadlessDisplay::InjectClick(platform::HWND hwnd, int x, int y) {
    // The move comes first so that hover state matches the point before the press. The press
    // carries 1, the left-button flag, and the release carries no buttons.
    InjectMouseMove(hwnd, x, y);
    platform::SendMessageW(hwnd, WM_LBUTTONDOWN, 1, MAKELPARAM(x, y));
    platform::SendMessageW(hwnd, WM_LBUTTONUP, 0, MAKELPARAM(x, y));
}

}  // namespace uikit
