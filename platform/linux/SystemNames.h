#pragma once
// The names Windows programs take from the system's headers: handle and integer types,
// message numbers, window commands, registry and error constants, code pages. On Windows
// those headers define them (most as macros, at global scope); here they are defined with the
// same spelling and place, so code written against them is the same on both systems.
#include <cstdint>

namespace platform {

// A window handle: a positive number, unique within the user's session and valid across
// its processes; 0 names no window.
using HWND = std::int32_t;
using UINT = std::uint32_t;
using WPARAM = std::uintptr_t;
using LPARAM = std::intptr_t;
using LRESULT = std::intptr_t;
using LONG = std::int32_t;
using DWORD = std::uint32_t;
using BYTE = unsigned char;
using REGSAM = std::uint32_t;

// A window handle as the number it travels as (in text, across processes).
constexpr std::int32_t HandleNumber(HWND hwnd) { return hwnd; }
constexpr HWND HandleFromNumber(std::int32_t number) { return number; }
// A handle carried in a message parameter, and back: handles are numbers here.
template <typename Handle>
constexpr Handle HandleFromParam(std::intptr_t value) { return static_cast<Handle>(value); }
template <typename Handle>
constexpr std::intptr_t ParamFromHandle(Handle handle) { return static_cast<std::intptr_t>(handle); }

struct RegistryKeyHandle;
using HKEY = RegistryKeyHandle*;

// An icon among the program's resources, as a handle that travels in messages.
using HICON = std::intptr_t;
// The program's own module, as a Windows program's entry receives it.
using HINSTANCE = void*;

struct MSG {
    HWND hwnd = 0;
    UINT message = 0;
    WPARAM wParam = 0;
    LPARAM lParam = 0;
};

// The payload of WM_COPYDATA. A receiver in another process gets its own copy of the
// bytes; lParam of the message then points to a descriptor built by the receiver.
struct COPYDATASTRUCT {
    std::uintptr_t dwData = 0;
    std::uint32_t cbData = 0;
    const void* lpData = nullptr;
};

struct RECT {
    int left = 0, top = 0, right = 0, bottom = 0;
    bool operator==(const RECT&) const = default;
};

// What WM_WINDOWPOSCHANGED points to (only ever sent within the process).
struct WINDOWPOS {
    HWND hwnd = 0;
    HWND hwndInsertAfter = 0;
    int x = 0, y = 0, cx = 0, cy = 0;
    UINT flags = 0;
};

}  // namespace platform

// The calling convention of the system's interfaces: there is one here.
#define WINAPI

// Messages.
constexpr platform::UINT WM_NULL = 0x0000;
constexpr platform::UINT WM_CREATE = 0x0001;
constexpr platform::UINT WM_DESTROY = 0x0002;
constexpr platform::UINT WM_MOVE = 0x0003;
constexpr platform::UINT WM_SIZE = 0x0005;
constexpr platform::UINT WM_SETFOCUS = 0x0007;
constexpr platform::UINT WM_ENABLE = 0x000A;
constexpr platform::UINT WM_SETTEXT = 0x000C;
constexpr platform::UINT WM_PAINT = 0x000F;
constexpr platform::UINT WM_CLOSE = 0x0010;
constexpr platform::UINT WM_QUIT = 0x0012;
constexpr platform::UINT WM_SHOWWINDOW = 0x0018;
constexpr platform::UINT WM_SETCURSOR = 0x0020;
constexpr platform::UINT WM_WINDOWPOSCHANGED = 0x0047;
constexpr platform::UINT WM_COPYDATA = 0x004A;
constexpr platform::UINT WM_SETICON = 0x0080;
constexpr platform::UINT WM_NCDESTROY = 0x0082;
constexpr platform::UINT WM_NCHITTEST = 0x0084;
constexpr platform::UINT WM_NCLBUTTONDBLCLK = 0x00A3;
constexpr platform::UINT WM_SYSCOMMAND = 0x0112;
constexpr platform::UINT WM_TIMER = 0x0113;
constexpr platform::UINT WM_MOUSEMOVE = 0x0200;
constexpr platform::UINT WM_LBUTTONDOWN = 0x0201;
constexpr platform::UINT WM_LBUTTONUP = 0x0202;
constexpr platform::UINT WM_RBUTTONDOWN = 0x0204;
constexpr platform::UINT WM_MOUSELEAVE = 0x02A3;
constexpr platform::UINT WM_USER = 0x0400;

// wParam of WM_SETICON; lParam is the icon's handle.
constexpr platform::WPARAM ICON_SMALL = 0;
constexpr platform::WPARAM ICON_BIG = 1;

// A window's place in the stacking order, for SetWindowPos.
constexpr platform::HWND HWND_TOP = 0;
constexpr platform::HWND HWND_NOTOPMOST = -2;
constexpr platform::UINT SWP_NOSIZE = 0x0001;
constexpr platform::UINT SWP_NOMOVE = 0x0002;
constexpr platform::UINT SWP_NOZORDER = 0x0004;

// wParam of WM_SIZE.
constexpr platform::WPARAM SIZE_RESTORED = 0;
constexpr platform::WPARAM SIZE_MINIMIZED = 1;
constexpr platform::WPARAM SIZE_MAXIMIZED = 2;

