// A pipe is a Unix-domain stream socket named after it in the session runtime folder.
#include "NamedPipe.h"

#include "LocalSocket.h"
#include "SessionDir.h"

#include <string>

namespace platform {

struct NamedPipeClient::Connection {
    LocalSocket socket;
};

// The special members are defaulted here, where Connection is a complete type, so the unique_ptr
// can delete it.
NamedPipeClient::NamedPipeClient() = default;
NamedPipeClient::~NamedPipeClient() = default;
NamedPipeClient::NamedPipeClient(NamedPipeClient&&) noexcept = default;
NamedPipeClient& NamedPipeClient::operator=(NamedPipeClient&&) noexcept = default;

// A zero deadline allows a single attempt that does not wait for a busy listener. On any failure
// the client is left without a connection, and WriteAll then returns false.
NamedPipeClient NamedPipeClient::Connect(std::string_view name) {
    NamedPipeClient client;
    const std::string session = SessionRuntimeDir();
    if (session.empty()) return client;
    LocalSocket socket = LocalSocket::Connect(session + "/" + std::string(name), DeadlineAfter(0));
    if (socket.IsValid()) client.m_connection = std::make_unique<Connection>(Connection{std::move(socket)});
    return client;
}

bool NamedPipeClient::WriteAll(std::string_view bytes, int timeoutMs) const {
    return m_connection != nullptr && m_connection->socket.WriteAll(bytes, DeadlineAfter(timeoutMs));
}

struct NamedPipeServer::Listener {
    LocalSocket socket;
};

NamedPipeServer::NamedPipeServer() = default;
NamedPipeServer::~NamedPipeServer() = default;
NamedPipeServer::NamedPipeServer(NamedPipeServer&&) noexcept = default;
NamedPipeServer& NamedPipeServer::operator=(NamedPipeServer&&) noexcept = default;

// A missing session folder or a failed Listen leaves the server without a listener, so NextMessage
// returns nullopt at once.
NamedPipeServer NamedPipeServer::Listen(std::string_view name, std::string* error) {
    NamedPipeServer server;
    const std::string session = SessionRuntimeDir(error);
    if (session.empty()) return server;
    LocalSocket socket = LocalSocket::Listen(session + "/" + std::string(name), error);
    if (socket.IsValid()) server.m_listener = std::make_unique<Listener>(Listener{std::move(socket)});
    return server;
}

std::optional<std::string> NamedPipeServer::NextMessage(int waitMs, int stallMs) {
    if (m_listener == nullptr) return std::nullopt;
    const Deadline deadline = DeadlineAfter(waitMs);
    LocalSocket client;
    // The listening socket is non-blocking, so accepting fails when nothing is pending. The loop
    // then waits for readability until waitMs has passed, and connections from other users are
    // closed and skipped.
    while (!(client = m_listener->socket.AcceptSameUser()).IsValid()) {
        if (!m_listener->socket.WaitUntilReadable(deadline)) return std::nullopt;
    }
    std::string message;
    char buffer[4096];
    long got;
    // Each read gets a fresh stallMs deadline. The message therefore ends when the sender closes,
    // a read fails or nothing arrives for stallMs. Whatever arrived is returned, possibly an empty
    // string.
    while ((got = client.ReadSome(buffer, sizeof(buffer), DeadlineAfter(stallMs))) > 0) {
        message.append(buffer, static_cast<std::size_t>(got));
    }
    return message;
}

}  // namespace platform
