// The Windows build has no dialog window yet: CreateDlg shows nothing and reports it with its
// failure result, 0, for a modal and a modeless call alike.
#include "MyWebDlg.h"

platform::HWND MyWebDlg::Open(int, int, std::wstring, bool) { return 0; }
