/*
 * Tests two exports. GetTokenBuffFromCommandLine finds --token= in a command line, turns the
 * EncodePayUrl form back into the plain token and copies it into a caller's buffer. GoPayUrl sends
 * a pay address out and returns 1 per delivered call. A --userID= switch given through
 * GetTokenBuffFromCommandLine sends GoPayUrl's messages to the gateway, and an empty one puts them
 * back on the pipe. So the threaded test has to restore that state before it ends.
 */
#include "SdkExports.h"

#include "CyberChannel.h"
#include "TokenCodec.h"

#include "HttpTestServer.h"

#include "Text.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <thread>

namespace {

// The token mixes multibyte and ASCII text, so the buffer sizes below count its UTF-8 bytes, not
// its characters.
const std::string kPlainToken = "玩家-token-0123456789";

// Other switches sit around the token, so the parser has to pick --token= out of the middle of the
// line.
std::wstring CommandLineWithToken(const std::string& token) {
    return L"/opt/game/client --token=" + platform::AnsiToWide(token) + L" --other=1";
}

TEST(GetTokenBuff, CopiesTheDecodedTokenWhenItFits) {
    const std::wstring line = CommandLineWithToken(EncodePayUrl(kPlainToken));
    // Exactly the token bytes plus one for the terminator, filled with 'x' so a missing terminator
    // would show in the string built from it.
    std::vector<char> buffer(kPlainToken.size() + 1, 'x');
    EXPECT_EQ(GetTokenBuffFromCommandLine(line, buffer.data(), static_cast<std::uint32_t>(buffer.size())), 1);
    EXPECT_EQ(std::string(buffer.data()), kPlainToken);
    // Parsed afresh each time: a repeat call gives the same.
    EXPECT_EQ(GetTokenBuffFromCommandLine(line, buffer.data(), static_cast<std::uint32_t>(buffer.size())), 1);
    EXPECT_EQ(std::string(buffer.data()), kPlainToken);
}

TEST(GetTokenBuff, BufferRules) {
    const std::wstring line = CommandLineWithToken(EncodePayUrl(kPlainToken));
    std::vector<char> tooSmall(kPlainToken.size(), 'x');  // one byte short of the terminator
    EXPECT_EQ(GetTokenBuffFromCommandLine(line, tooSmall.data(), static_cast<std::uint32_t>(tooSmall.size())), 0);
    // A buffer one byte short gives 0 and clears only its first byte, so a caller that reads it as
    // a C string sees an empty token while the rest keeps its 'x's.
    EXPECT_EQ(tooSmall[0], '\0');
    EXPECT_EQ(tooSmall[1], 'x');

    EXPECT_EQ(GetTokenBuffFromCommandLine(line, nullptr, 100), 0);
    char untouched = 'x';
    // A size of 0 writes nothing, not even the terminator.
    EXPECT_EQ(GetTokenBuffFromCommandLine(line, &untouched, 0), 0);
    EXPECT_EQ(untouched, 'x');
}

TEST(GetTokenBuff, CopyStopsAtTheFirstZeroByte) {
    const std::wstring line = CommandLineWithToken(EncodePayUrl(std::string("ab\0cd", 5)));
    char buffer[3] = {'x', 'x', 'x'};
    // The buffer fits only "ab" plus its terminator, yet the call succeeds: the copy ends at the
    // zero byte instead of needing room for all 5 bytes.
    EXPECT_EQ(GetTokenBuffFromCommandLine(line, buffer, 3), 1);
    EXPECT_STREQ(buffer, "ab");
}

TEST(GetTokenBuff, BadOrMissingTokensLeaveTheBufferAlone) {
    // Rows: no token switch, an empty value, a value that is not a valid encoded token, an
    // upper-case switch name, which does not match, and an empty line.
    for (const std::wstring& line : {std::wstring(L"/opt/game/client --other=1"), std::wstring(L"p --token="),
                                     std::wstring(L"p --token=bm90IGEgdG9rZW4="), std::wstring(L"p --TOKEN=abc"),
                                     std::wstring()}) {
        char buffer[8] = "keep";
        EXPECT_EQ(GetTokenBuffFromCommandLine(line, buffer, sizeof(buffer)), 0) << platform::WideToUtf8(line);
        EXPECT_STREQ(buffer, "keep");
    }
}

TEST(GoPayUrl, EmptyAddressesAreRefusedWithoutAChannel) {
    EXPECT_EQ(GoPayUrl(nullptr), 0);
    EXPECT_EQ(GoPayUrl(""), 0);
}

// A game client calling from many threads at once: every call succeeds, and the gateway gets
// each message exactly once, whole, on a connection of its own.
TEST(GoPayUrl, CallsFromManyThreadsAtOnceEachDeliverOneWholeMessage) {
    HttpTestServer gateway(15002, 200, "{\"retCode\":0}");
    ASSERT_TRUE(gateway.IsListening());
    char buffer[8];
    // The result is ignored: the call is made only to set the user id, which in the C++ literal is
    // 玩家 followed by a backslash and 42, as the expected bodies repeat it.
    GetTokenBuffFromCommandLine(L"p --userID=玩家\\42", buffer, sizeof(buffer));
    constexpr int kThreads = 16;
    constexpr int kCallsEach = 10;
    std::atomic<int> delivered{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([t, &delivered] {
            for (int i = 0; i < kCallsEach; ++i) {
                // Every thread and call pair gives a distinct address, so a lost, doubled or
                // merged message changes the sorted list.
                const std::string url = "https://pay.example/" + std::to_string(t) + "/" + std::to_string(i);
                delivered += GoPayUrl(url.c_str());
            }
        });
    }
    for (std::thread& thread : threads) thread.join();
    GetTokenBuffFromCommandLine(L"p --userID=", buffer, sizeof(buffer));  // back to the pipe for the other tests
    EXPECT_EQ(delivered, kThreads * kCallsEach);
    std::vector<std::string> expected;
    for (int t = 0; t < kThreads; ++t) {
        for (int i = 0; i < kCallsEach; ++i) {
            expected.push_back(TerminalCmdBody("玩家\\42", EncodePayUrl("https://pay.example/" + std::to_string(t) + "/" + std::to_string(i))));
        }
    }
    std::vector<std::string> bodies;
    for (const HttpTestServer::Request& request : gateway.Requests()) bodies.push_back(request.body);
    // Threads finish in no fixed order, so both lists are sorted before they are compared.
    std::sort(expected.begin(), expected.end());
    std::sort(bodies.begin(), bodies.end());
    EXPECT_EQ(bodies, expected);
}

}  // namespace
