#pragma once
// The names Windows programs take from the system's headers, taken from them: the seam's
// handle types are the system's, and its message numbers, window commands, registry and
// error constants and code pages are the system's macros.
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>
#include <windowsx.h>
#include <urlmon.h>

#include <cstdint>

namespace platform {

using ::BYTE;
using ::COPYDATASTRUCT;
using ::DWORD;
using ::HICON;
using ::HINSTANCE;
using ::HKEY;
using ::HWND;
using ::LONG;
using ::LPARAM;
using ::LRESULT;
using ::MSG;
using ::RECT;
using ::REGSAM;
using ::UINT;
using ::WINDOWPOS;
using ::WPARAM;

// A window handle as the number it travels as (in text, across processes): the system's
// window handles are 32-bit values in every process.
inline std::int32_t HandleNumber(HWND hwnd) { return static_cast<std::int32_t>(reinterpret_cast<std::intptr_t>(hwnd)); }
inline HWND HandleFromNumber(std::int32_t number) { return reinterpret_cast<HWND>(static_cast<std::intptr_t>(number)); }
// A handle carried in a message parameter, and back: handles are pointers here.
template <typename Handle>
Handle HandleFromParam(std::intptr_t value) { return reinterpret_cast<Handle>(value); }
template <typename Handle>
std::intptr_t ParamFromHandle(Handle handle) { return reinterpret_cast<std::intptr_t>(handle); }

}  // namespace platform
