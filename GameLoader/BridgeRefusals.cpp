/*
 * Decides which refused bridge calls get a log line. Each distinct caller text is logged once, up
 * to kMaxCallers remembered callers. After that, one final line reports the bound and every later
 * refusal is silent.
 */
#include "BridgeRefusals.h"

#include <algorithm>

namespace {

// The text as the log shows it: cut after kMaxShownChars, with its true length.
std::wstring Shown(const std::wstring& text) {
    if (text.size() <= CBridgeRefusals::kMaxShownChars) return text;
    // A 300-character origin shows as its first 256 characters, then the ellipsis and "(300
    // characters)".
    return text.substr(0, CBridgeRefusals::kMaxShownChars) + L"… (" + std::to_wstring(text.size()) + L" characters)";
}

}  // namespace

std::optional<std::wstring> CBridgeRefusals::Refuse(const std::wstring& origin, bool fromTopDocument) {
    const std::wstring caller = fromTopDocument ? Shown(origin) : L"a frame claiming " + Shown(origin);
    // The comparison uses the cut text, so origins that differ only after 256 characters count as
    // one caller.
    if (std::find(m_callers.begin(), m_callers.end(), caller) != m_callers.end()) return std::nullopt;
    if (m_callers.size() == kMaxCallers) {
        if (m_bBoundReported) return std::nullopt;
        m_bBoundReported = true;
        return L"g_callCppFunc refused from more than " + std::to_wstring(kMaxCallers) +
               L" callers; later ones are not logged";
    }
    m_callers.push_back(caller);
    return L"g_callCppFunc refused from " + caller;
}

std::size_t CBridgeRefusals::RememberedChars() const {
    std::size_t chars = 0;
    for (const std::wstring& caller : m_callers) chars += caller.size();
    return chars;
}
