// Reads and changes the registry hives, in the manner of the Windows reg command.
//
//   reg query KEY [/v NAME | /ve]
//   reg add KEY [/v NAME | /ve] [/t REG_SZ|REG_DWORD] [/d DATA] [/f]
//   reg delete KEY [/v NAME | /ve] [/f]
//
// KEY begins with HKCU\ or HKLM\ (or the full root names).
#include "Registry.h"
#include "RegistryHive.h"
#include "Text.h"

#include <charconv>
#include <cstdio>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>

using namespace platform;

namespace {

// The parsed command line: the verb, the root handle with the name printed for it, and the subkey
// as wide text. With no valueName the command is about the key itself: query prints every value,
// add only creates the key, and delete removes the whole tree.
struct Command {
    std::string verb;
    HKEY root = nullptr;
    std::string rootName;
    std::wstring subKey;
    std::optional<std::wstring> valueName;  // set by /v or /ve (empty)
    DWORD type = REG_SZ;
    std::wstring data;
};

// Returns exit code 2. Add also returns this when the /d text is not a valid REG_DWORD number.
int Usage() {
    std::fputs("usage: reg query KEY [/v NAME | /ve]\n"
               "       reg add KEY [/v NAME | /ve] [/t REG_SZ|REG_DWORD] [/d DATA] [/f]\n"
               "       reg delete KEY [/v NAME | /ve] [/f]\n",
               stderr);
    return 2;
}

// Maps a registry status to a message on stderr and returns exit code 1. Statuses without their
// own message are printed as their number.
int Fail(LONG status) {
    if (status == ERROR_FILE_NOT_FOUND) {
        std::fputs("ERROR: The system was unable to find the specified registry key or value.\n", stderr);
    } else if (status == ERROR_BADDB) {
        std::fputs("ERROR: The registry hive file is damaged; it was left as it is.\n", stderr);
    } else if (status == ERROR_ACCESS_DENIED) {
        std::fputs("ERROR: Access is denied.\n", stderr);
    } else {
        std::fprintf(stderr, "ERROR: The operation failed (%d).\n", status);
    }
    return 1;
}

// The text before the first backslash names the root, as the short or the full name, compared
// case-sensitively. For example, "HKCU\Software\Game" gives HKEY_CURRENT_USER with subKey
// "Software\Game". "HKLM" alone gives an empty subKey, which is the root itself.
bool SplitKey(const std::string& key, Command& command) {
    const std::size_t slash = key.find('\\');
    const std::string root = key.substr(0, slash);
    if (root == "HKCU" || root == "HKEY_CURRENT_USER") {
        command.root = HKEY_CURRENT_USER;
        command.rootName = "HKEY_CURRENT_USER";
    } else if (root == "HKLM" || root == "HKEY_LOCAL_MACHINE") {
        command.root = HKEY_LOCAL_MACHINE;
        command.rootName = "HKEY_LOCAL_MACHINE";
    } else {
        return false;
    }
    command.subKey = slash == std::string::npos ? L"" : AnsiToWide(key.substr(slash + 1));
    return true;
}

// The verb is not checked here; main checks it. Options may come in any order, and a repeated
// option overwrites the earlier one. When /v, /t or /d is the last argument, it falls through to
// the final branch and the parse fails. /f is accepted and ignored.
std::optional<Command> Parse(int argc, char** argv) {
    if (argc < 3) return std::nullopt;
    Command command;
    command.verb = argv[1];
    if (!SplitKey(argv[2], command)) return std::nullopt;
    for (int i = 3; i < argc; ++i) {
        const std::string_view option = argv[i];
        const bool hasArgument = i + 1 < argc;
        if (option == "/v" && hasArgument) {
            command.valueName = AnsiToWide(argv[++i]);
        } else if (option == "/ve") {
            command.valueName = L"";
        } else if (option == "/t" && hasArgument) {
            const std::string_view type = argv[++i];
            if (type == "REG_SZ") {
                command.type = REG_SZ;
            } else if (type == "REG_DWORD") {
                command.type = REG_DWORD;
            } else {
                return std::nullopt;
            }
        } else if (option == "/d" && hasArgument) {
            command.data = AnsiToWide(argv[++i]);
        } else if (option != "/f") {
            return std::nullopt;
        }
    }
    return command;
}

// An empty name prints as (Default). Any type other than REG_DWORD is printed as REG_SZ text.
void PrintValue(const RegistryValue& value) {
    const std::string name = value.name.empty() ? "(Default)" : WideToMultiByte(CP_ACP, value.name);
    if (value.type == REG_DWORD) {
        std::printf("    %s    REG_DWORD    0x%x\n", name.c_str(), value.number);
    } else {
        std::printf("    %s    REG_SZ    %s\n", name.c_str(), WideToMultiByte(CP_ACP, value.text).c_str());
    }
}

// Reads every value and then filters by case-folded name. The key line is printed before the
// check, so a missing value still prints the header and then fails. Without /v, found starts true,
// so a key with no values succeeds.
int Query(const Command& command) {
    HKEY key = nullptr;
    if (const LONG status = RegOpenKeyExW(command.root, command.subKey.c_str(), 0, KEY_READ, &key); status != ERROR_SUCCESS) {
        return Fail(status);
    }
    std::vector<RegistryValue> values;
    const LONG status = RegListValues(key, values);
    RegCloseKey(key);
    if (status != ERROR_SUCCESS) return Fail(status);
    bool found = !command.valueName.has_value();
    std::printf("\n%s%s%s\n", command.rootName.c_str(), command.subKey.empty() ? "" : "\\",
                WideToMultiByte(CP_ACP, command.subKey).c_str());
    for (const RegistryValue& value : values) {
        if (command.valueName && FoldRegistryName(value.name) != FoldRegistryName(*command.valueName)) continue;
        PrintValue(value);
        found = true;
    }
    std::puts("");
    return found ? 0 : Fail(ERROR_FILE_NOT_FOUND);
}

// REG_DWORD data is read as decimal, or as hex after 0x. It fails on trailing characters, a minus
// sign, or more than 32 bits. An empty /d gives 0, because the error check is skipped for empty
// text.
std::optional<std::vector<BYTE>> DataBytes(const Command& command) {
    std::vector<BYTE> bytes;
    if (command.type == REG_DWORD) {
        const std::string text = WideToUtf8(command.data);
        const bool hex = text.starts_with("0x") || text.starts_with("0X");
        const char* begin = text.c_str() + (hex ? 2 : 0);
        DWORD number = 0;
        const auto [end, error] = std::from_chars(begin, text.c_str() + text.size(), number, hex ? 16 : 10);
        if (!text.empty() && (error != std::errc() || end != text.c_str() + text.size())) return std::nullopt;
        // Least significant byte first. For example, "0x1234" becomes 34 12 00 00.
        for (int i = 0; i < 4; ++i) bytes.push_back(static_cast<BYTE>(number >> (8 * i)));
        return bytes;
    }
    return RegStringBytes(command.data);
}

int Add(const Command& command) {
    // The data is checked before the key is created, so a bad number leaves the hive untouched.
    const std::optional<std::vector<BYTE>> bytes = DataBytes(command);
    if (!bytes) return Usage();
    HKEY key = nullptr;
    LONG status = RegCreateKeyExW(command.root, command.subKey.c_str(), KEY_ALL_ACCESS, &key);
    // Without /v, add only creates the key, or opens it if it already exists.
    if (status == ERROR_SUCCESS && command.valueName) {
        status = RegSetValueExW(key, command.valueName->c_str(), command.type, bytes->data(),
                                static_cast<DWORD>(bytes->size()));
    }
    // The key is closed even when setting the value failed; the failure is reported afterwards.
    if (key != nullptr) RegCloseKey(key);
    if (status != ERROR_SUCCESS) return Fail(status);
    std::puts("The operation completed successfully.");
    return 0;
}

// /f is not needed, since there is no prompt. With /v only that value is removed; otherwise the
// key and everything under it are removed.
int Delete(const Command& command) {
    LONG status;
    if (command.valueName) {
        HKEY key = nullptr;
        status = RegOpenKeyExW(command.root, command.subKey.c_str(), 0, KEY_ALL_ACCESS, &key);
        if (status == ERROR_SUCCESS) {
            status = RegDeleteValueW(key, command.valueName->c_str());
            RegCloseKey(key);
        }
    } else {
        status = RegDeleteTreeW(command.root, command.subKey.c_str());
    }
    if (status != ERROR_SUCCESS) return Fail(status);
    std::puts("The operation completed successfully.");
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    // Runs before Parse, which converts the arguments with AnsiToWide.
    InitProcessLocale();
    const std::optional<Command> command = Parse(argc, argv);
    if (!command) return Usage();
    if (command->verb == "query") return Query(*command);
    if (command->verb == "add") return Add(*command);
    if (command->verb == "delete") return Delete(*command);
    // An unknown verb is reported only after Parse has accepted the key and options.
    return Usage();
}
