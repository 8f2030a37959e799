#pragma once

// The operating-system layer's hooks, implemented once per system and chosen when the build
// is configured (OsLinux.cmake, OsWin.cmake): SystemLinux / LocaleLinux / WindowLinux on
// Linux, SystemWin / LocaleWin / WindowWin / TextWin on Windows.

#include <cstdint>
#include <memory>
#include <string>

#include "app/Platform.h"
#include "language/LocaleServices.h"

namespace dochost {

std::unique_ptr<TSystem> CreateSystem(int argc, char** argv);
std::unique_ptr<TLocaleServices> CreateLocaleServices();

// Why the browser engine cannot start here, or an empty text when it can.
std::u16string BrowserEngineStartProblem();

// Gives the host's window, once it exists, its frame: a thin fixed border, the system menu,
// minimize and maximize boxes, no sizing border, so that the reader cannot drag it to another
// size but can maximize it. The client area keeps its place and size. `nativeWindow` is the
// window system's handle (an HWND on Windows). Returns false where the OS layer leaves the frame
// to the toolkit (Linux, where it is the window manager's, told through X11 hints).
bool SetFixedBorderFrame(std::uintptr_t nativeWindow);

}  // namespace dochost
