/*
 * Builds a fixed-size little-endian record and delivers it to another window as WM_COPYDATA.
 * PlatformNotice fills a zeroed array with a 32-bit 1, UTF-16 text and another 32-bit 1 at offset
 * 524. NotifyPlatformWindow wraps that array, tagged kPlatformNoticeTag, and sends it to the
 * window whose handle is parsed from text.
 */
#include "PlatformNotice.h"

#include "Text.h"
#include "WindowMessaging.h"

namespace {

void PutInt32(unsigned char* at, std::int32_t value) {
    // Least significant byte first whatever the host order, so 1 gives 01 00 00 00.
    for (int i = 0; i < 4; ++i) at[i] = static_cast<unsigned char>((static_cast<std::uint32_t>(value) >> (8 * i)) & 0xFF);
}

}  // namespace

std::array<unsigned char, kPlatformNoticeBytes> PlatformNotice() {
    std::array<unsigned char, kPlatformNoticeBytes> record{};
    PutInt32(record.data(), 1);
    const std::u16string text = platform::WideToUtf16(L"1");
    // At most 259 units fill offsets 4 to 521, so the zeroed bytes 522 and 523 always end the text
    // before offset 524.
    for (std::size_t i = 0; i < text.size() && i < 259; ++i) {
        record[4 + 2 * i] = static_cast<unsigned char>(text[i] & 0xFF);
        record[5 + 2 * i] = static_cast<unsigned char>(text[i] >> 8);
    }
    PutInt32(record.data() + 524, 1);
    return record;
}

void NotifyPlatformWindow(const std::wstring& handleText) {
    std::array<unsigned char, kPlatformNoticeBytes> record = PlatformNotice();
    platform::COPYDATASTRUCT copy{kPlatformNoticeTag, static_cast<std::uint32_t>(record.size()), record.data()};
    // Sent and waited for; a platform window that hangs is given up after the send time-out.
    platform::SendMessageW(platform::HandleFromText(handleText), WM_COPYDATA, 0, reinterpret_cast<platform::LPARAM>(&copy));
}
