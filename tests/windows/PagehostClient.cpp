// A Windows game client's use of pagehost.dll, loaded from beside this program:
//   pagehost-client exports                 "ChangeRegedit=<ordinal> CreateDlg=<ordinal>"
//   pagehost-client emulation VERSION NAME  sets the browser's svcVersion (- removes it), makes
//                                           the feature-control key, calls ChangeRegedit(NAME)
//                                           and prints "level=<value of NAME>" or "level=none"
//   pagehost-client nokey NAME              without the feature-control key: ChangeRegedit(NAME),
//                                           then "key=absent" or "key=present"
//   pagehost-client dpi N                   sets the screen's DPI for the prefix's next programs
//   pagehost-client metrics                 "dpi=<LOGPIXELSX> caption=<SM_CYCAPTION>"
//   pagehost-client dialog MODAL            over a window of its own, CreateDlg(800, 600, ADDRESS, MODAL)
//                                           and what the dialog is while shown (see Describe), then
//                                           Escape on a modal dialog; "result=<handle or 0> owner=..."
#include <windows.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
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

// The dialog as its host sees it: its outer size, whether it is centred on the desktop, its
// title, the browser control's (item 1006) place in its client area, and whether the host's window takes
// input meanwhile.
std::string Describe(HWND dialog, HWND owner) {
    RECT outer{}, desktop{}, browser{};
    ::GetWindowRect(dialog, &outer);
    ::GetWindowRect(::GetDesktopWindow(), &desktop);
    const int width = outer.right - outer.left;
    const int height = outer.bottom - outer.top;
    const bool centred = outer.left == desktop.left + (desktop.right - desktop.left - width) / 2 &&
                         outer.top == desktop.top + (desktop.bottom - desktop.top - height) / 2;
    wchar_t title[64] = L"?";
    ::GetWindowTextW(dialog, title, 64);
    const HWND control = ::GetDlgItem(dialog, 1006);
    ::GetWindowRect(control, &browser);
    ::MapWindowPoints(nullptr, dialog, reinterpret_cast<POINT*>(&browser), 2);
    char line[256];
    std::snprintf(line, sizeof(line), "dialog=%dx%d centred=%d visible=%d title=\"%ls\" browser=%ldx%ld@%ld,%ld owner-enabled=%d\n",
                  width, height, centred ? 1 : 0, ::IsWindowVisible(dialog) ? 1 : 0, title, browser.right - browser.left,
                  browser.bottom - browser.top, browser.left, browser.top, ::IsWindowEnabled(owner) ? 1 : 0);
    return line;
}

HWND g_owner = nullptr;

BOOL CALLBACK FindDialog(HWND window, LPARAM found) {
    if (window == g_owner || !::IsWindowVisible(window)) return TRUE;
    *reinterpret_cast<HWND*>(found) = window;
    return FALSE;
}

// While a modal dialog runs its loop: describes it, then presses Escape in it.
void CALLBACK OnModalTimer(HWND, UINT, UINT_PTR timer, DWORD) {
    HWND dialog = nullptr;
    ::EnumThreadWindows(::GetCurrentThreadId(), &FindDialog, reinterpret_cast<LPARAM>(&dialog));
    if (dialog == nullptr) return;
    ::KillTimer(nullptr, timer);
    std::fputs(Describe(dialog, g_owner).c_str(), stdout);
    const HWND control = ::GetDlgItem(dialog, 1006);
    ::PostMessageW(control != nullptr ? control : dialog, WM_KEYDOWN, VK_ESCAPE, 0);
}

HWND MakeOwner() {
    WNDCLASSW windowClass{};
    windowClass.lpfnWndProc = &::DefWindowProcW;
    windowClass.hInstance = ::GetModuleHandleW(nullptr);
    windowClass.lpszClassName = L"PagehostClientOwner";
    ::RegisterClassW(&windowClass);
    const HWND owner = ::CreateWindowExW(0, L"PagehostClientOwner", L"Host", WS_OVERLAPPEDWINDOW, 10, 10, 300, 200, nullptr,
                                         nullptr, windowClass.hInstance, nullptr);
    ::ShowWindow(owner, SW_SHOW);
    ::SetActiveWindow(owner);
    return owner;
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
    } else if (command == "dpi" && argc == 3) {
        HKEY desktop = nullptr;
        ::RegCreateKeyExW(HKEY_CURRENT_USER, L"Control Panel\\Desktop", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &desktop, nullptr);
        const DWORD dpi = static_cast<DWORD>(std::atoi(argv[2]));
        ::RegSetValueExW(desktop, L"LogPixels", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&dpi), sizeof(dpi));
        ::RegCloseKey(desktop);
    } else if (command == "metrics") {
        const HDC screen = ::GetDC(nullptr);
        std::printf("dpi=%d caption=%d\n", ::GetDeviceCaps(screen, LOGPIXELSX), ::GetSystemMetrics(SM_CYCAPTION));
        ::ReleaseDC(nullptr, screen);
    } else if (command == "dialog" && argc == 4) {
        ::OleInitialize(nullptr);
        g_owner = MakeOwner();
        const bool modal = std::strcmp(argv[2], "1") == 0;
        if (modal) ::SetTimer(nullptr, 0, 100, &OnModalTimer);
        const auto result = reinterpret_cast<HWND>(static_cast<std::intptr_t>(createDlg(800, 600, argv[3], modal)));
        if (result != nullptr) {
            std::fputs(Describe(result, g_owner).c_str(), stdout);
            ::DestroyWindow(result);
        }
        std::printf("result=%s owner-enabled=%d\n", result == nullptr ? "0" : ::IsWindow(result) ? "live handle" : "destroyed handle",
                    ::IsWindowEnabled(g_owner) ? 1 : 0);
    } else {
        return 2;
    }
    return 0;
}
