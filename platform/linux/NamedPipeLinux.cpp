// A pipe is a Unix-domain stream socket named after it in the session runtime folder.
#include "NamedPipe.h"

#include "LocalSocket.h"
#include "SessionDir.h"

#include <string>

namespace platform {

struct NamedPipeClient::Connection {
    LocalSocket socket;
};

NamedPipeClient::NamedPipeClient() = default;
NamedPipeClient::~NamedPipeClient() = default;
NamedPipeClient::NamedPipeClient(NamedPipeClient&&) noexcept = default;
NamedPipeClient& NamedPipeClient::operator=(NamedPipeClient&&) noexcept = default;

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

}  // namespace platform
