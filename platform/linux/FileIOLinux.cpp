/*
 * Implements the file helpers with POSIX calls: opening only regular files without blocking,
 * bounded reads, writes that replace a file through a temporary and a rename, writes into memory,
 * and an append-only file. ReadFileBounded, OpenLockFile and AppendOnlyFile open through
 * OpenRegularFile, so a FIFO or a device at their path is refused rather than waited on.
 * WriteFileAtomically clears stale temporaries beside the target before it makes its own.
 */
#include "FileIO.h"

#include "FileDescriptors.h"

#include "ProcessIdentity.h"
#include "TemporaryFiles.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cerrno>
#include <cstdlib>

namespace platform {

int OpenRegularFile(const std::string& path, int flags, unsigned mode) {
    // O_NONBLOCK keeps open from waiting on a FIFO that has no writer; the flag is cleared once
    // the file proves to be regular.
    const int fd = open(path.c_str(), flags | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, static_cast<mode_t>(mode));
    if (fd < 0) return -1;
    struct stat info {};
    if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        close(fd);
        errno = EINVAL;
        return -1;
    }
    fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    return fd;
}

int OpenLockFile(const std::string& path) {
    int fd = OpenRegularFile(path, O_RDWR | O_CREAT, 0600);
    // Only the not-regular case is retried after unlinking. A directory cannot be unlinked, so it
    // still yields -1.
    if (fd < 0 && errno == EINVAL && unlink(path.c_str()) == 0) fd = OpenRegularFile(path, O_RDWR | O_CREAT, 0600);
    return fd;
}

bool ReadFileBounded(const std::string& path, std::size_t maxBytes, std::string& out) {
    const int fd = OpenRegularFile(path, O_RDONLY);
    if (fd < 0) return false;
    std::string data;
    char buffer[8192];
    bool ok = true;
    while (true) {
        const ssize_t got = read(fd, buffer, sizeof(buffer));
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) {
            ok = false;
            break;
        }
        if (got == 0) break;
        // With maxBytes 65536, a file of 65537 bytes fails on the read that crosses the limit, and
        // out keeps its old content.
        if (data.size() + static_cast<std::size_t>(got) > maxBytes) {
            ok = false;
            break;
        }
        data.append(buffer, static_cast<std::size_t>(got));
    }
    close(fd);
    if (ok) out = std::move(data);
    return ok;
}

void RemoveStaleTemporaries(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    // The path "/log" gives folder "/" and prefix "log"; a bare name uses the current folder.
    const std::string folder = slash == std::string::npos ? "." : path.substr(0, slash == 0 ? 1 : slash);
    const std::string prefix = (slash == std::string::npos ? path : path.substr(slash + 1));
    DIR* dir = opendir(folder.c_str());
    if (dir == nullptr) return;
    while (const dirent* entry = readdir(dir)) {
        if (IsStaleTemporary(entry->d_name, prefix)) unlinkat(dirfd(dir), entry->d_name, 0);
    }
    closedir(dir);
}

bool WriteFileAtomically(const std::string& path, const std::function<bool(std::FILE*)>& write) {
    struct stat existing {};
    const bool exists = stat(path.c_str(), &existing) == 0;
    // An existing target must be a regular file that the caller may write, or nothing is written.
    if (exists && (!S_ISREG(existing.st_mode) || access(path.c_str(), W_OK) != 0)) return false;

    RemoveStaleTemporaries(path);
    const std::string temporary = TemporaryPathFor(path);
    const int fd = open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0) return false;
    // The replacement keeps the existing file's permission bits; a new file gets 0666 less the
    // umask.
    if (exists) fchmod(fd, existing.st_mode & 07777);
    std::FILE* file = fdopen(fd, "wb");
    if (file == nullptr) {
        close(fd);
        unlink(temporary.c_str());
        return false;
    }
    bool ok = write(file);
    // Flush, fsync and close all run even after a failed write. The rename happens only when every
    // step has succeeded, so the target is replaced only by complete data.
    ok = std::fflush(file) == 0 && ok;
    ok = fsync(fileno(file)) == 0 && ok;
    ok = std::fclose(file) == 0 && ok;
    if (ok) ok = rename(temporary.c_str(), path.c_str()) == 0;
    if (!ok) unlink(temporary.c_str());
    return ok;
}

bool WriteToString(const std::function<bool(std::FILE*)>& write, std::string& out) {
    char* buffer = nullptr;
    std::size_t size = 0;
    std::FILE* file = open_memstream(&buffer, &size);
    if (file == nullptr) return false;
    const bool ok = write(file);
    const bool closed = std::fclose(file) == 0;
    // open_memstream sets buffer and size only at fclose, which is why the copy comes after it.
    // The buffer is freed on every path.
    if (ok && closed) out.assign(buffer, size);
    std::free(buffer);
    return ok && closed;
}

bool PathFileExists(const std::string& path) { return access(path.c_str(), F_OK) == 0; }

bool DeleteFile(const std::string& path) { return unlink(path.c_str()) == 0; }

bool IsDirectory(const std::string& path) {
    struct stat info {};
    return stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

bool CreateDirectory(const std::string& path) { return mkdir(path.c_str(), 0777) == 0; }

AppendOnlyFile::AppendOnlyFile(const std::string& path)
    : m_hFile(OpenRegularFile(path, O_WRONLY | O_CREAT | O_APPEND, 0666)) {}

AppendOnlyFile::~AppendOnlyFile() {
    if (m_hFile >= 0) close(static_cast<int>(m_hFile));
}

bool AppendOnlyFile::Append(std::string_view bytes) const {
    if (m_hFile < 0) return false;
    const int fd = static_cast<int>(m_hFile);
    // Whole or not at all: a write cut short (a full disk, a size limit) is taken back, so no
    // fragment runs into the next line once space returns. The lock keeps other writers'
    // lines out of the moment between the write and its taking back.
    while (flock(fd, LOCK_EX) != 0 && errno == EINTR) {
    }
    // The size before the write is the length that a short write is cut back to.
    struct stat before {};
    const bool sized = fstat(fd, &before) == 0;
    ssize_t written;
    do {
        written = ::write(fd, bytes.data(), bytes.size());
    } while (written < 0 && errno == EINTR);
    const bool whole = written == static_cast<ssize_t>(bytes.size());
    if (!whole && sized && ftruncate(fd, before.st_size) != 0) {
        // Nothing more to do when even this fails; the next write's own check still holds.
    }
    flock(fd, LOCK_UN);
    return whole;
}

bool ProbeWritableFile(const std::string& path) {
    // O_TRUNC empties an existing regular file at the path, and the file is then removed in any
    // case.
    const int fd = OpenRegularFile(path, O_RDWR | O_CREAT | O_TRUNC, 0666);
    if (fd < 0) return false;
    close(fd);
    unlink(path.c_str());
    return true;
}

}  // namespace platform
