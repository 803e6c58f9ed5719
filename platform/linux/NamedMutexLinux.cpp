/*
 * Holds an exclusive flock on a lock file in the session runtime folder, named after the mutex,
 * for as long as the NamedMutex lives; closing the descriptor in the destructor releases the lock.
 * When another holder already has the lock, m_nLastError becomes ERROR_ALREADY_EXISTS with no
 * error text. Other failures keep the errno together with a message.
 */
#include "NamedMutex.h"

#include "FileDescriptors.h"
#include "FileIO.h"
#include "SessionDir.h"
#include "Text.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace platform {
namespace {

// A mutex name may hold any character; "/" cannot be part of a file name.
std::string LockFileName(const std::wstring& name) {
    std::string file = WideToUtf8(name);
    // For example, the name a/b gives mutex-a_b.lock.
    for (char& c : file) {
        if (c == '/') c = '_';
    }
    return "mutex-" + file + ".lock";
}

}  // namespace

NamedMutex::NamedMutex(const std::wstring& name) {
    const std::string dir = SessionRuntimeDir(&m_strError);
    if (dir.empty()) {
        m_nLastError = EACCES;
        return;
    }
    const std::string path = dir + "/" + LockFileName(name);
    const int fd = OpenLockFile(path);
    if (fd < 0) {
        m_nLastError = static_cast<unsigned long>(errno);
        m_strError = path + ": " + std::strerror(errno);
        return;
    }
    if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
        m_nLastError = errno == EWOULDBLOCK ? ERROR_ALREADY_EXISTS : static_cast<unsigned long>(errno);
        if (m_nLastError != ERROR_ALREADY_EXISTS) m_strError = path + ": " + std::strerror(errno);
        close(fd);
        return;
    }
    m_hName = fd;
}

NamedMutex::~NamedMutex() {
    if (m_hName >= 0) close(static_cast<int>(m_hName));
}

}  // namespace platform
