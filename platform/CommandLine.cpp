/*
 * Builds one command-line text from an argument list that the splitter turns back into the same
 * arguments. Plain arguments stay bare. An option gets only its value quoted, after the first "="
 * or ":", and any other argument is quoted whole.
 */
#include "CommandLine.h"


namespace platform {
namespace {

bool NeedsQuoting(std::wstring_view text) {
    return text.find_first_of(L" \t\"") != std::wstring_view::npos;
}

// Quotes text so that the splitter gives it back unchanged.
void AppendQuoted(std::wstring& out, std::wstring_view text) {
    out += L'"';
    std::size_t backslashes = 0;
    for (wchar_t c : text) {
        if (c == L'\\') {
            ++backslashes;
            continue;
        }
        if (c == L'"') {
            // 2n+1 backslashes give n backslashes and a literal quote: a\"b becomes a\\\"b inside
            // the quotes.
            out.append(backslashes * 2 + 1, L'\\');
        } else {
            out.append(backslashes, L'\\');
        }
        backslashes = 0;
        out += c;
    }
    out.append(backslashes * 2, L'\\');
    out += L'"';
}

void AppendArgument(std::wstring& out, std::wstring_view argument) {
    // An empty argument falls through and, having no split, becomes "".
    if (!argument.empty() && !NeedsQuoting(argument)) {
        out += argument;
        return;
    }
    const std::size_t split = argument.find_first_of(L"=:");
    // For example, /out:my file becomes /out:"my file", while "a b=c" is quoted whole since its
    // prefix holds a space.
    if (split == std::wstring_view::npos || NeedsQuoting(argument.substr(0, split + 1))) {
        AppendQuoted(out, argument);
        return;
    }
    out += argument.substr(0, split + 1);
    AppendQuoted(out, argument.substr(split + 1));
}

}  // namespace

std::wstring JoinArguments(std::span<const std::wstring> arguments) {
    std::wstring out;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        if (i > 0) out += L' ';
        AppendArgument(out, arguments[i]);
    }
    return out;
}

std::wstring BuildCommandLine(const std::vector<std::wstring>& arguments) {
    if (arguments.empty()) return {};
    // The program path follows simpler rules: quoted whole, never escaped.
    std::wstring out = arguments[0].empty() || NeedsQuoting(arguments[0]) ? L'"' + arguments[0] + L'"' : arguments[0];
    if (arguments.size() > 1) out += L' ' + JoinArguments(std::span(arguments).subspan(1));
    return out;
}

}  // namespace platform
