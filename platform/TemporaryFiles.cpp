// A temporary is named "<file>.tmp-<pid>-<start time>-<n>": its writer, so that a temporary
// left by a killed writer can be told from one being written.
#include "TemporaryFiles.h"

#include "FileIO.h"
#include "ProcessIdentity.h"

#include <atomic>
#include <charconv>

namespace platform {
namespace {

constexpr std::string_view kTemporaryMarker = ".tmp-";

// "<pid>-<start time>-..." after the marker: the process that wrote the temporary.
bool ParseTemporaryOwner(std::string_view rest, ProcessIdentity& owner) {
    const char* end = rest.data() + rest.size();
    auto [afterPid, pidError] = std::from_chars(rest.data(), end, owner.pid);
    if (pidError != std::errc() || afterPid == end || *afterPid != '-') return false;
    auto [afterStart, startError] = std::from_chars(afterPid + 1, end, owner.startTime);
    return startError == std::errc() && afterStart != end && *afterStart == '-';
}

}  // namespace

std::string TemporaryPathFor(const std::string& path) {
    static std::atomic<unsigned> counter{0};
    const ProcessIdentity self = CurrentProcessIdentity();
    return path + std::string(kTemporaryMarker) + std::to_string(self.pid) + "-" + std::to_string(self.startTime) +
           "-" + std::to_string(counter++);
}

bool IsStaleTemporary(std::string_view name, std::string_view prefix) {
    if (!name.starts_with(prefix)) return false;
    const std::size_t marker = name.find(kTemporaryMarker, prefix.size());
    if (marker == std::string_view::npos || (!prefix.empty() && marker != prefix.size())) return false;
    ProcessIdentity owner;
    return ParseTemporaryOwner(name.substr(marker + kTemporaryMarker.size()), owner) && !IsProcessAlive(owner);
}

}  // namespace platform
