/*
 * Swaps a window's sizing border for a fixed one, then fits the outer rectangle around the old
 * client area so that the content stays put on screen.
 */
#include "platform/os/WindowWin.h"

#include "platform/os/OsLayer.h"

namespace dochost {

LONG_PTR FixedBorderStyle(LONG_PTR style) {
  // WS_CAPTION brings the thin border (WS_BORDER) and the dialog frame; WS_THICKFRAME is the
  // sizing border.
  return (style & ~static_cast<LONG_PTR>(WS_THICKFRAME)) | WS_CAPTION | WS_SYSMENU |
         WS_MINIMIZEBOX | WS_MAXIMIZEBOX;
}

bool ApplyFixedBorderStyle(HWND window) {
  if (!IsWindow(window)) return false;
  const LONG_PTR before = GetWindowLongPtrW(window, GWL_STYLE);
  const LONG_PTR after = FixedBorderStyle(before);
  // A window already in this style is left untouched and counts as success.
  if (after == before) return true;

  // Taken in screen coordinates before the style changes, because the new frame can shift the
  // client area.
  RECT client = {};
  GetClientRect(window, &client);
  MapWindowPoints(window, nullptr, reinterpret_cast<POINT*>(&client), 2);
  SetWindowLongPtrW(window, GWL_STYLE, after);
  // Without SWP_FRAMECHANGED Windows keeps using the frame it cached for the old style.
  constexpr UINT kKeep = SWP_NOZORDER | SWP_NOOWNERZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED;
  if (IsZoomed(window) || IsIconic(window)) {
    // The system places a maximized or minimized window itself.
    SetWindowPos(window, nullptr, 0, 0, 0, 0, kKeep | SWP_NOMOVE | SWP_NOSIZE);
    return true;
  }
  // Grows the client rectangle outward by the new frame and a menu bar, if there is one.
  RECT outer = client;
  AdjustWindowRectEx(&outer, static_cast<DWORD>(after), GetMenu(window) != nullptr,
                     static_cast<DWORD>(GetWindowLongPtrW(window, GWL_EXSTYLE)));
  SetWindowPos(window, nullptr, outer.left, outer.top, outer.right - outer.left,
               outer.bottom - outer.top, kKeep);
  return true;
}

bool SetFixedBorderFrame(std::uintptr_t nativeWindow) {
  return ApplyFixedBorderStyle(reinterpret_cast<HWND>(nativeWindow));
}

}  // namespace dochost
