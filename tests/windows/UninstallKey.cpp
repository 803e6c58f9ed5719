// The game's uninstall key in a Wine prefix's registry, for the tests that kill the launcher
// while it replaces the key:
//   uninstall-key old    the key of an earlier install: only FileParam = "bag-old"
//   uninstall-key show   its values, one "Name=Data" line each, sorted by name; "no key"
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

namespace {

constexpr wchar_t kKey[] = L"Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\vornakel";

std::string Utf8(const std::wstring& text) {
    const int size = ::WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0, nullptr, nullptr);
    std::string out(static_cast<std::size_t>(size), '\0');
    ::WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), out.data(), size, nullptr, nullptr);
    return out;
}

int Old() {
    ::RegDeleteTreeW(HKEY_CURRENT_USER, kKey);
    HKEY key = nullptr;
    if (::RegCreateKeyExW(HKEY_CURRENT_USER, kKey, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr) != ERROR_SUCCESS) return 1;
    const std::wstring bag = L"bag-old";
    const LONG set = ::RegSetValueExW(key, L"FileParam", 0, REG_SZ, reinterpret_cast<const BYTE*>(bag.c_str()),
                                      static_cast<DWORD>((bag.size() + 1) * sizeof(wchar_t)));
    ::RegCloseKey(key);
    return set == ERROR_SUCCESS ? 0 : 1;
}

int Show() {
    HKEY key = nullptr;
    if (::RegOpenKeyExW(HKEY_CURRENT_USER, kKey, 0, KEY_READ, &key) != ERROR_SUCCESS) {
        std::puts("no key");
        return 0;
    }
    std::vector<std::string> lines;
    for (DWORD index = 0;; ++index) {
        wchar_t name[256];
        DWORD nameLength = 256;
        wchar_t data[1024] = {};
        DWORD dataSize = sizeof(data) - sizeof(wchar_t);
        DWORD type = 0;
        if (::RegEnumValueW(key, index, name, &nameLength, nullptr, &type, reinterpret_cast<BYTE*>(data), &dataSize) != ERROR_SUCCESS) break;
        lines.push_back(Utf8(name) + "=" + (type == REG_SZ ? Utf8(data) : "(type " + std::to_string(type) + ")"));
    }
    ::RegCloseKey(key);
    std::sort(lines.begin(), lines.end());
    for (const std::string& line : lines) std::puts(line.c_str());
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 2 && std::string(argv[1]) == "old") return Old();
    if (argc == 2 && std::string(argv[1]) == "show") return Show();
    std::fputs("usage: uninstall-key old|show\n", stderr);
    return 2;
}
