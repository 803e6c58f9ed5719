/*
 * Gives every control its shared behaviour: markup attributes applied through a table of named
 * setters, setters that store a value and then ask the manager to repaint or re-lay out, and the
 * default paint order. Subclasses try their own table first and fall back to this one. A control
 * with no manager yet only records its changes, because Invalidate and SetVisible skip the manager
 * while it is null.
 */
#include "UIControl.h"

#include "UIManager.h"
#include "UIPaint.h"

namespace uikit {

bool CControlUI::SetAttribute(std::string_view name, std::string_view value) {
    static constexpr AttributeRow<CControlUI> kAttributes[] = {
        {"name", [](CControlUI& c, std::string_view v) { c.m_strName = std::string(v); }},
        {"pos",
         [](CControlUI& c, std::string_view v) {
             // A value ParseRect rejects leaves every field as it was.
             const std::optional<UIRect> rect = ParseRect(v);
             if (!rect) return;
             // A negative left or top takes right or bottom as the position instead. For example,
             // "10,20,110,60" gives x 10, y 20, width 100, height 40.
             c.m_nFixedX = rect->left >= 0 ? rect->left : rect->right;
             c.m_nFixedY = rect->top >= 0 ? rect->top : rect->bottom;
             // "320,320,0,0" places the control without sizing it.
             if (rect->Width() >= 0) c.m_nFixedWidth = rect->Width();
             if (rect->Height() >= 0) c.m_nFixedHeight = rect->Height();
         }},
        {"float", [](CControlUI& c, std::string_view v) { c.m_bFloat = ParseBool(v); }},
        {"width", [](CControlUI& c, std::string_view v) { c.m_nFixedWidth = std::max(0, ParseInt(v)); }},
        {"height", [](CControlUI& c, std::string_view v) { c.m_nFixedHeight = std::max(0, ParseInt(v)); }},
        {"bkcolor", [](CControlUI& c, std::string_view v) { c.m_dwBkColor = ParseColor(v); }},
        {"bkimage", [](CControlUI& c, std::string_view v) { c.SetBkImage(std::string(v)); }},
        {"text", [](CControlUI& c, std::string_view v) { c.SetText(std::string(v)); }},
        {"visible", [](CControlUI& c, std::string_view v) { c.SetVisible(ParseBool(v)); }},
    };
    // An unknown name returns false and changes nothing; subclasses rely on that to chain to this
    // table.
    return ApplyAttribute(kAttributes, *this, name, value);
}

void CControlUI::SetText(std::string text) {
    m_strText = std::move(text);
    Invalidate();
}

void CControlUI::SetVisible(bool visible) {
    // Visibility changes layout, not just pixels, so the manager is told to update rather than
    // only repaint. An unchanged value asks for nothing.
    if (m_bVisible == visible) return;
    m_bVisible = visible;
    if (m_pManager != nullptr) m_pManager->NeedUpdate();
}

void CControlUI::SetBkImage(std::string image) {
    m_strBkImage = std::move(image);
    Invalidate();
}

// Only stores the rectangle. Nothing is repainted, so whoever lays controls out repaints
// afterwards.
void CControlUI::SetPos(const UIRect& rect) { m_rcItem = rect; }

void CControlUI::SetManager(CPaintManagerUI* manager, CControlUI* parent) {
    m_pManager = manager;
    m_pParent = parent;
}

CControlUI* CControlUI::FindControlAt(int x, int y) {
    // The base control has no children, so the hit is itself or nothing. Hidden controls are never
    // hit.
    return m_bVisible && m_rcItem.Contains(x, y) ? this : nullptr;
}

void CControlUI::ForEach(const std::function<void(CControlUI&)>& visit) { visit(*this); }

void CControlUI::Invalidate() {
    // Repaints the rectangle as currently placed, so a control not yet laid out invalidates its
    // old or empty rectangle.
    if (m_pManager != nullptr) m_pManager->Invalidate(m_rcItem);
}

void CControlUI::DoPaint(CPaintContext& paint) {
    // Each layer is drawn over the one before: fill, background image, state image, then text.
    paint.FillRect(m_rcItem, m_dwBkColor);
    paint.DrawImage(m_rcItem, m_strBkImage);
    PaintStatusImage(paint);
    PaintText(paint);
}

}  // namespace uikit
