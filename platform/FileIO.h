#pragma once
// Small file operations with the guarantees the system needs: state files that are only ever
// regular files (a FIFO or a device in their place is refused, never waited on), bounded
// reads, replacement that never leaves a half-written file, and appends that keep lines
// whole.
#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>

namespace platform {

// Reads a whole regular file of at most maxBytes. False when it cannot be read or is larger.
bool ReadFileBounded(const std::string& path, std::size_t maxBytes, std::string& out);

// Writes a new version of path through `write` into a temporary file in the same
// directory, then renames it over path. The file keeps its permissions; a new one gets
// the usual ones. False (and path untouched) when any step or `write` fails, or when an
// existing file is not a writable regular file. Temporaries that killed writers left
// beside path are removed first.
bool WriteFileAtomically(const std::string& path, const std::function<bool(std::FILE*)>& write);

// Runs a writer of a stream into memory: the bytes it wrote, in `out`. False when the writer
// or the memory stream fails.
bool WriteToString(const std::function<bool(std::FILE*)>& write, std::string& out);

// A name beside path for a temporary file of this process, unique within it; it names the
// process, so RemoveStaleTemporaries can tell when its writer is gone.
std::string TemporaryPathFor(const std::string& path);
// Removes the temporaries of `path` (made by TemporaryPathFor) whose writing process has
// ended. With an empty file name part (a folder followed by "/"), every such temporary in
// that folder is examined.
void RemoveStaleTemporaries(const std::string& path);

bool PathFileExists(const std::string& path);
bool IsDirectory(const std::string& path);
// Creates one directory (parents are not created). False when it could not be made.
bool CreateDirectory(const std::string& path);
// Deletes one file (never a directory). True when it was there and is gone.
bool DeleteFile(const std::string& path);

// A regular file opened for appending; each Append is one write call, so lines written by
// several processes at once never interleave, and is kept whole or not at all: what a full
// disk cuts short is taken back.
class AppendOnlyFile {
public:
    AppendOnlyFile() = default;
    explicit AppendOnlyFile(const std::string& path);
    ~AppendOnlyFile();
    AppendOnlyFile(const AppendOnlyFile&) = delete;
    AppendOnlyFile& operator=(const AppendOnlyFile&) = delete;

    bool IsOpen() const { return m_hFile != kNoFile; }
    bool Append(std::string_view bytes) const;

private:
    // The system's handle of the open file.
    static constexpr std::intptr_t kNoFile = -1;
    std::intptr_t m_hFile = kNoFile;
};

// Creates (or truncates) a regular file and deletes it again: true when the directory takes
// new files.
bool ProbeWritableFile(const std::string& path);

}  // namespace platform
