/*
 * Starts programs in a new session of their own, without waiting for them to end. Wide names and
 * arguments are converted to the system's multibyte encoding, and SpawnBytes does the spawning for
 * both callers. RunTaskKill runs a program named "taskkill" that lies in the module's directory,
 * passing it the image name to end.
 */
#include "Process.h"

#include "Directories.h"
#include "Text.h"

#include <cstring>
#include <spawn.h>
#include <sys/wait.h>
#include <thread>

extern char** environ;

namespace platform {
namespace {

// argv only borrows the buffers of program and arguments, so they must outlive the posix_spawn
// call. The list ends in nullptr as exec requires.
bool SpawnBytes(const std::string& program, const std::vector<std::string>& arguments, int* errorCode) {
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(program.c_str()));
    for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // Every descriptor from 3 up is closed in the child, so it inherits only standard input,
    // output and error.
    posix_spawn_file_actions_addclosefrom_np(&actions, 3);
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSID);
    pid_t pid = -1;
    // posix_spawn returns its error number rather than setting errno. That number is stored only
    // when errorCode is non-null.
    const int failure = posix_spawn(&pid, program.c_str(), &actions, &attributes, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attributes);
    if (failure != 0) {
        if (errorCode != nullptr) *errorCode = failure;
        return false;
    }
    // The program is not ours to wait for; this only keeps it from lingering as a zombie
    // should it end while the caller still runs.
    std::thread([pid] { waitpid(pid, nullptr, 0); }).detach();
    return true;
}

}  // namespace

bool SpawnDetached(const std::wstring& program, const std::vector<std::wstring>& arguments, int* errorCode) {
    std::vector<std::string> bytes;
    for (const std::wstring& argument : arguments) bytes.push_back(WideToMultiByte(CP_ACP, argument));
    return SpawnBytes(WideToMultiByte(CP_ACP, program), bytes, errorCode);
}

bool RunTaskKill(const std::string& imageName, int* errorCode) {
    const std::string taskkill = WideToMultiByte(CP_ACP, GetModuleDir()) + "/taskkill";
    return SpawnBytes(taskkill, {"/f", "/im", imageName}, errorCode);
}

}  // namespace platform
