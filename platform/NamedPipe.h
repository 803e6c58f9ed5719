#pragma once
// Named pipes of this user's session (\\.\Pipe\NAME): the client end (one connection, bytes
// written whole, closed when the object goes) and the serving end (one message per
// connection, read until the client closes it).
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

class NamedPipeClient {
public:
    NamedPipeClient();
    ~NamedPipeClient();
    NamedPipeClient(NamedPipeClient&&) noexcept;
    NamedPipeClient& operator=(NamedPipeClient&&) noexcept;

    // Connects to the pipe of that name without waiting: fails at once when nobody listens
    // or every instance is busy, and when the listener belongs to another user.
    static NamedPipeClient Connect(std::string_view name);

    bool IsValid() const { return m_connection != nullptr; }
    // Writes all bytes within the time limit.
    bool WriteAll(std::string_view bytes, int timeoutMs) const;

private:
    struct Connection;
    std::unique_ptr<Connection> m_connection;
};

class NamedPipeServer {
public:
    NamedPipeServer();
    ~NamedPipeServer();
    NamedPipeServer(NamedPipeServer&&) noexcept;
    NamedPipeServer& operator=(NamedPipeServer&&) noexcept;

    // Serves the pipe of that name; on failure IsValid() is false and `error` says why.
    static NamedPipeServer Listen(std::string_view name, std::string* error = nullptr);

    bool IsValid() const { return m_listener != nullptr; }
    // The bytes of the next client of this user, read until it closes its end; nullopt when
    // none connects within waitMs. A client that sends nothing for stallMs ends its message
    // there.
    std::optional<std::string> NextMessage(int waitMs, int stallMs = 5000);

private:
    struct Listener;
    std::unique_ptr<Listener> m_listener;
};

}  // namespace platform
