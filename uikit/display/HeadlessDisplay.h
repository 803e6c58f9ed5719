#pragma once
// An off-screen desktop: each window is kept as an image, input is injected, and any window
// can be written to a PNG with its shadow around it.
#include "DisplayBackend.h"

namespace uikit {

class CHeadlessDisplay final : public IDisplayBackend {
public:
    static constexpr UIRect kWorkArea{0, 0, 1920, 1040};

    UIRect WorkArea() override { return kWorkArea; }
    void ShowErrorBox(const std::string& text, const std::string& caption) override;
    // No one answers off screen: the box's text goes to standard error and it closes at once.
    void ShowMessageBox(platform::HWND owner, const std::wstring& text, const std::wstring& caption) override;
    int TrackPopupMenu(platform::HWND, const std::vector<MenuItem>&, int, int) override { return 0; }
    UISize CursorPos() override { return {}; }

    // The window as it would appear now, shadow included; none when there is no such window.
    std::optional<Bitmap> Snapshot(platform::HWND hwnd);
    bool WritePng(platform::HWND hwnd, const std::string& path);
    // Shown on the desktop: visible and not minimised.
    bool IsVisible(platform::HWND hwnd) const;
    bool IsShadowVisible(platform::HWND hwnd) const;
    // Sends the mouse messages a pointer at client point (x, y) would cause.
    void InjectMouseMove(platform::HWND hwnd, int x, int y);
    void InjectClick(platform::HWND hwnd, int x, int y);

    // What the desktop would show of the window, for tests.
    std::wstring Title(platform::HWND hwnd) const;
    bool HasIcon(platform::HWND hwnd) const;
    int RaiseCount(platform::HWND hwnd) const;

protected:
    std::unique_ptr<DisplayWindowBase> CreateDisplayWindow_impl(platform::HWND hwnd, IDisplayClient& client) override;

private:
    class Window;
    Window* Find(platform::HWND hwnd) const;
    // The window last raised while shown: the one the desktop would give the keyboard.
    platform::HWND m_hActive = 0;
};

}  // namespace uikit
