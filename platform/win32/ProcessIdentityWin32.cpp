// A process is its id with its creation time, so a recycled id never matches.
#include "ProcessIdentity.h"

#include "SystemNames.h"

namespace platform {
namespace {

// Joins the creation FILETIME into one 64-bit count. 0 means it could not be read, and the callers
// here treat 0 as no start time.
std::uint64_t CreationTime(HANDLE process) {
    FILETIME created{}, exited{}, kernel{}, user{};
    if (!::GetProcessTimes(process, &created, &exited, &kernel, &user)) return 0;
    return (static_cast<std::uint64_t>(created.dwHighDateTime) << 32) | created.dwLowDateTime;
}

}  // namespace

ProcessIdentity CurrentProcessIdentity() {
    return ProcessIdentity{static_cast<int>(::GetCurrentProcessId()), CreationTime(::GetCurrentProcess())};
}

// startTime stays 0 when the process cannot be opened or has already exited, so such a pid yields
// no start time.
ProcessIdentity IdentityOf(int pid) {
    ProcessIdentity identity{pid, 0};
    const HANDLE process = ::OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, static_cast<DWORD>(pid));
    if (process == nullptr) return identity;
    DWORD exitCode = 0;
    if (::GetExitCodeProcess(process, &exitCode) && exitCode == STILL_ACTIVE) identity.startTime = CreationTime(process);
    ::CloseHandle(process);
    return identity;
}

// An identity without a start time is never alive. Otherwise, reading the process now must give
// back an identity equal to the stored one.
bool IsProcessAlive(const ProcessIdentity& process) {
    return process.startTime != 0 && IdentityOf(process.pid) == process;
}

}  // namespace platform
