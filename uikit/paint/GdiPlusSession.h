#pragma once
// GDI+ for the whole process: started on first use, before any GDI+ object is made.
#include <windows.h>

#include <gdiplus.h>

namespace uikit {

void EnsureGdiPlus();

// A GDI+ bitmap over a bitmap's own pixels, or over the part of them in `rect`: nothing is
// copied, so the pixels must outlive it.
struct Bitmap;
struct UIRect;
Gdiplus::Bitmap WrapPixels(const Bitmap& bitmap);
Gdiplus::Bitmap WrapPixels(const Bitmap& bitmap, const UIRect& rect);

}  // namespace uikit
