#pragma once
// The client end of a named pipe of this user's session (\\.\Pipe\NAME): one connection, bytes
// written whole, closed when the object goes.
#include <memory>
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

}  // namespace platform
