// The system's named pipes: \\.\Pipe\NAME, opened for writing without waiting for a free
// instance.
#include "NamedPipe.h"

#include "Text.h"

#include <string>

namespace platform {

struct NamedPipeClient::Connection {
    HANDLE pipe = INVALID_HANDLE_VALUE;
    ~Connection() { ::CloseHandle(pipe); }
};

NamedPipeClient::NamedPipeClient() = default;
NamedPipeClient::~NamedPipeClient() = default;
NamedPipeClient::NamedPipeClient(NamedPipeClient&&) noexcept = default;
NamedPipeClient& NamedPipeClient::operator=(NamedPipeClient&&) noexcept = default;

namespace {

std::wstring PipePath(std::string_view name) { return L"\\\\.\\Pipe\\" + Utf8ToWide(name); }

// Waits for an overlapped operation; a time-out cancels it.
bool Finish(HANDLE handle, OVERLAPPED& overlapped, BOOL started, DWORD& transferred, int timeoutMs) {
    if (started) return ::GetOverlappedResult(handle, &overlapped, &transferred, FALSE) != FALSE;
    if (::GetLastError() != ERROR_IO_PENDING) return false;
    if (::WaitForSingleObject(overlapped.hEvent, static_cast<DWORD>(timeoutMs)) != WAIT_OBJECT_0) {
        ::CancelIo(handle);
        ::GetOverlappedResult(handle, &overlapped, &transferred, TRUE);
        return false;
    }
    return ::GetOverlappedResult(handle, &overlapped, &transferred, FALSE) != FALSE;
}

struct Event {
    HANDLE handle = ::CreateEventW(nullptr, TRUE, FALSE, nullptr);
    ~Event() {
        if (handle != nullptr) ::CloseHandle(handle);
    }
};

}  // namespace

NamedPipeClient NamedPipeClient::Connect(std::string_view name) {
    NamedPipeClient client;
    const std::wstring path = PipePath(name);
    // Overlapped, so a write that the reader never takes can be given up.
    const HANDLE pipe = ::CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, FILE_FLAG_OVERLAPPED, nullptr);
    if (pipe == INVALID_HANDLE_VALUE) return client;
    client.m_connection = std::make_unique<Connection>();
    client.m_connection->pipe = pipe;
    return client;
}

bool NamedPipeClient::WriteAll(std::string_view bytes, int timeoutMs) const {
    if (m_connection == nullptr) return false;
    if (bytes.empty()) return true;
    Event event;
    if (event.handle == nullptr) return false;
    OVERLAPPED overlapped{};
    overlapped.hEvent = event.handle;
    DWORD written = 0;
    const BOOL started = ::WriteFile(m_connection->pipe, bytes.data(), static_cast<DWORD>(bytes.size()), &written, &overlapped);
    return Finish(m_connection->pipe, overlapped, started, written, timeoutMs) && written == bytes.size();
}

// One instance of the pipe always waits for the next client, so a client that comes while a
// message is being read finds the pipe free.
struct NamedPipeServer::Listener {
    std::wstring path;
    HANDLE waiting = INVALID_HANDLE_VALUE;
    ~Listener() { ::CloseHandle(waiting); }

    HANDLE NewInstance(bool first) const {
        return ::CreateNamedPipeW(path.c_str(), PIPE_ACCESS_INBOUND | FILE_FLAG_OVERLAPPED | (first ? FILE_FLAG_FIRST_PIPE_INSTANCE : 0),
                                  PIPE_TYPE_BYTE | PIPE_READMODE_BYTE | PIPE_WAIT | PIPE_REJECT_REMOTE_CLIENTS,
                                  PIPE_UNLIMITED_INSTANCES, 4096, 4096, 0, nullptr);
    }
};

NamedPipeServer::NamedPipeServer() = default;
NamedPipeServer::~NamedPipeServer() = default;
NamedPipeServer::NamedPipeServer(NamedPipeServer&&) noexcept = default;
NamedPipeServer& NamedPipeServer::operator=(NamedPipeServer&&) noexcept = default;

NamedPipeServer NamedPipeServer::Listen(std::string_view name, std::string* error) {
    NamedPipeServer server;
    auto listener = std::make_unique<Listener>();
    listener->path = PipePath(name);
    listener->waiting = listener->NewInstance(true);
    if (listener->waiting == INVALID_HANDLE_VALUE) {
        if (error != nullptr) *error = "CreateNamedPipeW failed with error " + std::to_string(::GetLastError());
        return server;
    }
    server.m_listener = std::move(listener);
    return server;
}

std::optional<std::string> NamedPipeServer::NextMessage(int waitMs, int stallMs) {
    if (m_listener == nullptr) return std::nullopt;
    Event event;
    if (event.handle == nullptr) return std::nullopt;
    const HANDLE pipe = m_listener->waiting;
    OVERLAPPED overlapped{};
    overlapped.hEvent = event.handle;
    DWORD unused = 0;
    const BOOL connectedAtOnce = ::ConnectNamedPipe(pipe, &overlapped);
    const bool connected = connectedAtOnce || ::GetLastError() == ERROR_PIPE_CONNECTED ||
                           Finish(pipe, overlapped, FALSE, unused, waitMs);
    if (!connected) return std::nullopt;
    // The next client finds a new instance; this one serves the client that came.
    const HANDLE next = m_listener->NewInstance(false);
    if (next != INVALID_HANDLE_VALUE) m_listener->waiting = next;

    std::string message;
    char buffer[4096];
    while (true) {
        ::ResetEvent(event.handle);
        OVERLAPPED read{};
        read.hEvent = event.handle;
        DWORD got = 0;
        const BOOL started = ::ReadFile(pipe, buffer, sizeof(buffer), &got, &read);
        if (!Finish(pipe, read, started, got, stallMs) || got == 0) break;
        message.append(buffer, got);
    }
    ::DisconnectNamedPipe(pipe);
    if (next != INVALID_HANDLE_VALUE) {
        ::CloseHandle(pipe);
    }
    return message;
}

}  // namespace platform
