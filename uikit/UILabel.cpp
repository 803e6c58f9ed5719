/*
 * Provides the label, button and progress bar controls. Each extends attribute parsing with its
 * own table and falls back along button or progress bar, then label, then control. The label draws
 * its text in the paint step after images. The button picks one of its state images, and the
 * progress bar draws its foreground image over the share of its rectangle its value covers.
 */
#include "UILabel.h"

#include "UIPaint.h"

#include <algorithm>

namespace uikit {

bool CLabelUI::SetAttribute(std::string_view name, std::string_view value) {
    static constexpr AttributeRow<CLabelUI> kAttributes[] = {
        {"textcolor", [](CLabelUI& c, std::string_view v) { c.m_dwTextColor = ParseColor(v); }},
        {"font", [](CLabelUI& c, std::string_view v) { c.m_nFont = ParseInt(v); }},
        {"align",
         [](CLabelUI& c, std::string_view v) {
             // An unrecognised word leaves the alignment as it was.
             if (v == "left") c.m_align = HorizontalAlign::Left;
             if (v == "center") c.m_align = HorizontalAlign::Center;
             if (v == "right") c.m_align = HorizontalAlign::Right;
         }},
        {"valign",
         [](CLabelUI& c, std::string_view v) {
             if (v == "top") c.m_valign = VerticalAlign::Top;
             if (v == "vcenter") c.m_valign = VerticalAlign::Center;
             if (v == "bottom") c.m_valign = VerticalAlign::Bottom;
         }},
    };
    // The label's table is tried before the base control's, so a name in both would take the
    // label's meaning.
    return ApplyAttribute(kAttributes, *this, name, value) || CControlUI::SetAttribute(name, value);
}

void CLabelUI::PaintText(CPaintContext& paint) {
    // 0 stands for the window's default text colour, black.
    paint.DrawText(m_strText, m_rcItem, m_nFont, m_dwTextColor & 0xFFFFFF, m_align, m_valign);
}

bool CButtonUI::SetAttribute(std::string_view name, std::string_view value) {
    static constexpr AttributeRow<CButtonUI> kAttributes[] = {
        {"normalimage", [](CButtonUI& c, std::string_view v) { c.m_strNormalImage = std::string(v); }},
        {"hotimage", [](CButtonUI& c, std::string_view v) { c.m_strHotImage = std::string(v); }},
        {"pushedimage", [](CButtonUI& c, std::string_view v) { c.m_strPushedImage = std::string(v); }},
    };
    return ApplyAttribute(kAttributes, *this, name, value) || CLabelUI::SetAttribute(name, value);
}

void CButtonUI::SetState(State state) {
    // Setting the state it already has does not repaint.
    if (m_state == state) return;
    m_state = state;
    Invalidate();
}

const std::string& CButtonUI::CurrentImage() const {
    // A pushed button with no pushed image falls back to the hot image, then to the normal one; a
    // hot button with no hot image shows the normal one.
    if (m_state == State::Pushed && !m_strPushedImage.empty()) return m_strPushedImage;
    if (m_state != State::Normal && !m_strHotImage.empty()) return m_strHotImage;
    return m_strNormalImage;
}

void CButtonUI::PaintStatusImage(CPaintContext& paint) { paint.DrawImage(m_rcItem, CurrentImage()); }

bool CProgressUI::SetAttribute(std::string_view name, std::string_view value) {
    static constexpr AttributeRow<CProgressUI> kAttributes[] = {
        {"min", [](CProgressUI& c, std::string_view v) { c.m_nMin = ParseInt(v); }},
        {"max", [](CProgressUI& c, std::string_view v) { c.m_nMax = ParseInt(v); }},
        {"value", [](CProgressUI& c, std::string_view v) { c.SetValue(ParseInt(v)); }},
        {"foreimage", [](CProgressUI& c, std::string_view v) { c.m_strForeImage = std::string(v); }},
        {"hor", [](CProgressUI& c, std::string_view v) { c.m_bHorizontal = ParseBool(v); }},
        {"isstretchfore", [](CProgressUI& c, std::string_view v) { c.m_bStretchFore = ParseBool(v); }},
    };
    return ApplyAttribute(kAttributes, *this, name, value) || CLabelUI::SetAttribute(name, value);
}

void CProgressUI::SetValue(int value) {
    // A value outside min..max is ignored, not clamped. In markup, "value" therefore takes effect
    // only if the min and max already set admit it.
    if (value == m_nValue || value < m_nMin || value > m_nMax) return;
    m_nValue = value;
    Invalidate();
}

int CProgressUI::FillExtent(int extent) const {
    // A max not above min is treated as min + 1, so the division is never by zero.
    const int maxValue = m_nMax > m_nMin ? m_nMax : m_nMin + 1;
    const int value = std::clamp(m_nValue, m_nMin, maxValue);
    // The product is taken in long long to avoid overflow. For example, min 0, max 100, value 25
    // and extent 200 give 25 × 200 / 100 = 50.
    return static_cast<int>(static_cast<long long>(value - m_nMin) * extent / (maxValue - m_nMin));
}

void CProgressUI::PaintStatusImage(CPaintContext& paint) {
    if (m_strForeImage.empty()) return;
    UIRect part = m_rcItem;
    // Horizontal bars fill from the left edge; vertical bars fill upward from the bottom.
    if (m_bHorizontal) {
        part.right = m_rcItem.left + FillExtent(m_rcItem.Width());
    } else {
        part.top = m_rcItem.bottom - FillExtent(m_rcItem.Height());
    }
    // A zero fill draws nothing.
    if (part.Width() <= 0 || part.Height() <= 0) return;
    ImageDrawSpec drawing = ParseImageString(m_strForeImage);
    if (!m_bStretchFore) {
        // The same part of the image, cut out rather than squeezed.
        drawing.source = UIRect{0, m_bHorizontal ? 0 : m_rcItem.Height() - part.Height(), part.Width(),
                             m_bHorizontal ? part.Height() : m_rcItem.Height()};
        drawing.corner = UIRect{};
    }
    paint.DrawImage(part, drawing);
}

}  // namespace uikit
