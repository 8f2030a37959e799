#pragma once

// What the host does to its own process around Qt's start, implemented once per system
// (ProcessSetupLinux.cpp, ProcessSetupWin.cpp). The Qt layer calls each hook at its moment:
// those named "before" ahead of the application object, the others once it exists.

#include <string>

#include "app/SaveFolders.h"

namespace dochost {

// Before: removes every variable whoever started the host set to reconfigure Qt or the
// browser engine; the reader's desktop keeps its own (KeepsEnvironmentVariable).
void ClearForeignVariables();

// Before: drivers keep compiled shaders in the user's home by default; the host leaves
// nothing there.
void DisableShaderDiskCaches();

// Before: makes the temporary folder a sound one (TemporaryFolder), for the host, Qt and the
// engine alike, and returns it; empty where the system has its own rule (Windows).
std::u16string UseSoundTemporaryFolder();

// Before: removes from the temporary folder `temp` the private folders of the user's hosts
// that were killed before they could remove them (IsStalePrivateFolder).
void RemoveStalePrivateFolders(const std::u16string& temp);

// Before: makes the fresh private folder `folder` the one the host and the desktop's
// libraries keep their files in: it is locked for as long as the host runs, and the home and
// font cache the libraries write to lie inside it. Nothing on Windows, where neither writes
// there. Where the session has no runtime folder, Qt keeps the one it would make in the
// temporary folder (and leave there) inside it too.
void UsePrivateFolder(const std::u16string& folder);

// After: the reader's own folders a file they keep is saved in (SaveFolder), as they were
// before the host's own home replaced theirs: the desktop's documents and downloads folders, read
// from the reader's configuration of them, and the home; each only where it exists. None on
// Windows, whose dialogs start in the reader's folders themselves.
TUserFolders ReadersFolders();

// Before: whether a GPU driver is there to draw with: on Linux a DRM render node, or NVIDIA's
// own device. Without one, OpenGL is Mesa's emulation on the CPU (llvmpipe).
bool HasGpu();

// After: has the engine start its helper program `helper` through the loader that started
// the host where the helper cannot be executed (a medium without execute bits). The engine
// reads these settings when it starts, after the application exists; the helper, started
// through the loader, cannot find the qt.conf beside it, so it is told where it lies and where
// the engine's `resources` and `locales` are.
void StartHelperThroughLoaderWhereNeeded(const std::u16string& helper,
                                         const std::u16string& resources,
                                         const std::u16string& locales);

// Before, first of all: a descriptor that becomes readable each time the system asks the host
// to end (the session ending, Ctrl+C in a terminal), or -1 where requests come another way
// (Windows). Requests that come before anything reads it wait there.
int WatchQuitSignals();

// Takes one request off WatchQuitSignals' descriptor.
void TakeQuitSignal(int descriptor);

}  // namespace dochost
