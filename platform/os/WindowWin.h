#pragma once

#include <windows.h>

namespace dochost {

// The host window's style: `style` with a thin fixed border (a caption, no sizing border), the
// system menu and the minimize and maximize boxes; every other bit (visible, maximized,
// clipping) as it was.
LONG_PTR FixedBorderStyle(LONG_PTR style);

// Gives the window FixedBorderStyle. Its client area keeps its place and size: the frame
// around it is what changes. Returns false when `window` is no window.
bool ApplyFixedBorderStyle(HWND window);

}  // namespace dochost
