// The user's folders as the system names them.
#include "Directories.h"

#include "SystemNames.h"
#include "Text.h"

#include <shlobj.h>

namespace platform {
namespace {

// Empty string on failure; only GetLocalAppDataDir asks for the folder to be created when missing.
std::wstring SpecialFolder(int folder, bool create = false) {
    wchar_t path[MAX_PATH] = {};
    if (!::SHGetSpecialFolderPathW(nullptr, path, folder, create ? TRUE : FALSE)) return {};
    return path;
}

std::wstring ModuleFileName(HMODULE module) {
    std::wstring path(MAX_PATH, L'\0');
    while (true) {
        // A result equal to the buffer size means the path was cut short, so the buffer doubles
        // (260, 520, 1040) and the call repeats; zero means failure.
        const DWORD length = ::GetModuleFileNameW(module, path.data(), static_cast<DWORD>(path.size()));
        if (length == 0) return {};
        if (length < path.size()) {
            path.resize(length);
            return path;
        }
        path.resize(path.size() * 2);
    }
}

}  // namespace

std::wstring GetLocalAppDataDir() { return SpecialFolder(CSIDL_LOCAL_APPDATA, true); }
std::wstring GetUserCacheDir() { return SpecialFolder(CSIDL_INTERNET_CACHE); }
std::wstring GetDesktopDir() { return SpecialFolder(CSIDL_DESKTOPDIRECTORY); }
std::wstring GetProgramFilesX86Dir() { return SpecialFolder(CSIDL_PROGRAM_FILESX86); }

std::wstring GetModulePath(const void* addressInModule) {
    HMODULE module = nullptr;
    // A null address leaves module null, which names the process's executable; the flags find the
    // module by an address inside it without adding a reference, so nothing needs freeing.
    if (addressInModule != nullptr &&
        !::GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                              static_cast<LPCWSTR>(addressInModule), &module)) {
        return {};
    }
    return ModuleFileName(module);
}

std::wstring GetModuleDir() {
    const std::wstring path = GetModulePath();
    // Either separator counts; a path with none gives an empty directory.
    const std::size_t slash = path.find_last_of(L"\\/");
    return slash == std::wstring::npos ? std::wstring() : path.substr(0, slash);
}

std::string GetModuleBaseName() {
    const std::wstring path = GetModulePath();
    // With no separator, npos + 1 wraps to 0 and the whole path is kept.
    return WideToMultiByte(CP_ACP, path.substr(path.find_last_of(L"\\/") + 1));
}

std::string HomeDir() { return WideToMultiByte(CP_ACP, SpecialFolder(CSIDL_PROFILE)); }
std::string UserConfigDir() { return WideToMultiByte(CP_ACP, SpecialFolder(CSIDL_APPDATA)); }
std::string SystemConfigDir() { return WideToMultiByte(CP_ACP, SpecialFolder(CSIDL_COMMON_APPDATA)); }

// Any existing entry, a directory too, counts as present.
bool PathFileExistsW(const std::wstring& path) { return ::GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES; }
bool CreateDirectoryW(const std::wstring& path) { return ::CreateDirectoryW(path.c_str(), nullptr) != FALSE; }

}  // namespace platform
