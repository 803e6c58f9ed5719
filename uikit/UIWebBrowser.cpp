/*
 * Hosts an embedded browser inside a control. A process-wide factory, set with SetBrowserFactory,
 * makes the browser from the manager's platform window and the control. CActiveXUI creates the
 * browser either when clsid is set or, with delaycreate, at first placement. It then keeps the
 * browser's rectangle and visibility in step on each placement and each show or hide. Browser
 * events are forwarded to an event handler when one is set, and CWebBrowserUI opens a home page
 * right after creation when autonavi is on.
 */
#include "UIWebBrowser.h"

#include "UIManager.h"

#include "Text.h"

namespace uikit {
namespace {

BrowserFactory& Factory() {
    // When no factory has been set, the factory is empty and CreateEngine makes no browser.
    static BrowserFactory factory;
    return factory;
}

}  // namespace

void SetBrowserFactory(BrowserFactory factory) { Factory() = std::move(factory); }

bool CActiveXUI::SetAttribute(std::string_view name, std::string_view value) {
    static constexpr AttributeRow<CActiveXUI> kAttributes[] = {
        {"clsid",
         [](CActiveXUI& c, std::string_view v) {
             c.m_strClsid = std::string(v);
             // A new class re-creates the object at once unless creation waits for placement.
             if (!c.m_strClsid.empty() && !c.m_bDelayCreate) c.CreateEngine();
         }},
        {"modulename", [](CActiveXUI& c, std::string_view v) { c.m_strModuleName = std::string(v); }},
        {"delaycreate",
         [](CActiveXUI& c, std::string_view v) {
             c.m_bDelayCreate = ParseBool(v);
             // Attribute order matters: with clsid read before delaycreate="true", the browser
             // already exists; turning delaycreate off after clsid creates it once, there.
             if (!c.m_bDelayCreate && !c.m_strClsid.empty() && !c.m_bCreated) c.CreateEngine();
         }},
    };
    // Names not in this table fall through to the base control's attributes.
    return ApplyAttribute(kAttributes, *this, name, value) || CControlUI::SetAttribute(name, value);
}

void CActiveXUI::SetPos(const UIRect& rect) {
    CControlUI::SetPos(rect);
    // Delayed creation happens at placement, once the rectangle is known; m_bCreated keeps it from
    // repeating.
    if (m_bDelayCreate && !m_bCreated && !m_strClsid.empty()) CreateEngine();
    SyncBrowser();
}

void CActiveXUI::SetVisible(bool visible) {
    CControlUI::SetVisible(visible);
    SyncBrowser();
}

void CActiveXUI::CreateEngine() {
    // Any earlier browser is dropped first, so a second clsid replaces the browser rather than
    // adding one.
    m_pBrowser.reset();
    const platform::HWND window = m_pManager != nullptr ? m_pManager->GetPaintWindow() : 0;
    if (Factory()) m_pBrowser = Factory()(window, *this);
    // Set even when there is no factory, so delayed creation is not retried on every placement.
    m_bCreated = true;
    // Synced before OnEngineCreated, so a navigation started there runs in a browser that is
    // already placed.
    SyncBrowser();
    OnEngineCreated();
}

bool CActiveXUI::IsShownInTree() const {
    // Shown only when this control and every ancestor are visible, so a hidden tab page hides the
    // browser inside it.
    for (const CControlUI* control = this; control != nullptr; control = control->GetParent()) {
        if (!control->IsVisible()) return false;
    }
    return true;
}

void CActiveXUI::SyncBrowser() {
    if (m_pBrowser == nullptr) return;
    // A negative width or height from an inverted rectangle is sent as 0.
    m_pBrowser->SetRect(m_rcItem.left, m_rcItem.top, std::max(0, m_rcItem.Width()), std::max(0, m_rcItem.Height()));
    m_pBrowser->SetVisible(IsShownInTree());
}

void CActiveXUI::OnBeforeNavigate(const std::wstring& url, bool& cancel) {
    // With no handler set, cancel keeps the value the caller passed.
    if (m_pEventHandler != nullptr) m_pEventHandler->OnBeforeNavigate(url, cancel);
}

void CActiveXUI::OnNavigateComplete(const std::wstring& url) {
    if (m_pEventHandler != nullptr) m_pEventHandler->OnNavigateComplete(url);
}

void CActiveXUI::OnDocumentComplete(const std::wstring& url) {
    if (m_pEventHandler != nullptr) m_pEventHandler->OnDocumentComplete(url);
}

void CActiveXUI::OnNavigateError(const std::wstring& url, std::int32_t status) {
    if (m_pEventHandler != nullptr) m_pEventHandler->OnNavigateError(url, status);
}

void CActiveXUI::OnNewWindow(const std::wstring& url, bool& cancel) {
    if (m_pEventHandler != nullptr) m_pEventHandler->OnNewWindow(url, cancel);
}

void CActiveXUI::OnRefused(const std::wstring& what) {
    if (m_pEventHandler != nullptr) m_pEventHandler->OnRefused(what);
}

bool CWebBrowserUI::SetAttribute(std::string_view name, std::string_view value) {
    static constexpr AttributeRow<CWebBrowserUI> kAttributes[] = {
        {"homepage", [](CWebBrowserUI& c, std::string_view v) { c.m_strHomePage = std::string(v); }},
        {"autonavi", [](CWebBrowserUI& c, std::string_view v) { c.m_bAutoNavi = ParseBool(v); }},
    };
    // Lookups go from this table to CActiveXUI's and then to the base control's.
    return ApplyAttribute(kAttributes, *this, name, value) || CActiveXUI::SetAttribute(name, value);
}

void CWebBrowserUI::Navigate(const std::wstring& url) {
    // Before a browser exists, or with no factory set, this does nothing.
    if (m_pBrowser != nullptr) m_pBrowser->Navigate(url);
}

void CWebBrowserUI::OnEngineCreated() {
    // The UTF-8 attribute text is widened for Navigate; with autonavi off or no homepage, nothing
    // is opened.
    if (m_bAutoNavi && !m_strHomePage.empty()) Navigate(platform::Utf8ToWide(m_strHomePage));
}

}  // namespace uikit
