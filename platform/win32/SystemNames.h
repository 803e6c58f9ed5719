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

namespace platform {

using ::BYTE;
using ::COPYDATASTRUCT;
using ::DWORD;
using ::HICON;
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

}  // namespace platform
