/*
 * Splits a command line into arguments by the Windows rules, and builds the process's own command
 * line from its arguments. The first token is the program name, taken as written up to the closing
 * quote or the first blank. Later tokens follow the backslash and quote rules, and an empty line
 * yields only the module path.
 */
#include "CommandLine.h"

#include "Directories.h"
#include "ProcessArguments.h"

namespace platform {
namespace {

bool IsBlank(wchar_t c) { return c == L' ' || c == L'\t'; }

}  // namespace

std::wstring GetCommandLineW() { return BuildCommandLine(ProcessArguments()); }

std::optional<std::vector<std::wstring>> CommandLineToArgvW(const std::wstring& commandLine) {
    std::vector<std::wstring> arguments;
    if (commandLine.empty()) {
        // An empty line still yields one argument, the program's own path, so element 0 is present
        // in every result.
        arguments.push_back(GetModulePath());
        return arguments;
    }

    std::size_t i = 0;
    const std::size_t n = commandLine.size();
    std::wstring program;
    // No backslash escaping applies to the program name: "C:\a b\x.exe" y gives the program C:\a
    // b\x.exe, and an unclosed quote takes the rest of the line.
    if (commandLine[0] == L'"') {
        const std::size_t end = commandLine.find(L'"', 1);
        program = commandLine.substr(1, end == std::wstring::npos ? std::wstring::npos : end - 1);
        i = end == std::wstring::npos ? n : end + 1;
    } else {
        while (i < n && !IsBlank(commandLine[i])) program += commandLine[i++];
    }
    arguments.push_back(std::move(program));

    while (true) {
        while (i < n && IsBlank(commandLine[i])) ++i;
        if (i >= n) break;
        std::wstring argument;
        bool inQuotes = false;
        while (i < n && (inQuotes || !IsBlank(commandLine[i]))) {
            std::size_t backslashes = 0;
            while (i < n && commandLine[i] == L'\\') {
                ++backslashes;
                ++i;
            }
            if (i < n && commandLine[i] == L'"') {
                // Backslashes count only before a quote. Three backslashes and then a quote give
                // one backslash and a literal quote. Two give one backslash, and the quote toggles
                // quoting.
                argument.append(backslashes / 2, L'\\');
                if (backslashes % 2 == 1) {
                    argument += L'"';
                    ++i;
                } else if (inQuotes && i + 1 < n && commandLine[i + 1] == L'"') {
                    // A doubled quote inside quotes stands for one literal quote.
                    argument += L'"';
                    i += 2;
                } else {
                    inQuotes = !inQuotes;
                    ++i;
                }
            } else {
                argument.append(backslashes, L'\\');
                if (i < n && (inQuotes || !IsBlank(commandLine[i]))) argument += commandLine[i++];
            }
        }
        arguments.push_back(std::move(argument));
    }
    return arguments;
}

}  // namespace platform
