#pragma once
// A skinned window built from any layout of the skin package, for the tests, the test helpers
// and the benchmarks: it answers the framework's questions as the launcher's windows do
// (the layout from the embedded archive, resource 130), can open a page of the layout's
// "wizardTab" (the main layout's download page is 1), and records the buttons clicked.
#include "UIContainer.h"
#include "WindowImplBase.h"

#include <string>
#include <utility>
#include <vector>

class LayoutWindow : public uikit::WindowImplBase {
public:
    static constexpr int kLeaveTab = -1;

    explicit LayoutWindow(std::wstring layout, const wchar_t* className = L"LayoutTestWindow", int page = kLeaveTab,
                          int resource = 130)
        : m_strLayout(std::move(layout)), m_className(className), m_nPage(page), m_nResource(resource) {}

    const wchar_t* GetWindowClassName() const override { return m_className; }
    std::wstring GetSkinFolder() const override { return L""; }
    std::wstring GetSkinFile() const override { return m_strLayout; }
    int GetResourceID() const override { return m_nResource; }

    // The names of the buttons clicked, in order.
    std::vector<std::string> clicks;
    // Whether the framework ran InitWindow: it does not when the layout cannot be built.
    bool initialised = false;

protected:
    void InitWindow() override {
        initialised = true;
        if (m_nPage == kLeaveTab) return;
        if (auto* tab = m_PaintManager.FindControlAs<uikit::CTabLayoutUI>("wizardTab")) tab->SelectItem(m_nPage);
    }
    void OnClick(uikit::TNotifyUI& msg) override { clicks.push_back(msg.pSender->GetName()); }

private:
    std::wstring m_strLayout;
    const wchar_t* m_className;
    int m_nPage;
    int m_nResource;
};
