// Conversions through the system's own code pages.
#include "Text.h"

#include <climits>

namespace platform {
namespace {

// Measures first, with no buffer, to get the UTF-16 units needed, then fills a string of exactly
// that size.
std::wstring ToWide(UINT codePage, std::string_view text) {
    // Empty text, or text too long for the system's int length, gives an empty string.
    if (text.empty() || text.size() > INT_MAX) return {};
    const int size = static_cast<int>(text.size());
    const int units = ::MultiByteToWideChar(codePage, 0, text.data(), size, nullptr, 0);
    // A failed measure returns 0 units, so the result is then empty.
    std::wstring out(static_cast<std::size_t>(units), L'\0');
    ::MultiByteToWideChar(codePage, 0, text.data(), size, out.data(), units);
    return out;
}

std::string FromWide(UINT codePage, std::wstring_view text) {
    if (text.empty() || text.size() > INT_MAX) return {};
    const int size = static_cast<int>(text.size());
    // UTF-8 takes no default character; every other code page writes "?" for what it lacks.
    const bool utf8 = codePage == CP_UTF8;
    const char* fallback = utf8 ? nullptr : "?";
    const int bytes = ::WideCharToMultiByte(codePage, 0, text.data(), size, nullptr, 0, fallback, nullptr);
    std::string out(static_cast<std::size_t>(bytes), '\0');
    ::WideCharToMultiByte(codePage, 0, text.data(), size, out.data(), bytes, fallback, nullptr);
    return out;
}

// The code page of the calling thread's locale.
UINT ThreadCodePage() {
    UINT codePage = 0;
    // With LOCALE_RETURN_NUMBER the code page is written as a number; the buffer size counts wide
    // characters, so a 4-byte UINT is 2.
    if (::GetLocaleInfoW(::GetThreadLocale(), LOCALE_IDEFAULTANSICODEPAGE | LOCALE_RETURN_NUMBER,
                         reinterpret_cast<LPWSTR>(&codePage), sizeof(codePage) / sizeof(wchar_t)) == 0) {
        return ::GetACP();
    }
    // A reported 0 falls back to the system's code page, as a failure does.
    return codePage == 0 ? ::GetACP() : codePage;
}

std::size_t Utf8SequenceLength(std::string_view text, std::size_t at) {
    const auto lead = static_cast<unsigned char>(text[at]);
    // The lead byte gives the length: 0xE4 gives 3, 0xC3 gives 2, and continuation bytes and the
    // leads 0xC0 or 0xC1 give 0.
    const std::size_t length = lead < 0x80 ? 1 : lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC2 ? 2 : 0;
    // ASCII, an invalid lead, or a sequence cut off by the end counts as one byte.
    if (length <= 1 || at + length > text.size()) return 1;
    for (std::size_t i = 1; i < length; ++i) {
        // Each following byte must match 10xxxxxx, else the lead stands alone.
        if ((static_cast<unsigned char>(text[at + i]) & 0xC0) != 0x80) return 1;
    }
    return length;
}

}  // namespace

// The "ANSI" code page is the system's; there is nothing to adopt.
void InitProcessLocale() {}

std::wstring MultiByteToWide(UINT codePage, std::string_view text) { return ToWide(codePage, text); }
std::string WideToMultiByte(UINT codePage, std::wstring_view text) { return FromWide(codePage, text); }
std::wstring AnsiToWide(std::string_view text) { return ToWide(CP_ACP, text); }
std::string WideToUtf8(std::wstring_view text) { return FromWide(CP_UTF8, text); }
std::wstring Utf8ToWide(std::string_view text) { return ToWide(CP_UTF8, text); }
std::u16string WideToUtf16(std::wstring_view text) { return std::u16string(text.begin(), text.end()); }

std::size_t ThreadCharLength(std::string_view text, std::size_t at) {
    if (at >= text.size()) return 0;
    const UINT codePage = ThreadCodePage();
    if (codePage == CP_UTF8) return Utf8SequenceLength(text, at);
    // A double-byte lead counts as 2 only when its trail byte exists and is not a terminator.
    if (::IsDBCSLeadByteEx(codePage, static_cast<BYTE>(text[at])) && at + 1 < text.size() && text[at + 1] != '\0') return 2;
    return 1;
}

}  // namespace platform
