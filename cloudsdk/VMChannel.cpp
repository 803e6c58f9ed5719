#include "VMChannel.h"

#include <string_view>

namespace {

// A local reader takes a short message at once; this only bounds a stalled one.
constexpr int kWriteTimeoutMs = 5000;

}  // namespace

bool CVMChannel::OpenPipe() {
    if (m_hPipe.IsValid()) return true;
    m_hPipe = platform::NamedPipeClient::Connect(kPlatformPipeName);
    return m_hPipe.IsValid();
}

bool CVMChannel::WritePipe(const char* data, std::uint32_t length) {
    if (data == nullptr || data[0] == '\0') return false;
    if (!OpenPipe()) return false;
    const bool written = m_hPipe.WriteAll(std::string_view(data, length), kWriteTimeoutMs);
    m_hPipe = platform::NamedPipeClient();
    return written;
}
