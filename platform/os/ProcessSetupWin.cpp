#include <windows.h>

#include <stdlib.h>

#include <string>
#include <vector>

#include "app/EngineEnvironment.h"
#include "platform/os/ProcessSetup.h"
#include "platform/os/TextWin.h"

namespace dochost {

void ClearForeignVariables() {
  // Read whole before any is removed: removing one changes the block.
  std::vector<std::pair<std::u16string, std::u16string>> variables;
  if (wchar_t* block = GetEnvironmentStringsW()) {
    for (const wchar_t* entry = block; *entry; entry += wcslen(entry) + 1) {
      // From the second character: the shell's own records of each drive's folder begin
      // with '='.
      const std::u16string text = FromWideText(entry);
      const auto equal = text.find(u'=', 1);
      if (equal != std::u16string::npos)
        variables.emplace_back(text.substr(0, equal), text.substr(equal + 1));
    }
    FreeEnvironmentStringsW(block);
  }
  // Through the C runtime, which keeps a copy of its own and passes the change on to the
  // system's.
  for (const auto& [name, value] : variables)
    if (!KeepsEnvironmentVariable(name, value)) _wputenv(WideText(name + u"="));
}

void DisableShaderDiskCaches() {
  _wputenv(L"MESA_SHADER_CACHE_DISABLE=true");
  _wputenv(L"MESA_GLSL_CACHE_DISABLE=true");
  _wputenv(L"__GL_SHADER_DISK_CACHE=0");
}

// A Windows host keeps no lock in its private folder, so nothing tells a killed host's folder
// from a running one's and none is removed; neither the engine's certificate store nor
// fontconfig, which write to the user's home on Linux, is used there.
std::u16string UseSoundTemporaryFolder() {
  return {};
}

void RemoveStalePrivateFolders(const std::u16string&) {}

void UsePrivateFolder(const std::u16string&) {}

// The graphics driver is the system's own; Windows has no emulation to avoid.
bool HasGpu() {
  return true;
}

// Windows programs are started by the system itself, never through a loader.
void StartHelperThroughLoaderWhereNeeded(const std::u16string&, const std::u16string&,
                                         const std::u16string&) {}

// Windows asks a program to end through its windows, which the toolkit answers.
int WatchQuitSignals() {
  return -1;
}

void TakeQuitSignal(int) {}

TUserFolders ReadersFolders() {
  return {};
}

}  // namespace dochost
