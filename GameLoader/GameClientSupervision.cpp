/*
 * Finds and ends the game client processes named in GameClientList. GetProcessIdByName scans a
 * process snapshot and caches each match's identity in Found. KillProcess then ends that very
 * process rather than whatever later holds the same id. KillGameLoop repeats check-then-kill up to
 * kMaxPasses times, one second apart, and falls back to RunTaskKill when a direct kill fails.
 */
#include "GameClientSupervision.h"

#include "Logger.h"

#include "Directories.h"
#include "Process.h"
#include "ProcessSnapshot.h"
#include "Text.h"

#include <chrono>
#include <cstring>
#include <map>
#include <thread>

namespace {

// Returned when nothing matches; callers compare against this value rather than 0.
constexpr std::uint32_t kNoProcess = 0xFFFFFFFF;
constexpr int kMaxPasses = 30;

// The processes GetProcessIdByName found, by id: KillProcess ends only that very process.
std::map<std::uint32_t, platform::ProcessIdentity>& Found() {
    // A function-local static: entries are added on each match and never removed, so an id keeps
    // the identity of its latest match.
    static std::map<std::uint32_t, platform::ProcessIdentity> found;
    return found;
}

bool OpenProcess(std::uint32_t processId, platform::ProcessIdentity& process) {
    const auto it = Found().find(processId);
    // An id never found by name falls back to the identity the platform gives for it now.
    process = it != Found().end() ? it->second : platform::IdentityOf(static_cast<int>(processId));
    return platform::IsProcessAlive(process);
}

}  // namespace

const std::vector<std::wstring>& GameClientList() {
    static const std::vector<std::wstring> list = {std::wstring(L"vornakel") + platform::kExecutableSuffix};
    return list;
}

std::uint32_t GetProcessIdByName(const std::wstring& name) {
    if (name.empty()) return kNoProcess;
    const std::vector<platform::ProcessEntry> processes = platform::SnapshotProcesses();
    if (processes.empty()) return kNoProcess;
    const std::string wanted = platform::WideToUtf8(name);
    for (const platform::ProcessEntry& process : processes) {
        LOG_WRITE(0, L"Process32Next processName:" << platform::Utf8ToWide(process.executableName));
        // The names are compared as exact UTF-8 bytes, and the first matching entry in snapshot
        // order wins.
        if (process.executableName == wanted) {
            const auto id = static_cast<std::uint32_t>(process.identity.pid);
            Found()[id] = process.identity;
            return id;
        }
    }
    return kNoProcess;
}

bool KillProcess(std::uint32_t processId) {
    platform::ProcessIdentity process;
    if (!OpenProcess(processId, process)) {
        LOG_WRITE(0, L"OpenProcess1 " << processId << L" falsed code:" << ESRCH);
        // There is no privilege to ask for here: the user's own processes are open to it.
        LOG_WRITE(0, L"EnableDebugPrivilege " << processId << L" true");
        if (!OpenProcess(processId, process)) {
            LOG_WRITE(0, L"OpenProcess2 " << processId << L" falsed code:" << ESRCH);
            return false;
        }
    }
    return platform::TerminateProcess(process);
}

void KillGeneralProcess() {
    for (const std::wstring& name : GameClientList()) {
        const std::uint32_t id = GetProcessIdByName(name);
        // When no process is found or the direct kill succeeds, nothing more is needed; only a
        // failed kill falls back to a kill by name.
        if (id == kNoProcess || KillProcess(id)) continue;
        int errorCode = 0;
        if (!platform::RunTaskKill(platform::WideToMultiByte(CP_ACP, name), &errorCode)) {
            LOG_WRITE(0, L"KillProcess " << name << L" falsed code:" << errorCode);
        }
    }
}

bool GeneralProcessExist() {
    for (const std::wstring& name : GameClientList()) {
        const std::uint32_t id = GetProcessIdByName(name);
        if (id != kNoProcess) {
            LOG_WRITE(0, L"GeneralProcessExist,GetProcessIdByName " << name << L" idProcess:" << id);
            return true;
        }
    }
    return false;
}

void KillGameLoop() {
    // The loop stops as soon as no client is found. Otherwise it gives up after 30 passes, about
    // 30 seconds, even if a client keeps reappearing.
    for (int pass = 1; pass <= kMaxPasses; ++pass) {
        if (!GeneralProcessExist()) return;
        KillGeneralProcess();
        std::this_thread::sleep_for(std::chrono::seconds(1));  // the steady clock: a clock change never shortens it
    }
}
