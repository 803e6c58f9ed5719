/*
 * Writes frames that no well-behaved sender writes straight to a window's message socket, and lets
 * a test ask afterwards whether the window still answers. For each message number from 0 through
 * lastMessage, except those left out, SendHostileFrames writes one frame per pair in kHostile at
 * the wire's default delivery, one sent frame below WM_USER, and at the end eight malformed
 * WM_COPYDATA and WM_CREATE frames. WriteFrame opens a fresh connection for every frame. The
 * result counts frames that could not be written, or is -1 when the registry does not know the
 * window.
 */
#include "HostileSweep.h"

#include "LocalSocket.h"
#include "MessageWire.h"
#include "WindowMessaging.h"
#include "WindowRegistry.h"

#include <cstdint>
#include <limits>

namespace {

struct Parameters {
    std::uint64_t wParam;
    std::int64_t lParam;
};

// Four wParam/lParam pairs at or near the ends of their types, such as all bits set with -1 and an
// lParam of the smallest 64-bit value.
constexpr Parameters kHostile[] = {
    {0x41414141, 0x41414141},
    {std::numeric_limits<std::uint64_t>::max(), -1},
    {0x00007FFFFFFFF000ull, 0x10},
    {1, std::numeric_limits<std::int64_t>::min()},
};

// One frame, written whole; for a sent one, waits briefly for whatever answer comes.
bool WriteFrame(const std::string& socketPath, const platform::WireMessage& wire) {
    // One five-second deadline covers both the connect and the write.
    const platform::Deadline deadline = platform::DeadlineAfter(5000);
    const platform::LocalSocket socket = platform::LocalSocket::Connect(socketPath, deadline);
    if (!socket.IsValid() || !socket.WriteAll(platform::EncodeMessage(wire), deadline)) return false;
    if (wire.delivery == platform::Delivery::Send) {
        char reply[platform::kReplyBytes];
        // Whatever comes back, or nothing within two seconds, is not looked at, so the frame
        // counts as written either way.
        socket.ReadSome(reply, sizeof(reply), platform::DeadlineAfter(2000));
    }
    return true;
}

}  // namespace

int SendHostileFrames(platform::HWND hwnd, const std::set<platform::UINT>& leftOut, platform::UINT lastMessage) {
    const std::optional<platform::WindowRecord> record = platform::WindowRegistry::Lookup(hwnd);
    if (!record) return -1;
    const std::string socketPath = platform::MessageSocketPath(record->socketName);
    int failed = 0;
    for (platform::UINT message = 0; message <= lastMessage; ++message) {
        if (leftOut.contains(message)) continue;
        for (const Parameters& parameters : kHostile) {
            platform::WireMessage wire;
            wire.hwnd = hwnd;
            wire.message = message;
            wire.wParam = parameters.wParam;
            wire.lParam = parameters.lParam;
            if (!WriteFrame(socketPath, wire)) ++failed;
        }
        // The system's own messages are sent as well, where a handler answers at once.
        if (message < WM_USER) {
            platform::WireMessage wire;
            wire.delivery = platform::Delivery::Send;
            wire.hwnd = hwnd;
            wire.message = message;
            wire.wParam = kHostile[0].wParam;
            wire.lParam = kHostile[0].lParam;
            if (!WriteFrame(socketPath, wire)) ++failed;
        }
    }
    // WM_COPYDATA as no well-behaved sender writes it: posted, without its bytes, with a
    // pointer in lParam, with bytes on another message.
    for (const bool withData : {false, true}) {
        for (const platform::Delivery delivery : {platform::Delivery::Post, platform::Delivery::Send}) {
            platform::WireMessage wire;
            wire.delivery = delivery;
            wire.hwnd = hwnd;
            wire.message = WM_COPYDATA;
            wire.lParam = 0x41414141;
            wire.hasCopyData = withData;
            if (withData) wire.data = "hostile";
            if (!WriteFrame(socketPath, wire)) ++failed;
            // The same frame goes again as WM_CREATE, with its bytes when it has them, so each of
            // the four combinations yields two frames.
            wire.message = WM_CREATE;
            if (!WriteFrame(socketPath, wire)) ++failed;
        }
    }
    return failed;
}

// WM_NULL with a ten-second timeout; true only when the window's handler returns within it.
bool StillAnswers(platform::HWND hwnd) {
    platform::LRESULT result = 0;
    return platform::SendMessageTimeoutW(hwnd, WM_NULL, 0, 0, 10000, &result);
}
