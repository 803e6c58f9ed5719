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

// Defined here, where Connection is complete, so the pointer holding it can be destroyed and
// moved.
NamedPipeClient::NamedPipeClient() = default;
NamedPipeClient::~NamedPipeClient() = default;
NamedPipeClient::NamedPipeClient(NamedPipeClient&&) noexcept = default;
NamedPipeClient& NamedPipeClient::operator=(NamedPipeClient&&) noexcept = default;

namespace {

// A name "log" becomes \\.\Pipe\log on the local machine; the name is taken as UTF-8.
std::wstring PipePath(std::string_view name) { return L"\\\\.\\Pipe\\" + Utf8ToWide(name); }

// Waits for an overlapped operation; a time-out cancels it.
bool Finish(HANDLE handle, OVERLAPPED& overlapped, BOOL started, DWORD& transferred, int timeoutMs) {
    // The operation finished inside the call, so only its result and count are collected.
    if (started) return ::GetOverlappedResult(handle, &overlapped, &transferred, FALSE) != FALSE;
    if (::GetLastError() != ERROR_IO_PENDING) return false;
    // On a time-out the operation is cancelled and then waited for with TRUE. This ensures the
    // system is done with the OVERLAPPED and buffer, which live on the caller's stack, before this
    // returns. A timeoutMs of -1 becomes INFINITE through the cast.
    if (::WaitForSingleObject(overlapped.hEvent, static_cast<DWORD>(timeoutMs)) != WAIT_OBJECT_0) {
        ::CancelIo(handle);
        ::GetOverlappedResult(handle, &overlapped, &transferred, TRUE);
        return false;
    }
    return ::GetOverlappedResult(handle, &overlapped, &transferred, FALSE) != FALSE;
}

// A manual-reset event, unsignaled at start. handle is null when creation failed, and its users
// check for that.
struct Event {
    HANDLE handle = ::CreateEventW(nullptr, TRUE, FALSE, nullptr);
    ~Event() {
        if (handle != nullptr) ::CloseHandle(handle);
    }
};

}  // namespace

// Opens the pipe for writing only. When no instance is free or no server exists, the open fails
// and the returned client has no connection, so WriteAll returns false.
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

// Writes all bytes in one overlapped write and waits up to timeoutMs for it; true only when the
// written count matches. Empty input succeeds without touching the pipe.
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

// Several instances of the pipe wait for clients at once, as a listening socket keeps a
// backlog: clients that come while a message is being read find the pipe free.
constexpr int kWaitingInstances = 8;

// Owns the server's instances, each with its own event and OVERLAPPED, which stay at fixed places
// inside the heap-held listener while a connect is pending. The destructor cancels that pending
// I/O before closing each pipe.
struct NamedPipeServer::Listener {
    struct Instance {
        HANDLE pipe = INVALID_HANDLE_VALUE;
        Event connected;
        OVERLAPPED overlapped{};
    };
    std::wstring path;
    Instance instances[kWaitingInstances];

    ~Listener() {
        for (Instance& instance : instances) {
            if (instance.pipe == INVALID_HANDLE_VALUE) continue;
            ::CancelIo(instance.pipe);
            ::CloseHandle(instance.pipe);
        }
    }

    bool Create(int index) {
        Instance& instance = instances[index];
        // Only the first instance claims to be the first of its name, so Listen fails when another
        // server already owns the name. Every instance accepts inbound bytes only and refuses
        // clients from other machines.
        instance.pipe = ::CreateNamedPipeW(path.c_str(), PIPE_ACCESS_INBOUND | FILE_FLAG_OVERLAPPED | (index == 0 ? FILE_FLAG_FIRST_PIPE_INSTANCE : 0),
                                           PIPE_TYPE_BYTE | PIPE_READMODE_BYTE | PIPE_WAIT | PIPE_REJECT_REMOTE_CLIENTS,
                                           PIPE_UNLIMITED_INSTANCES, 4096, 4096, 0, nullptr);
        return instance.pipe != INVALID_HANDLE_VALUE && instance.connected.handle != nullptr && Arm(instance);
    }

    // Waits for the instance's next client; a client that came already marks it at once.
    static bool Arm(Instance& instance) {
        // The same OVERLAPPED serves each new client, so it is cleared and the event reset before
        // each connect.
        instance.overlapped = OVERLAPPED{};
        instance.overlapped.hEvent = instance.connected.handle;
        ::ResetEvent(instance.connected.handle);
        // The connect finished within the call; setting the event marks the instance ready for
        // NextMessage.
        if (::ConnectNamedPipe(instance.pipe, &instance.overlapped)) return ::SetEvent(instance.connected.handle) != FALSE;
        switch (::GetLastError()) {
        case ERROR_IO_PENDING: return true;
        // Connected, or connected and gone again with its bytes still to read.
        case ERROR_PIPE_CONNECTED:
        case ERROR_NO_DATA: return ::SetEvent(instance.connected.handle) != FALSE;
        default: return false;
        }
    }
};

NamedPipeServer::NamedPipeServer() = default;
NamedPipeServer::~NamedPipeServer() = default;
NamedPipeServer::NamedPipeServer(NamedPipeServer&&) noexcept = default;
NamedPipeServer& NamedPipeServer::operator=(NamedPipeServer&&) noexcept = default;

// Creates all eight instances. If any fails, the partly built listener is destroyed, closing those
// already made, and an empty server is returned with the reason in error when one is given.
NamedPipeServer NamedPipeServer::Listen(std::string_view name, std::string* error) {
    NamedPipeServer server;
    auto listener = std::make_unique<Listener>();
    listener->path = PipePath(name);
    for (int index = 0; index < kWaitingInstances; ++index) {
        if (!listener->Create(index)) {
            if (error != nullptr) *error = "CreateNamedPipeW failed with error " + std::to_string(::GetLastError());
            return server;
        }
    }
    server.m_listener = std::move(listener);
    return server;
}

// Waits up to waitMs for any instance with a client. It reads that client's bytes until the client
// closes its end, a read fails, or nothing comes for stallMs. It then disconnects and re-arms the
// instance. The bytes that arrived are the message, possibly empty; nullopt means no client came
// in time.
std::optional<std::string> NamedPipeServer::NextMessage(int waitMs, int stallMs) {
    if (m_listener == nullptr) return std::nullopt;
    HANDLE events[kWaitingInstances];
    for (int index = 0; index < kWaitingInstances; ++index) events[index] = m_listener->instances[index].connected.handle;
    const DWORD woken = ::WaitForMultipleObjects(kWaitingInstances, events, FALSE, static_cast<DWORD>(waitMs));
    // WAIT_TIMEOUT and WAIT_FAILED both lie past the last event index. When several instances are
    // ready, the lowest index is returned.
    if (woken >= WAIT_OBJECT_0 + kWaitingInstances) return std::nullopt;
    Listener::Instance& instance = m_listener->instances[woken - WAIT_OBJECT_0];

    std::string message;
    Event readDone;
    char buffer[4096];
    while (readDone.handle != nullptr) {
        ::ResetEvent(readDone.handle);
        OVERLAPPED read{};
        read.hEvent = readDone.handle;
        DWORD got = 0;
        const BOOL started = ::ReadFile(instance.pipe, buffer, sizeof(buffer), &got, &read);
        if (!Finish(instance.pipe, read, started, got, stallMs) || got == 0) break;
        message.append(buffer, got);
    }
    ::DisconnectNamedPipe(instance.pipe);
    Listener::Arm(instance);
    return message;
}

}  // namespace platform
