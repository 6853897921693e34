#pragma once
// What a picture control (a static control with SS_BITMAP) shows, read back
// from its bitmap. Controls of this process only: a bitmap's handle means
// nothing in another process.

#include "framework/win32/Win32Api.h"

#include "framework/RgbImage.h"

namespace kestrova {

namespace e2e {

// The bitmap the control shows (STM_GETIMAGE), as red, green and blue; empty
// when it shows none.
RgbImage ShownPicture(HWND control);

}  // namespace e2e

}  // namespace kestrova