// wParam of WM_SYSCOMMAND (the low four bits are the system's own).
constexpr platform::WPARAM SC_SIZE = 0xF000;
constexpr platform::WPARAM SC_MOVE = 0xF010;
constexpr platform::WPARAM SC_MINIMIZE = 0xF020;
constexpr platform::WPARAM SC_MAXIMIZE = 0xF030;
constexpr platform::WPARAM SC_CLOSE = 0xF060;
constexpr platform::WPARAM SC_RESTORE = 0xF120;

// Answers to WM_NCHITTEST.
constexpr platform::LRESULT HTCLIENT = 1;
constexpr platform::LRESULT HTCAPTION = 2;
constexpr platform::LRESULT HTLEFT = 10;
constexpr platform::LRESULT HTRIGHT = 11;
constexpr platform::LRESULT HTTOP = 12;
constexpr platform::LRESULT HTTOPLEFT = 13;
constexpr platform::LRESULT HTTOPRIGHT = 14;
constexpr platform::LRESULT HTBOTTOM = 15;
constexpr platform::LRESULT HTBOTTOMLEFT = 16;
constexpr platform::LRESULT HTBOTTOMRIGHT = 17;

// Mouse positions travel in lParam: x in the low 16 bits, y in the next 16, both signed.
constexpr platform::LPARAM MAKELPARAM(int x, int y) {
    return static_cast<platform::LPARAM>((static_cast<std::uint32_t>(y & 0xFFFF) << 16) | static_cast<std::uint32_t>(x & 0xFFFF));
}
constexpr int GET_X_LPARAM(platform::LPARAM lParam) { return static_cast<std::int16_t>(lParam & 0xFFFF); }
constexpr int GET_Y_LPARAM(platform::LPARAM lParam) { return static_cast<std::int16_t>((lParam >> 16) & 0xFFFF); }

// ShowWindow commands.
constexpr int SW_HIDE = 0;
constexpr int SW_SHOWNORMAL = 1;
constexpr int SW_SHOWMINIMIZED = 2;
constexpr int SW_SHOWMAXIMIZED = 3;
constexpr int SW_SHOWNOACTIVATE = 4;
constexpr int SW_SHOW = 5;
constexpr int SW_MINIMIZE = 6;
constexpr int SW_SHOWMINNOACTIVE = 7;
constexpr int SW_SHOWNA = 8;
constexpr int SW_RESTORE = 9;

constexpr std::uint32_t WS_VISIBLE = 0x10000000;
constexpr std::uint32_t WS_OVERLAPPEDWINDOW = 0x00CF0000;
constexpr std::uint32_t WS_CHILD = 0x40000000;

// Error codes of the registry and of named objects.
constexpr platform::LONG ERROR_SUCCESS = 0;
constexpr platform::LONG ERROR_FILE_NOT_FOUND = 2;
constexpr platform::LONG ERROR_ACCESS_DENIED = 5;
constexpr platform::LONG ERROR_INVALID_HANDLE = 6;
constexpr platform::LONG ERROR_WRITE_FAULT = 29;
constexpr platform::LONG ERROR_INVALID_PARAMETER = 87;
constexpr platform::LONG ERROR_ALREADY_EXISTS = 183;
constexpr platform::LONG ERROR_MORE_DATA = 234;
constexpr platform::LONG ERROR_NO_MORE_ITEMS = 259;
constexpr platform::LONG ERROR_BADDB = 1009;  // the hive file does not parse

// Registry roots, access rights, value types and what RegCreateKeyExW did.
extern const platform::HKEY HKEY_CURRENT_USER;
extern const platform::HKEY HKEY_LOCAL_MACHINE;
constexpr platform::REGSAM KEY_QUERY_VALUE = 0x0001;
constexpr platform::REGSAM KEY_SET_VALUE = 0x0002;
constexpr platform::REGSAM KEY_CREATE_SUB_KEY = 0x0004;
constexpr platform::REGSAM KEY_ENUMERATE_SUB_KEYS = 0x0008;
constexpr platform::REGSAM KEY_READ = 0x20019;
constexpr platform::REGSAM KEY_WRITE = 0x20006;
constexpr platform::REGSAM KEY_ALL_ACCESS = 0xF003F;
constexpr platform::DWORD REG_SZ = 1;
constexpr platform::DWORD REG_DWORD = 4;
constexpr platform::DWORD REG_CREATED_NEW_KEY = 1;
constexpr platform::DWORD REG_OPENED_EXISTING_KEY = 2;

// Code pages: the system "ANSI" one, the calling thread's, UTF-8.
constexpr platform::UINT CP_ACP = 0;
constexpr platform::UINT CP_THREAD_ACP = 3;
constexpr platform::UINT CP_UTF8 = 65001;

// The statuses of failed navigations: the server or proxy could not be found or reached, a
// file that is not there, text that is no address, an address of no known scheme, and
// every other failure.
constexpr std::int32_t INET_E_INVALID_URL = static_cast<std::int32_t>(0x800C0002);
constexpr std::int32_t INET_E_RESOURCE_NOT_FOUND = static_cast<std::int32_t>(0x800C0005);
constexpr std::int32_t INET_E_OBJECT_NOT_FOUND = static_cast<std::int32_t>(0x800C0006);
constexpr std::int32_t INET_E_DOWNLOAD_FAILURE = static_cast<std::int32_t>(0x800C0008);
constexpr std::int32_t INET_E_UNKNOWN_PROTOCOL = static_cast<std::int32_t>(0x800C000D);
