#pragma once
// Which callers the page's bridge has refused, so that each is logged once. A page can make
// up callers without end, each as long as it likes, so what is kept and logged is bounded:
// a few callers, a few hundred characters of each with its true length.
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

class CBridgeRefusals {
public:
    static constexpr std::size_t kMaxCallers = 16;
    static constexpr std::size_t kMaxShownChars = 256;

    // The log line for a refused call, or nothing when this caller has been logged already or
    // the bound has been reached (one last line says so). `origin` is the browser's own record
    // for the top-level document; a frame's origin is only what the frame says of itself.
    std::optional<std::wstring> Refuse(const std::wstring& origin, bool fromTopDocument);

    // What is remembered: the callers and their characters, both bounded.
    std::size_t RememberedCallers() const { return m_callers.size(); }
    std::size_t RememberedChars() const;

private:
    std::vector<std::wstring> m_callers;
    bool m_bBoundReported = false;
};
