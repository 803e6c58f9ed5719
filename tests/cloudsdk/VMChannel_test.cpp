/*
 * Tests CVMChannel::WritePipe against a listener on kPlatformPipeName, each test inside its own
 * IsolatedEnvironment. PipeServer reads each connection until the client closes it. That lets a
 * test tell messages apart by connection and see extra or missing ones. The tests check one
 * connection per write carrying exactly the given bytes. They also check that a write with no
 * listener fails within a second while a later write succeeds, and that empty data never opens a
 * connection.
 */
#include "VMChannel.h"

#include "IsolatedEnvironment.h"
#include "TokenCodec.h"

#include "NamedPipe.h"

#include <gtest/gtest.h>

#include <chrono>

namespace {

// The platform client's pipe: records what each connection delivers until the client
// closes it.
class PipeServer {
public:
    PipeServer() : m_server(platform::NamedPipeServer::Listen(kPlatformPipeName)) {}

    // The bytes of the next connection, read to its end.
    std::string NextMessage() { return m_server.NextMessage(5000).value_or("<no connection>"); }
    // Waits only 100 ms; any message in that time means the channel opened a connection it should
    // not have.
    bool HasPendingConnection() { return m_server.NextMessage(100).has_value(); }

private:
    platform::NamedPipeServer m_server;
};

TEST(VMChannel, OneConnectionPerMessageWithTheExactBytes) {
    IsolatedEnvironment environment;
    PipeServer server;
    CVMChannel channel;
    const std::string first = EncodePayUrl("https://pay.example/1");
    const std::string second = EncodePayUrl("abc");
    ASSERT_TRUE(channel.WritePipe(first.c_str(), static_cast<std::uint32_t>(first.size())));
    ASSERT_TRUE(channel.WritePipe(second.c_str(), static_cast<std::uint32_t>(second.size())));
    EXPECT_EQ(server.NextMessage(), first);
    EXPECT_EQ(server.NextMessage(), second);
    // The encoded form of the three-byte "abc" is 16 bytes.
    EXPECT_EQ(second.size(), 16u);
    EXPECT_FALSE(server.HasPendingConnection());
}

TEST(VMChannel, NoServerFailsAtOnceAndTheNextCallTriesAgain) {
    IsolatedEnvironment environment;
    CVMChannel channel;
    const auto start = std::chrono::steady_clock::now();
    EXPECT_FALSE(channel.WritePipe("abc", 3));
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(1));
    PipeServer server;
    EXPECT_TRUE(channel.WritePipe("abc", 3));
    EXPECT_EQ(server.NextMessage(), "abc");
}

TEST(VMChannel, EmptyDataNeverConnects) {
    IsolatedEnvironment environment;
    PipeServer server;
    CVMChannel channel;
    EXPECT_FALSE(channel.WritePipe(nullptr, 3));
    // Data whose first byte is zero counts as empty, as a null pointer does, even with a size of
    // 4.
    EXPECT_FALSE(channel.WritePipe("\0abc", 4));
    EXPECT_FALSE(server.HasPendingConnection());
}

}  // namespace
