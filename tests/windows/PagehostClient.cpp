// A Windows game client's use of pagehost.dll, loaded from beside this program:
//   pagehost-client exports                 "ChangeRegedit=<ordinal> CreateDlg=<ordinal>"
//   pagehost-client emulation VERSION NAME  sets the browser's svcVersion (- removes it), makes
//                                           the feature-control key, calls ChangeRegedit(NAME)
//                                           and prints "level=<value of NAME>" or "level=none"
//   pagehost-client nokey NAME              without the feature-control key: ChangeRegedit(NAME),
//                                           then "key=absent" or "key=present"
//   pagehost-client dialog MODAL            CreateDlg(800, 600, "https://127.0.0.1/", MODAL): "result=<n>"
#include <windows.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

namespace {

using ChangeRegeditFunction = void (*)(const char*);
using CreateDlgFunction = std::int32_t (*)(int, int, const char*, bool);

constexpr wchar_t kBrowserKey[] = L"SOFTWARE\\Microsoft\\Internet Explorer";
constexpr wchar_t kFeatureKey[] = L"SOFTWARE\\Microsoft\\Internet Explorer\\MAIN\\FeatureControl\\FEATURE_BROWSER_EMULATION";

std::wstring Wide(const char* text) {
    const int units = ::MultiByteToWideChar(CP_ACP, 0, text, -1, nullptr, 0);
    std::wstring out(static_cast<std::size_t>(units), L'\0');
    ::MultiByteToWideChar(CP_ACP, 0, text, -1, out.data(), units);
    out.resize(out.size() - 1);
    return out;
}

// The ordinal under which the DLL exports the function of that name.
unsigned OrdinalOf(HMODULE library, const char* name) {
    const FARPROC byName = ::GetProcAddress(library, name);
    for (unsigned ordinal = 1; ordinal < 16; ++ordinal) {
        if (byName != nullptr && ::GetProcAddress(library, MAKEINTRESOURCEA(ordinal)) == byName) return ordinal;
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) return 2;
    const HMODULE library = ::LoadLibraryW(L"pagehost.dll");
    if (library == nullptr) {
        std::fprintf(stderr, "pagehost-client: LoadLibraryW failed with error %lu\n", ::GetLastError());
        return 1;
    }
    const auto changeRegedit = reinterpret_cast<ChangeRegeditFunction>(reinterpret_cast<void*>(::GetProcAddress(library, "ChangeRegedit")));
    const auto createDlg = reinterpret_cast<CreateDlgFunction>(reinterpret_cast<void*>(::GetProcAddress(library, "CreateDlg")));
    if (changeRegedit == nullptr || createDlg == nullptr) return 1;
    const std::string command = argv[1];

    if (command == "exports") {
        std::printf("ChangeRegedit=%u CreateDlg=%u\n", OrdinalOf(library, "ChangeRegedit"), OrdinalOf(library, "CreateDlg"));
    } else if (command == "emulation" && argc == 4) {
        HKEY browser = nullptr;
        ::RegCreateKeyExW(HKEY_LOCAL_MACHINE, kBrowserKey, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &browser, nullptr);
        if (std::strcmp(argv[2], "-") == 0) {
            ::RegDeleteValueW(browser, L"svcVersion");
        } else {
            const std::wstring version = Wide(argv[2]);
            ::RegSetValueExW(browser, L"svcVersion", 0, REG_SZ, reinterpret_cast<const BYTE*>(version.c_str()),
                             static_cast<DWORD>((version.size() + 1) * sizeof(wchar_t)));
        }
        ::RegCloseKey(browser);
        HKEY feature = nullptr;
        ::RegCreateKeyExW(HKEY_CURRENT_USER, kFeatureKey, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &feature, nullptr);
        ::RegDeleteValueW(feature, Wide(argv[3]).c_str());
        changeRegedit(argv[3]);
        DWORD level = 0, size = sizeof(level), type = 0;
        if (::RegQueryValueExW(feature, Wide(argv[3]).c_str(), nullptr, &type, reinterpret_cast<BYTE*>(&level), &size) == ERROR_SUCCESS) {
            std::printf("level=%lu type=%lu\n", level, type);
        } else {
            std::puts("level=none");
        }
        ::RegCloseKey(feature);
    } else if (command == "nokey" && argc == 3) {
        ::RegDeleteTreeW(HKEY_CURRENT_USER, kFeatureKey);
        ::RegDeleteKeyW(HKEY_CURRENT_USER, kFeatureKey);
        changeRegedit(argv[2]);
        HKEY feature = nullptr;
        const bool present = ::RegOpenKeyExW(HKEY_CURRENT_USER, kFeatureKey, 0, KEY_READ, &feature) == ERROR_SUCCESS;
        if (present) ::RegCloseKey(feature);
        std::printf("key=%s\n", present ? "present" : "absent");
    } else if (command == "dialog" && argc == 3) {
        std::printf("result=%d\n", createDlg(800, 600, "https://127.0.0.1/", std::strcmp(argv[2], "1") == 0));
    } else {
        return 2;
    }
    return 0;
}
