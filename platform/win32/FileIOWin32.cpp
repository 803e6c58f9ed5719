// State files on the system's file interface. Narrow paths are text of the system code page,
// as the callers make them.
#include "FileIO.h"

#include "SystemNames.h"
#include "TemporaryFiles.h"
#include "Text.h"

#include <io.h>

namespace platform {
namespace {

// Every narrow path in this file passes through here before a wide system call, read as text of
// the system code page.
std::wstring Wide(const std::string& path) { return MultiByteToWide(CP_ACP, path); }

// Closes the handle it holds when it leaves scope, so each early return in ReadFileBounded
// releases the file. INVALID_HANDLE_VALUE marks that no handle is held.
struct FileHandle {
    HANDLE handle = INVALID_HANDLE_VALUE;
    ~FileHandle() {
        if (handle != INVALID_HANDLE_VALUE) ::CloseHandle(handle);
    }
};

// Opens a regular disk file only: a directory, a pipe or a device at the path is refused.
HANDLE OpenRegular(const std::string& path, DWORD access, DWORD disposition) {
    // Sharing read, write and delete lets other processes open, replace or delete the file while
    // this handle is open. A failed open returns INVALID_HANDLE_VALUE unchanged.
    const HANDLE file = ::CreateFileW(Wide(path).c_str(), access, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                      nullptr, disposition, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return file;
    BY_HANDLE_FILE_INFORMATION info{};
    // Once the file is open, the handle itself is checked. Anything that is not a disk file, or
    // whose attributes mark a directory, is closed and reported as INVALID_HANDLE_VALUE, the same
    // value as a failed open.
    if (::GetFileType(file) != FILE_TYPE_DISK || !::GetFileInformationByHandle(file, &info) ||
        (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
        ::CloseHandle(file);
        return INVALID_HANDLE_VALUE;
    }
    return file;
}

}  // namespace

// Reads the whole file into out in 8192-byte chunks, and out changes only on success. With
// maxBytes 10000 and a 12000-byte file, the first chunk brings 8192 and the second 3808; since
// 12000 > 10000, false is returned before the rest is kept. An empty file succeeds with an empty
// out.
bool ReadFileBounded(const std::string& path, std::size_t maxBytes, std::string& out) {
    FileHandle file{OpenRegular(path, GENERIC_READ, OPEN_EXISTING)};
    if (file.handle == INVALID_HANDLE_VALUE) return false;
    std::string data;
    char buffer[8192];
    while (true) {
        DWORD got = 0;
        // A read that fails is a failure, never the end of the file.
        if (!::ReadFile(file.handle, buffer, sizeof(buffer), &got, nullptr)) return false;
        if (got == 0) break;
        if (data.size() + got > maxBytes) return false;
        data.append(buffer, got);
    }
    out = std::move(data);
    return true;
}

// Searches the folder of path for names that begin with its file name and deletes each one
// IsStaleTemporary accepts. For C:\data\state.ini the search is C:\data\state.ini*. A path with no
// separator searches "." with the whole path as prefix. A failed search, as for a missing folder,
// does nothing.
void RemoveStaleTemporaries(const std::string& path) {
    const std::size_t slash = path.find_last_of("\\/");
    const std::string folder = slash == std::string::npos ? "." : path.substr(0, slash);
    const std::string prefix = slash == std::string::npos ? path : path.substr(slash + 1);
    WIN32_FIND_DATAW found{};
    const HANDLE search = ::FindFirstFileW(Wide(folder + "\\" + prefix + "*").c_str(), &found);
    if (search == INVALID_HANDLE_VALUE) return;
    do {
        const std::string name = WideToMultiByte(CP_ACP, found.cFileName);
        if (IsStaleTemporary(name, prefix)) ::DeleteFileW(Wide(folder + "\\" + name).c_str());
    } while (::FindNextFileW(search, &found));
    ::FindClose(search);
}

// Writes through the callback into a temporary file beside path, then renames it over path, so
// readers see either the old file or the whole new one. An existing directory, read-only file or
// device at path is refused before anything is touched.
bool WriteFileAtomically(const std::string& path, const std::function<bool(std::FILE*)>& write) {
    const DWORD attributes = ::GetFileAttributesW(Wide(path).c_str());
    const bool exists = attributes != INVALID_FILE_ATTRIBUTES;
    if (exists && (attributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_DEVICE)) != 0) return false;

    RemoveStaleTemporaries(path);
    const std::string temporary = TemporaryPathFor(path);
    // Mode x makes the open fail if the temporary already exists, so no existing file is written
    // over; stale ones were cleared just before.
    std::FILE* file = ::_wfopen(Wide(temporary).c_str(), L"wbx");
    if (file == nullptr) return false;
    // Both flushes must succeed before the rename: fflush empties the C buffer into the system,
    // and FlushFileBuffers pushes the system's cache to disk. The && order skips the flushes once
    // the callback returns false.
    const bool written = write(file) && std::fflush(file) == 0 && ::FlushFileBuffers(reinterpret_cast<HANDLE>(::_get_osfhandle(::_fileno(file))));
    const bool closed = std::fclose(file) == 0;
    // Any failure, including a failed close or rename, deletes the temporary and leaves path as it
    // was. The rename is write-through and replaces an existing file.
    if (!written || !closed ||
        !::MoveFileExW(Wide(temporary).c_str(), Wide(path).c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
        ::DeleteFileW(Wide(temporary).c_str());
        return false;
    }
    return true;
}

// Runs the same kind of callback against a temporary stream and returns its bytes. The size comes
// from seeking to the end, then the stream is rewound and read whole. out changes only when every
// step worked, and closing the tmpfile stream removes it.
bool WriteToString(const std::function<bool(std::FILE*)>& write, std::string& out) {
    std::FILE* file = std::tmpfile();
    if (file == nullptr) return false;
    bool ok = write(file) && std::fflush(file) == 0 && std::fseek(file, 0, SEEK_END) == 0;
    const long size = ok ? std::ftell(file) : -1;
    ok = ok && size >= 0 && std::fseek(file, 0, SEEK_SET) == 0;
    std::string data(ok ? static_cast<std::size_t>(size) : 0, '\0');
    ok = ok && std::fread(data.data(), 1, data.size(), file) == data.size();
    std::fclose(file);
    if (ok) out = std::move(data);
    return ok;
}

// True for anything whose attributes can be read, directories included.
bool PathFileExists(const std::string& path) { return ::GetFileAttributesW(Wide(path).c_str()) != INVALID_FILE_ATTRIBUTES; }

bool IsDirectory(const std::string& path) {
    const DWORD attributes = ::GetFileAttributesW(Wide(path).c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

// Creates one level only; an existing directory or a missing parent makes the system call fail,
// giving false.
bool CreateDirectory(const std::string& path) { return ::CreateDirectoryW(Wide(path).c_str(), nullptr) != FALSE; }

// Refuses a missing path and a directory before calling the system, so DeleteFileW is only reached
// for something that is not a directory.
bool DeleteFile(const std::string& path) {
    const DWORD attributes = ::GetFileAttributesW(Wide(path).c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) return false;
    return ::DeleteFileW(Wide(path).c_str()) != FALSE;
}

// Appends with FILE_APPEND_DATA: each write lands whole at the end, whoever else appends.
AppendOnlyFile::AppendOnlyFile(const std::string& path)
    : m_hFile(reinterpret_cast<std::intptr_t>(OpenRegular(path, FILE_APPEND_DATA | SYNCHRONIZE, OPEN_ALWAYS))) {}

AppendOnlyFile::~AppendOnlyFile() {
    if (IsOpen()) ::CloseHandle(reinterpret_cast<HANDLE>(m_hFile));
}

// Writes bytes as one write under an exclusive lock on the whole file range. If the write is cut
// short, the file is truncated back to the size it had before. Returns true only when every byte
// was written.
bool AppendOnlyFile::Append(std::string_view bytes) const {
    if (!IsOpen()) return false;
    const HANDLE file = reinterpret_cast<HANDLE>(m_hFile);
    // Whole or not at all: the lock keeps other writers out of the moment between a write
    // cut short (a full disk) and its taking back.
    OVERLAPPED whole{};
    // Offset zero and a length of MAXDWORD:MAXDWORD cover every byte the file could hold. The call
    // waits until no other process holds a conflicting lock.
    if (!::LockFileEx(file, LOCKFILE_EXCLUSIVE_LOCK, 0, MAXDWORD, MAXDWORD, &whole)) return false;
    LARGE_INTEGER before{};
    const bool sized = ::GetFileSizeEx(file, &before) != FALSE;
    DWORD written = 0;
    const bool complete = ::WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr) &&
                          written == bytes.size();
    if (!complete && sized) {
        // Truncating needs write access that the append-only handle lacks, so a second handle on
        // the same file sets the end back to the size read before the write. Without that size,
        // nothing is cut.
        const HANDLE truncating = ::ReOpenFile(file, GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, 0);
        if (truncating != INVALID_HANDLE_VALUE) {
            ::SetFilePointerEx(truncating, before, nullptr, FILE_BEGIN);
            ::SetEndOfFile(truncating);
            ::CloseHandle(truncating);
        }
    }
    ::UnlockFileEx(file, 0, MAXDWORD, MAXDWORD, &whole);
    return complete;
}

// Succeeds when a regular file can be created at path, emptying one already there. The file is
// then closed and deleted, whatever it held before.
bool ProbeWritableFile(const std::string& path) {
    const HANDLE file = OpenRegular(path, GENERIC_WRITE, CREATE_ALWAYS);
    if (file == INVALID_HANDLE_VALUE) return false;
    ::CloseHandle(file);
    ::DeleteFileW(Wide(path).c_str());
    return true;
}

}  // namespace platform
