#pragma once

// The operating-system layer's hooks, implemented once per system and chosen when the build
// is configured (OsLinux.cmake, OsWin.cmake): SystemLinux / LocaleLinux / WindowLinux /
// ProcessSetupLinux on Linux, SystemWin / LocaleWin / WindowWin / ProcessSetupWin / TextWin on
// Windows. The process's preparation around Qt's start has its own header, ProcessSetup.h.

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

// The program's file where the dynamic loader started the host (`ld-linux-x86-64.so.2
// ./dochost`, for a medium without execute bits), so that the system names the loader as the
// running executable; empty where the system started the program itself, and on Windows.
std::u16string ProgramStartedByLoader();

// The dynamic loader the system starts this program with (its ELF interpreter); empty where
// programs have none (Windows).
std::u16string ProgramLoader();

// Whether this process may execute the file at `path`: its mode allows it and its file system
// is not mounted without execution.
bool CanExecute(const std::u16string& path);

// Gives the host's window, once it exists, its frame: a thin fixed border, the system menu,
// minimize and maximize boxes, no sizing border, so that the reader cannot drag it to another
// size but can maximize it. The client area keeps its place and size. `nativeWindow` is the
// window system's handle (an HWND on Windows). Returns false where the OS layer leaves the frame
// to the toolkit (Linux, where it is the window manager's, told through X11 hints).
bool SetFixedBorderFrame(std::uintptr_t nativeWindow);

}  // namespace dochost
