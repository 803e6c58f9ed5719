// The system's process list (Toolhelp32), and termination that first checks the process is
// still the one found.
#include "ProcessSnapshot.h"

#include "SystemNames.h"
#include "Text.h"

#include <algorithm>
#include <tlhelp32.h>

namespace platform {

std::vector<ProcessEntry> SnapshotProcesses() {
    std::vector<ProcessEntry> processes;
    const HANDLE snapshot = ::CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
    if (snapshot == INVALID_HANDLE_VALUE) return processes;
    PROCESSENTRY32W entry{};
    entry.dwSize = sizeof(entry);
    for (BOOL more = ::Process32FirstW(snapshot, &entry); more; more = ::Process32NextW(snapshot, &entry)) {
        const ProcessIdentity identity = IdentityOf(static_cast<int>(entry.th32ProcessID));
        if (identity.startTime == 0) continue;  // gone, or not this user's to look at
        processes.push_back(ProcessEntry{identity, WideToUtf8(entry.szExeFile)});
    }
    ::CloseHandle(snapshot);
    std::sort(processes.begin(), processes.end(),
              [](const ProcessEntry& a, const ProcessEntry& b) { return a.identity.pid < b.identity.pid; });
    return processes;
}

bool TerminateProcess(const ProcessIdentity& process, int* error) {
    const HANDLE handle = ::OpenProcess(PROCESS_TERMINATE | PROCESS_QUERY_LIMITED_INFORMATION, FALSE, static_cast<DWORD>(process.pid));
    if (handle == nullptr) {
        if (error != nullptr) *error = static_cast<int>(::GetLastError());
        return false;
    }
    // The handle pins the process: once it is the one found, it stays that one.
    FILETIME created{}, exited{}, kernel{}, user{};
    const bool same = ::GetProcessTimes(handle, &created, &exited, &kernel, &user) &&
                      ((static_cast<std::uint64_t>(created.dwHighDateTime) << 32) | created.dwLowDateTime) == process.startTime;
    const bool ended = same && ::TerminateProcess(handle, 0) != FALSE;
    if (!ended && error != nullptr) *error = same ? static_cast<int>(::GetLastError()) : ERROR_INVALID_PARAMETER;
    ::CloseHandle(handle);
    return ended;
}

}  // namespace platform
