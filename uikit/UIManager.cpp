/*
 * Keeps a skinned window's markup state and routes work through it. Window attributes are set by
 * table lookup, and fonts are appended with an optional default index. AttachDialog takes
 * ownership of the control tree, indexes its named controls and places it at the window's size.
 * NeedUpdate marks the tree dirty and asks for a full repaint, and EnsureLayout later places it
 * again at the last client size. Repaint requests go to an optional handler, and notifications go
 * to registered notifiers that the manager does not own.
 */
#include "UIManager.h"

namespace uikit {

// Each row pairs an attribute name with a setter; a size or rectangle that does not parse leaves
// its field unchanged.
bool CPaintManagerUI::SetWindowAttribute(std::string_view name, std::string_view value) {
    using Row = AttributeRow<WindowAttributes>;
    static constexpr Row kAttributes[] = {
        {"size", [](WindowAttributes& w, std::string_view v) { if (auto size = ParseSize(v)) w.size = *size; }},
        {"sizebox", [](WindowAttributes& w, std::string_view v) { if (auto rect = ParseRect(v)) w.sizebox = *rect; }},
        {"caption", [](WindowAttributes& w, std::string_view v) { if (auto rect = ParseRect(v)) w.caption = *rect; }},
        {"mininfo", [](WindowAttributes& w, std::string_view v) { if (auto size = ParseSize(v)) w.mininfo = *size; }},
        {"maxinfo", [](WindowAttributes& w, std::string_view v) { if (auto size = ParseSize(v)) w.maxinfo = *size; }},
        {"showshadow", [](WindowAttributes& w, std::string_view v) { w.showShadow = ParseBool(v); }},
        {"shadowimage", [](WindowAttributes& w, std::string_view v) { w.shadowImage = std::string(v); }},
        {"shadowcorner",
         [](WindowAttributes& w, std::string_view v) {
             const std::optional<UIRect> rect = ParseRect(v);
             // Negative corners make no nine-patch: the attribute is ignored.
             if (rect && rect->left >= 0 && rect->top >= 0 && rect->right >= 0 && rect->bottom >= 0) w.shadowCorner = *rect;
         }},
    };
    return ApplyAttribute(kAttributes, m_window, name, value);
}

void CPaintManagerUI::AddFont(FontSpec font, bool isDefault) {
    m_fonts.push_back(std::move(font));
    // A later font marked default replaces the index: defaults added at 0 and then at 2 leave
    // index 2.
    if (isDefault) m_nDefaultFont = static_cast<int>(m_fonts.size()) - 1;
}

const FontSpec& CPaintManagerUI::GetFont(int index) const {
    // An out-of-range index such as a label's -1 falls to the default font, and with no default to
    // a FontSpec of plain defaults (size 12, no style).
    if (index >= 0 && index < GetFontCount()) return m_fonts[static_cast<std::size_t>(index)];
    if (m_nDefaultFont >= 0) return m_fonts[static_cast<std::size_t>(m_nDefaultFont)];
    return m_fallbackFont;
}

void CPaintManagerUI::AttachDialog(std::unique_ptr<CControlUI> root) {
    m_pRoot = std::move(root);
    // Cleared before the null check, so the map keeps no pointers into the old tree, which the
    // move has destroyed.
    m_names.clear();
    if (m_pRoot == nullptr) return;
    m_pRoot->SetManager(this, nullptr);
    m_pRoot->ForEach([this](CControlUI& control) {
        // Assignment, not insert: of two controls sharing a name, the one ForEach visits later
        // wins.
        if (!control.GetName().empty()) m_names[control.GetName()] = &control;
    });
    Layout(m_window.size);
}

CControlUI* CPaintManagerUI::FindControl(const std::string& name) const {
    const auto it = m_names.find(name);
    return it == m_names.end() ? nullptr : it->second;
}

void CPaintManagerUI::Layout(UISize clientSize) {
    m_clientSize = clientSize;
    // Cleared before placing, so a NeedUpdate raised while the tree is placed stays set.
    m_bNeedUpdate = false;
    if (m_pRoot != nullptr) m_pRoot->SetPos(UIRect{0, 0, clientSize.cx, clientSize.cy});
}

void CPaintManagerUI::NeedUpdate() {
    m_bNeedUpdate = true;
    Invalidate(UIRect{0, 0, m_clientSize.cx, m_clientSize.cy});
}

void CPaintManagerUI::EnsureLayout() {
    if (m_bNeedUpdate) Layout(m_clientSize);
}

void CPaintManagerUI::KeepDetachedControl(std::unique_ptr<CControlUI> control) {
    if (control != nullptr) m_detached.push_back(std::move(control));
}

void CPaintManagerUI::Invalidate(const UIRect& rect) {
    // With no handler set, the request is dropped.
    if (m_invalidate) m_invalidate(rect);
}

void CPaintManagerUI::AddNotifier(INotifyUI* notifier) {
    // Duplicates are not checked, so a notifier added twice is told twice; RemoveNotifier erases
    // every copy.
    if (notifier != nullptr) m_notifiers.push_back(notifier);
}

void CPaintManagerUI::RemoveNotifier(INotifyUI* notifier) { std::erase(m_notifiers, notifier); }

void CPaintManagerUI::SendNotify(CControlUI* sender, const std::string& type) {
    TNotifyUI msg{type, sender};
    // A copy: a notifier may close the window, and with it unregister.
    const std::vector<INotifyUI*> notifiers = m_notifiers;
    for (INotifyUI* notifier : notifiers) notifier->Notify(msg);
}

}  // namespace uikit
