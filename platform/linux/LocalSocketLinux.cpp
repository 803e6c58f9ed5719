/*
 * Implements LocalSocket on non-blocking Unix-domain stream sockets. Each blocking step is a
 * non-blocking call retried after poll, waiting only for the time left to a steady-clock deadline.
 * Connect and Listen share NewSocketFor for the address and the socket, and peer checks go through
 * SO_PEERCRED. A LocalSocket owns one descriptor, closes it on destruction and hands it over on
 * move; -1 means it holds none.
 */
#include "LocalSocket.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace platform {
namespace {

int RemainingMs(Deadline deadline) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    // A passed deadline gives 0, so poll then only checks readiness without waiting.
    return left.count() < 0 ? 0 : static_cast<int>(left.count());
}

// Waits for the events before the deadline; false on time-out or error.
bool WaitFor(int fd, short events, Deadline deadline) {
    // When a signal interrupts poll, the wait restarts with whatever time is then left.
    while (true) {
        pollfd entry{fd, events, 0};
        const int ready = poll(&entry, 1, RemainingMs(deadline));
        if (ready > 0) return true;
        if (ready == 0) return false;
        if (errno != EINTR) return false;
    }
}

bool FillAddress(const std::string& path, sockaddr_un& address, std::string* error) {
    address = {};
    address.sun_family = AF_UNIX;
    // The path and its terminating NUL must both fit in sun_path, so a path exactly as long as
    // sun_path is refused.
    if (path.size() >= sizeof(address.sun_path)) {
        if (error != nullptr) *error = path + ": socket path too long";
        return false;
    }
    std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
    return true;
}

void SetError(std::string* error, const std::string& what) {
    if (error != nullptr) *error = what + ": " + std::strerror(errno);
}

// A non-blocking stream socket, with the address of path filled in.
LocalSocket NewSocketFor(const std::string& path, sockaddr_un& address, std::string* error) {
    if (!FillAddress(path, address, error)) return {};
    LocalSocket socket(::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0));
    if (!socket.IsValid()) SetError(error, "socket");
    return socket;
}

}  // namespace

LocalSocket::~LocalSocket() {
    if (m_nFd >= 0) close(m_nFd);
}

LocalSocket& LocalSocket::operator=(LocalSocket&& other) noexcept {
    if (this != &other) {
        if (m_nFd >= 0) close(m_nFd);
        // Release leaves other holding -1, so its destructor closes nothing.
        m_nFd = other.Release();
    }
    return *this;
}

int LocalSocket::Release() {
    const int fd = m_nFd;
    m_nFd = -1;
    return fd;
}

bool PeerIsSameUser(int fd) {
    ucred credentials{};
    socklen_t length = sizeof(credentials);
    // Compares the peer's uid, recorded at connect time, with this process's real uid. A failing
    // query counts as another user.
    return getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &credentials, &length) == 0 && credentials.uid == getuid();
}

LocalSocket LocalSocket::Connect(const std::string& path, Deadline deadline, std::string* error) {
    sockaddr_un address;
    LocalSocket socket = NewSocketFor(path, address, error);
    if (!socket.IsValid()) return {};
    // A listener whose backlog is full refuses a non-blocking connect with EAGAIN; nothing
    // is in progress then, so the connect is tried again until the deadline.
    int connected;
    while ((connected = connect(socket.Fd(), reinterpret_cast<const sockaddr*>(&address), sizeof(address))) != 0 &&
           (errno == EAGAIN || errno == EINTR) && RemainingMs(deadline) > 0) {
        // Sleeps about 1 ms between tries.
        poll(nullptr, 0, 1);
    }
    if (connected != 0) {
        if (errno != EINPROGRESS) {
            SetError(error, path);
            return {};
        }
        // EINPROGRESS means the connect goes on in the background. It has finished once the socket
        // becomes writable, and SO_ERROR then tells whether it succeeded.
        int pending = 0;
        socklen_t length = sizeof(pending);
        if (!WaitFor(socket.Fd(), POLLOUT, deadline) ||
            getsockopt(socket.Fd(), SOL_SOCKET, SO_ERROR, &pending, &length) != 0 || pending != 0) {
            // A time-out leaves no pending error, so ETIMEDOUT supplies the error text.
            errno = pending != 0 ? pending : ETIMEDOUT;
            SetError(error, path);
            return {};
        }
    }
    if (!PeerIsSameUser(socket.Fd())) {
        if (error != nullptr) *error = path + ": listener belongs to another user";
        return {};
    }
    return socket;
}

LocalSocket LocalSocket::Listen(const std::string& path, std::string* error) {
    sockaddr_un address;
    LocalSocket socket = NewSocketFor(path, address, error);
    if (!socket.IsValid()) return {};
    // bind fails when a file already exists at path, so any file there is removed first.
    unlink(path.c_str());
    if (bind(socket.Fd(), reinterpret_cast<const sockaddr*>(&address), sizeof(address)) != 0 ||
        listen(socket.Fd(), SOMAXCONN) != 0) {
        SetError(error, path);
        return {};
    }
    return socket;
}

bool LocalSocket::WriteAll(std::string_view bytes, Deadline deadline) const {
    while (!bytes.empty()) {
        // MSG_NOSIGNAL turns a closed peer into an EPIPE failure instead of a SIGPIPE, and
        // MSG_DONTWAIT keeps each send from blocking. A partial write just advances the view, and
        // a write of zero bytes counts as failure.
        const ssize_t written = send(m_nFd, bytes.data(), bytes.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
        if (written > 0) {
            bytes.remove_prefix(static_cast<std::size_t>(written));
        } else if (written < 0 && (errno == EAGAIN || errno == EINTR)) {
            if (!WaitFor(m_nFd, POLLOUT, deadline)) return false;
        } else {
            return false;
        }
    }
    return true;
}

long LocalSocket::ReadSome(char* buffer, std::size_t size, Deadline deadline) const {
    while (true) {
        // Data already queued is returned at once, even when the deadline has passed.
        const ssize_t got = recv(m_nFd, buffer, size, MSG_DONTWAIT);
        if (got >= 0) return got;
        if (errno != EAGAIN && errno != EINTR) return -1;
        if (!WaitFor(m_nFd, POLLIN, deadline)) return -1;
    }
}

bool LocalSocket::WaitUntilReadable(Deadline deadline) const { return WaitFor(m_nFd, POLLIN, deadline); }

LocalSocket LocalSocket::AcceptSameUser() const {
    while (true) {
        // A connection from another user is closed when peer is replaced on the next pass, and the
        // loop takes the next one. An empty queue ends the loop with an invalid socket, leaving
        // errno as accept4 set it.
        LocalSocket peer(accept4(m_nFd, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC));
        if (!peer.IsValid()) return {};
        if (PeerIsSameUser(peer.Fd())) return peer;
    }
}

}  // namespace platform
