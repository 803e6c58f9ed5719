#pragma once
// Starting programs: detached from the caller, with their arguments as they are.
#include <string>
#include <vector>

namespace platform {

// Starts the program in a session of its own, with no descriptor of the caller's but
// standard input, output and error, in the caller's current directory and environment.
// Each argument reaches the program whole: nothing is split, quoted or handed to a shell.
// Nothing waits for the program (it is reaped when it ends). False, with the system's error
// code in `errorCode`, when the system refuses to start it (not there, not executable, not a
// program). Where the system names files by bytes, the texts are spelled in its code page.
bool SpawnDetached(const std::wstring& program, const std::vector<std::wstring>& arguments,
                   int* errorCode = nullptr);

// Ends every process of the user whose program has this file name, as the system's
// "taskkill /f /im NAME" does (on Linux the task-kill program shipped beside the running
// executable, never one found elsewhere). False, with the system's error code, when it could
// not be started.
bool RunTaskKill(const std::string& imageName, int* errorCode = nullptr);

}  // namespace platform
