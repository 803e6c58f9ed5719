// Web addresses handed to the shell, which opens them with the user's default browser.
#include "DefaultBrowser.h"

#include "SystemNames.h"

#include <shellapi.h>
#include <wininet.h>

namespace platform {
namespace {

// Characters no handler should ever see in an address: they end it, split it or hide a part
// of it from the person who reads it.
bool IsInvisibleOrBreaking(wchar_t c) {
    WORD type = 0;
    if (!::GetStringTypeW(CT_CTYPE1, &c, 1, &type) || (type & (C1_CNTRL | C1_SPACE | C1_BLANK)) != 0) return true;
    // Format characters: zero-width spaces and joiners, direction marks and overrides.
    return (c >= 0x200B && c <= 0x200F) || (c >= 0x2028 && c <= 0x202E) || (c >= 0x2060 && c <= 0x206F) || c == 0xFEFF;
}

}  // namespace

bool IsWebAddress(std::wstring_view address) {
    if (address.empty() || address.front() == L'-') return false;
    for (const wchar_t c : address) {
        if (IsInvisibleOrBreaking(c)) return false;
    }
    const std::wstring text(address);
    URL_COMPONENTSW parts{};
    parts.dwStructSize = sizeof(parts);
    parts.dwSchemeLength = 1;
    parts.dwHostNameLength = 1;
    if (!::InternetCrackUrlW(text.c_str(), static_cast<DWORD>(text.size()), 0, &parts)) return false;
    return (parts.nScheme == INTERNET_SCHEME_HTTP || parts.nScheme == INTERNET_SCHEME_HTTPS) && parts.dwHostNameLength > 0;
}

bool OpenInDefaultBrowser(const std::wstring& address, std::string* error) {
    if (!IsWebAddress(address)) {
        if (error != nullptr) *error = "not a web address";
        return false;
    }
    const auto result = reinterpret_cast<INT_PTR>(::ShellExecuteW(nullptr, L"open", address.c_str(), nullptr, nullptr, SW_SHOWNORMAL));
    if (result > 32) return true;
    if (error != nullptr) *error = "ShellExecuteW failed with " + std::to_string(result);
    return false;
}

}  // namespace platform
