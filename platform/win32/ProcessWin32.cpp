// Programs start through the shell with parameters that the system's splitter gives back as
// the arguments, one by one.
#include "Process.h"

#include "CommandLine.h"
#include "SystemNames.h"

#include <shellapi.h>

namespace platform {

bool SpawnDetached(const std::wstring& program, const std::vector<std::wstring>& arguments, int* errorCode) {
    const std::wstring parameters = JoinArguments(arguments);
    SHELLEXECUTEINFOW start{};
    start.cbSize = sizeof(start);
    // No box of the shell's about a failure (the caller reports it), and the start is
    // finished when the call returns, since the caller may end right after it.
    start.fMask = SEE_MASK_FLAG_NO_UI | SEE_MASK_NOASYNC;
    start.lpVerb = L"open";
    start.lpFile = program.c_str();
    start.lpParameters = parameters.empty() ? nullptr : parameters.c_str();
    start.nShow = SW_SHOWNORMAL;
    if (::ShellExecuteExW(&start)) return true;
    if (errorCode != nullptr) *errorCode = static_cast<int>(::GetLastError());
    return false;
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
