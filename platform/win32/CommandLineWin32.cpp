// The command line as the system keeps it, split by the system's own rules.
#include "CommandLine.h"

#include "SystemNames.h"

#include <shellapi.h>

namespace platform {

std::wstring GetCommandLineW() { return ::GetCommandLineW(); }

std::optional<std::vector<std::wstring>> CommandLineToArgvW(const std::wstring& commandLine) {
    int count = 0;
    LPWSTR* arguments = ::CommandLineToArgvW(commandLine.c_str(), &count);
    if (arguments == nullptr) return std::nullopt;
    std::vector<std::wstring> result(arguments, arguments + count);
    ::LocalFree(arguments);
    return result;
}

}  // namespace platform
