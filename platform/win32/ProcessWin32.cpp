// Programs start through CreateProcessW with a command line that the system's splitter gives
// back as the arguments, one by one.
#include "Process.h"

#include "CommandLine.h"
#include "SystemNames.h"
#include "Text.h"

namespace platform {

bool SpawnDetached(const std::string& program, const std::vector<std::string>& arguments, int* errorCode) {
    std::vector<std::wstring> wide = {Utf8ToWide(program)};
    for (const std::string& argument : arguments) wide.push_back(Utf8ToWide(argument));
    std::wstring commandLine = BuildCommandLine(wide);
    STARTUPINFOW startup{};
    startup.cb = sizeof(startup);
    PROCESS_INFORMATION started{};
    if (!::CreateProcessW(wide[0].c_str(), commandLine.data(), nullptr, nullptr, FALSE,
                          DETACHED_PROCESS | CREATE_NEW_PROCESS_GROUP | CREATE_UNICODE_ENVIRONMENT, nullptr, nullptr,
                          &startup, &started)) {
        if (errorCode != nullptr) *errorCode = static_cast<int>(::GetLastError());
        return false;
    }
    ::CloseHandle(started.hThread);
    ::CloseHandle(started.hProcess);
    return true;
}

// The system's own task-kill program, started as WinExec starts a command line.
bool RunTaskKill(const std::string& imageName, int* errorCode) {
    const std::string command = "taskkill /f /im " + imageName;
    const UINT started = ::WinExec(command.c_str(), SW_HIDE);
    if (started > 31) return true;
    if (errorCode != nullptr) *errorCode = static_cast<int>(started);
    return false;
}

}  // namespace platform
