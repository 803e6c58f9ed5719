#include "DesktopEntry.h"

#include "Directories.h"
#include "FileIO.h"
#include "Text.h"

#include <sys/stat.h>

#include <algorithm>
#include <cstdio>

namespace platform {
namespace {

// A value of type string: backslash, line breaks and tabs written as their escapes.
std::string EscapeString(const std::string& value) {
    std::string out;
    for (const char c : value) {
        switch (c) {
        case '\\': out += "\\\\"; break;
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        case '\t': out += "\\t"; break;
        default: out += c;
        }
    }
    return out;
}

// One argument of Exec: quoted when it holds a reserved character, with `"`, `` ` ``, `$`
// and `\` escaped inside the quotes; a `%` is doubled, as field codes use it.
std::string ExecArgument(const std::string& argument) {
    constexpr std::string_view kReserved = " \t\n\"'\\><~|&;$*?#()`";
    std::string text;
    for (const char c : argument) {
        if (c == '%') {
            text += "%%";
        } else {
            text += c;
        }
    }
    if (text.find_first_of(kReserved) == std::string::npos && !text.empty()) return text;
    std::string quoted = "\"";
    for (const char c : text) {
        if (c == '"' || c == '`' || c == '$' || c == '\\') quoted += '\\';
        quoted += c;
    }
    return quoted + "\"";
}

bool CreateFolders(const std::string& path) {
    for (std::size_t slash = path.find('/', 1);; slash = path.find('/', slash + 1)) {
        mkdir(path.substr(0, slash).c_str(), 0755);
        if (slash == std::string::npos) break;
    }
    return IsDirectory(path);
}

// The command line of Exec. A launcher looks for the program before it turns "%%" back
// into "%", so a program whose path holds "%" is started by the shell from an argument
// (arguments are unescaped before the start), never through a command text of its own.
std::string ExecLine(const std::string& target) {
    if (target.find('%') == std::string::npos) return ExecArgument(target);
    return "/bin/sh -c " + ExecArgument("exec \"$0\"") + " " + ExecArgument(target);
}

// Bytes as a printf format that gives them back: each one an octal escape.
std::string PrintfOctal(std::string_view bytes) {
    std::string format;
    for (const unsigned char byte : bytes) {
        char escape[5];
        std::snprintf(escape, sizeof(escape), "\\%03o", byte);
        format += escape;
    }
    return format;
}

// A program and folder whose names are not UTF-8 (GB18030, say): the shell spells their
// bytes, goes to the folder and runs the program.
std::string ExecLineForBytes(std::string_view targetBytes, std::string_view folderBytes) {
    std::string script;
    if (!folderBytes.empty()) script += "cd \"$(printf '" + PrintfOctal(folderBytes) + "')\" && ";
    script += "exec \"$(printf '" + PrintfOctal(targetBytes) + "')\"";
    return "/bin/sh -c " + ExecArgument(script);
}

}  // namespace

std::string DesktopEntryText(const ShellLink& link, std::string_view targetBytes, std::string_view folderBytes) {
    std::string text = "[Desktop Entry]\nType=Application\n";
    text += "Name=" + EscapeString(WideToUtf8(link.name)) + "\n";
    const bool spelledAsUtf8 = WideToUtf8(link.target) == targetBytes && WideToUtf8(link.workingDirectory) == folderBytes;
    // The string escapes apply after the quoting of the command line.
    text += "Exec=" + EscapeString(spelledAsUtf8 ? ExecLine(WideToUtf8(link.target)) : ExecLineForBytes(targetBytes, folderBytes)) +
            "\n";
    if (spelledAsUtf8 && !link.workingDirectory.empty()) text += "Path=" + EscapeString(WideToUtf8(link.workingDirectory)) + "\n";
    if (!link.iconName.empty()) text += "Icon=" + EscapeString(WideToUtf8(link.iconName)) + "\n";
    if (!link.windowClass.empty()) text += "StartupWMClass=" + EscapeString(WideToUtf8(link.windowClass)) + "\n";
    return text;
}

bool SaveShellLink(const ShellLink& link, const std::wstring& path) {
    // A control character other than a line break or tab has no escape in a desktop entry:
    // such an entry is invalid, and none is written.
    for (const std::wstring* text : {&link.name, &link.target, &link.workingDirectory, &link.iconName, &link.windowClass}) {
        if (std::any_of(text->begin(), text->end(), [](wchar_t c) {
                return (c < 0x20 && c != L'\t' && c != L'\n' && c != L'\r') || c == 0x7F;
            })) {
            return false;
        }
    }
    // Saved only into a desktop folder that exists: a missing one is not made.
    const std::string file = WideToMultiByte(CP_ACP, path);
    const std::string text =
        DesktopEntryText(link, WideToMultiByte(CP_ACP, link.target), WideToMultiByte(CP_ACP, link.workingDirectory));
    const bool saved = WriteFileAtomically(file, [&](std::FILE* out) {
        return std::fwrite(text.data(), 1, text.size(), out) == text.size() && fchmod(fileno(out), 0755) == 0;
    });
    return saved;
}

bool InstallUserIcon(const std::wstring& name, const void* png, std::size_t size, int pixels) {
    const std::wstring data = GetLocalAppDataDir();
    if (data.empty()) return false;
    const std::string folder = WideToMultiByte(CP_ACP, data) + "/icons/hicolor/" + std::to_string(pixels) + "x" +
                               std::to_string(pixels) + "/apps";
    if (!CreateFolders(folder)) return false;
    return WriteFileAtomically(folder + "/" + WideToMultiByte(CP_ACP, name) + ".png", [&](std::FILE* out) {
        return std::fwrite(png, 1, size, out) == size;
    });
}

}  // namespace platform
