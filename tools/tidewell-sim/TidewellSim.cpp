// Stands in for the platform side: a platform window that prints what it receives, and the
// small commands the platform's programs use to find and message windows.
//
//   tidewell-sim window [--title TEXT] [--hold-mutex NAME]
//                                        prints "hwnd=N", then one line per message; with
//                                        --hold-mutex it also holds that named mutex, as a
//                                        running launcher does
//   tidewell-sim find TITLE              prints the handle, exit 1 when there is none
//   tidewell-sim post HWND MSG [WPARAM [LPARAM]]
#include "PlatformWindow.h"

#include "NamedMutex.h"
#include "Text.h"
#include "WindowMessaging.h"

#include <charconv>
#include <cstdio>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>

namespace {

constexpr char kDefaultTitle[] = "Tidewell";

int Usage() {
    std::fputs("usage: tidewell-sim window [--title TEXT] [--hold-mutex NAME]\n"
               "       tidewell-sim find TITLE\n"
               "       tidewell-sim post HWND MSG [WPARAM [LPARAM]]\n",
               stderr);
    return 2;
}

// The whole text must be a number. "12x", an empty string, a value out of range for Number, or a
// minus sign for an unsigned Number all give false.
template <typename Number>
bool ParseDecimal(const char* text, Number& out) {
    const char* end = text + std::strlen(text);
    const auto [last, error] = std::from_chars(text, end, out);
    return error == std::errc() && last == end;
}

// Each byte becomes two lowercase digits, high nibble first; for example, the bytes 0x3A 0x05 give
// "3a05".
std::string Hex(const void* data, std::size_t size) {
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string out;
    out.reserve(size * 2);
    const auto* bytes = static_cast<const unsigned char*>(data);
    for (std::size_t i = 0; i < size; ++i) {
        out += kDigits[bytes[i] >> 4];
        out += kDigits[bytes[i] & 0x0F];
    }
    return out;
}

}  // namespace

void PrintMessage(platform::UINT message, platform::WPARAM wParam, platform::LPARAM lParam) {
    if (message == WM_COPYDATA) {
        // For WM_COPYDATA the lParam is read as a pointer to the sender's COPYDATASTRUCT. Tag is
        // its dwData, len is cbData, and hex is the cbData bytes at lpData.
        const auto* copy = reinterpret_cast<const platform::COPYDATASTRUCT*>(lParam);
        std::printf("msg=%u wparam=%ju copydata tag=%ju len=%u hex=%s\n", message, static_cast<std::uintmax_t>(wParam),
                    static_cast<std::uintmax_t>(copy->dwData), static_cast<unsigned>(copy->cbData),
                    Hex(copy->lpData, copy->cbData).c_str());
    } else {
        // wParam is printed unsigned and lParam signed, each widened to the largest integer type.
        std::printf("msg=%u wparam=%ju lparam=%jd\n", message, static_cast<std::uintmax_t>(wParam),
                    static_cast<std::intmax_t>(lParam));
    }
    // Each line is flushed at once, so a program reading the pipe sees every message as it
    // arrives.
    std::fflush(stdout);
}

namespace {

// Options may come in any order, and a repeated --title keeps the last one. An option with no
// value after it, or any other word, gives the usage. The optional mutex lives until RunWindow
// returns, so it is held while the window runs.
int RunWindow(int argc, char** argv) {
    std::string title = kDefaultTitle;
    std::optional<platform::NamedMutex> mutex;
    for (int i = 2; i < argc; ++i) {
        if (std::strcmp(argv[i], "--title") == 0 && i + 1 < argc) {
            title = argv[++i];
        } else if (std::strcmp(argv[i], "--hold-mutex") == 0 && i + 1 < argc) {
            mutex.emplace(platform::AnsiToWide(argv[++i]));
            // Any non-zero error left by creating the mutex ends the program with 1 before a
            // window is made.
            if (mutex->LastError() != 0) {
                std::fprintf(stderr, "tidewell-sim: the mutex %s is not this program's (%lu)\n", argv[i], mutex->LastError());
                return 1;
            }
        } else {
            return Usage();
        }
    }
    return RunPlatformWindow(platform::AnsiToWide(title));
}

int Find(int argc, char** argv) {
    // Exactly one title is taken; a title with spaces must arrive as one argument.
    if (argc != 3) return Usage();
    const platform::HWND hwnd = platform::FindWindowW(nullptr, platform::AnsiToWide(argv[2]));
    if (!platform::IsWindow(hwnd)) return 1;
    std::printf("%d\n", platform::HandleNumber(hwnd));
    return 0;
}

int Post(int argc, char** argv) {
    // Takes HWND and MSG, then optional WPARAM and LPARAM, which default to 0. That is two to four
    // numbers after the command.
    if (argc < 4 || argc > 6) return Usage();
    // The handle is parsed as a 32-bit number, the form "hwnd=N" prints, and turned back into a
    // handle for posting.
    std::int32_t hwnd = 0;
    platform::UINT message = 0;
    platform::WPARAM wParam = 0;
    platform::LPARAM lParam = 0;
    if (!ParseDecimal(argv[2], hwnd) || !ParseDecimal(argv[3], message) ||
        (argc > 4 && !ParseDecimal(argv[4], wParam)) || (argc > 5 && !ParseDecimal(argv[5], lParam))) {
        return Usage();
    }
    // Exit 0 only when the post succeeded.
    return platform::PostMessageW(platform::HandleFromNumber(hwnd), message, wParam, lParam) ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    // The locale is set before any command converts its arguments with AnsiToWide.
    platform::InitProcessLocale();
    if (argc < 2) return Usage();
    const std::string_view command = argv[1];
    if (command == "window") return RunWindow(argc, argv);
    if (command == "find") return Find(argc, argv);
    if (command == "post") return Post(argc, argv);
    return Usage();
}
