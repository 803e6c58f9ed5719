/*
 * Finds the user's folders by the XDG base directory rules: an absolute environment value wins,
 * else a default below the home folder, which comes from HOME or the password database. The
 * desktop folder is read from user-dirs.dirs under the config folder. The module path comes from
 * dladdr or /proc/self/exe. Paths are byte strings, widened through the system code page for
 * callers that take wide strings.
 */
#include "Directories.h"

#include "FileIO.h"
#include "Text.h"

#include <dlfcn.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>
#include <climits>
#include <cstdlib>

namespace platform {
namespace {

std::string EnvAbsolutePath(const char* name) {
    const char* value = std::getenv(name);
    // The XDG rules ignore relative paths.
    if (value == nullptr || value[0] != '/') return {};
    return value;
}

std::string TrimTrailingSeparators(std::string path) {
    while (path.size() > 1 && path.back() == '/') path.pop_back();
    return path;
}

// Creates a missing folder and its parents with mode 0700, as the XDG rules ask of the
// first program that writes below a base directory.
void CreateWithParents(const std::string& path) {
    // Walks each prefix of the path: "/a/b" makes "/a" and then "/a/b", and the last pass takes
    // the whole path when find gives npos. mkdir failures, such as a folder that already exists,
    // are ignored.
    for (std::size_t slash = path.find('/', 1);; slash = path.find('/', slash + 1)) {
        mkdir(path.substr(0, slash).c_str(), 0700);
        if (slash == std::string::npos) break;
    }
}

std::string ExecutablePath() {
    char buffer[PATH_MAX];
    // readlink writes no terminator, so the returned length bounds the string. A failure or an
    // empty result gives an empty path.
    const ssize_t length = readlink("/proc/self/exe", buffer, sizeof(buffer) - 1);
    if (length <= 0) return {};
    return std::string(buffer, static_cast<std::size_t>(length));
}

// A base folder of the user's: the variable's absolute path, else its default below the home
// folder; empty when there is neither.
std::string XdgBaseDir(const char* variable, const char* belowHome) {
    std::string folder = EnvAbsolutePath(variable);
    if (folder.empty()) {
        const std::string home = HomeDir();
        if (home.empty()) return {};
        folder = home + belowHome;
    }
    return TrimTrailingSeparators(folder);
}

// Reads XDG_DESKTOP_DIR="..." from user-dirs.dirs; "$HOME/" at the start stands for the
// home folder, as in the file's own format.
std::string DesktopFromUserDirs(const std::string& home) {
    const std::string config = UserConfigDir();
    std::string content;
    // A file over 64 KiB, or one that cannot be read, counts as absent.
    if (!ReadFileBounded(config + "/user-dirs.dirs", 1 << 16, content)) return {};
    constexpr std::string_view kKey = "XDG_DESKTOP_DIR=\"";
    std::size_t start = 0;
    while (start < content.size()) {
        std::size_t end = content.find('\n', start);
        if (end == std::string::npos) end = content.size();
        const std::string_view line = std::string_view(content).substr(start, end - start);
        start = end + 1;
        if (line.substr(0, kKey.size()) != kKey) continue;
        const std::size_t close = line.rfind('"');
        // A line whose only quote is the opening one has no value and gives an empty result.
        if (close <= kKey.size() - 1) return {};
        std::string value(line.substr(kKey.size(), close - kKey.size()));
        if (value.rfind("$HOME", 0) == 0) value = home + value.substr(5);
        // A relative or empty value gives an empty string, which makes GetDesktopDir fall back to
        // home + "/Desktop".
        return value.empty() || value[0] != '/' ? std::string() : TrimTrailingSeparators(value);
    }
    return {};
}

}  // namespace

std::string HomeDir() {
    std::string home = EnvAbsolutePath("HOME");
    if (!home.empty()) return TrimTrailingSeparators(home);
    // With no absolute HOME, the password entry for the real user ID supplies the folder.
    if (const passwd* entry = getpwuid(getuid()); entry != nullptr && entry->pw_dir != nullptr) {
        return TrimTrailingSeparators(entry->pw_dir);
    }
    return {};
}

std::wstring GetLocalAppDataDir() {
    const std::string data = XdgBaseDir("XDG_DATA_HOME", "/.local/share");
    if (data.empty()) return {};
    // The folder exists on every installed desktop; a fresh account may not have it yet.
    if (!IsDirectory(data)) CreateWithParents(data);
    return AnsiToWide(data);
}

std::wstring GetUserCacheDir() { return AnsiToWide(XdgBaseDir("XDG_CACHE_HOME", "/.cache")); }

std::wstring GetDesktopDir() {
    const std::string home = HomeDir();
    if (home.empty()) return {};
    std::string desktop = DesktopFromUserDirs(home);
    if (desktop.empty()) desktop = home + "/Desktop";
    return AnsiToWide(desktop);
}

std::wstring GetProgramFilesX86Dir() { return L"/opt"; }

std::wstring GetModulePath(const void* addressInModule) {
    if (addressInModule != nullptr) {
        Dl_info info{};
        // Only an absolute file name from dladdr is used. Otherwise, or when no address is given,
        // the executable path is returned.
        if (dladdr(addressInModule, &info) != 0 && info.dli_fname != nullptr && info.dli_fname[0] == '/') {
            return AnsiToWide(info.dli_fname);
        }
    }
    return AnsiToWide(ExecutablePath());
}

std::wstring GetModuleDir() {
    std::wstring path = GetModulePath();
    const std::size_t slash = path.rfind(kPathSeparator);
    if (slash == std::wstring::npos) return {};
    // A module at the root, such as "/prog", gives "/" rather than an empty folder.
    return path.substr(0, slash == 0 ? 1 : slash);
}

std::string GetModuleBaseName() {
    const std::string path = ExecutablePath();
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

bool PathFileExistsW(const std::wstring& path) { return PathFileExists(WideToMultiByte(CP_ACP, path)); }

bool CreateDirectoryW(const std::wstring& path) { return CreateDirectory(WideToMultiByte(CP_ACP, path)); }

std::string UserConfigDir() { return XdgBaseDir("XDG_CONFIG_HOME", "/.config"); }

std::string SystemConfigDir() {
    const char* dirs = std::getenv("XDG_CONFIG_DIRS");
    // Only the first entry of the colon-separated list counts; an empty or relative entry falls
    // back to /etc/xdg.
    std::string first = dirs != nullptr ? std::string(dirs).substr(0, std::string(dirs).find(':')) : std::string();
    if (first.empty() || first[0] != '/') first = "/etc/xdg";
    return TrimTrailingSeparators(first);
}

}  // namespace platform
