#pragma once

#include <windows.h>
// After windows.h, which it needs.
#include <shellapi.h>

#include <functional>
#include <string>
#include <vector>

#include "app/Platform.h"

namespace dochost {

// The log file's bytes: every line followed by CR LF, in the code page `codePage`, converted
// with the system's best-fit mapping (ż → z, ∞ → 8) and the code page's default character
// ('?') for what has no form there. Code page 65001 (UTF-8) gets a byte-order mark.
std::string EncodeLogLines(const std::vector<std::u16string>& lines, UINT codePage);

// Replaces `path` with `bytes` through a temporary file in the same folder, so that a failed
// write never leaves a truncated file behind. Returns an empty text or the reason it failed.
std::u16string ReplaceFileWith(const std::u16string& path, const std::string& bytes);

// The system's description of an error code (GetLastError), without the line break the
// system puts at its end.
std::u16string SystemErrorText(DWORD error);

// The full path of the running executable.
std::u16string RunningExecutablePath();

// The arguments of a command line, split as CommandLineToArgvW splits it, with element 0
// replaced by `executable`.
std::vector<std::u16string> CommandLineArguments(const std::u16string& commandLine,
                                                 const std::u16string& executable);

// Why ShellExecuteW did not open a target, from its answer; empty when it did.
std::u16string ShellExecuteProblem(INT_PTR code);

// The shell call ShellOpen makes: ShellExecuteW's parameters, in its order.
using TShellExecute = std::function<HINSTANCE(HWND owner, LPCWSTR verb, LPCWSTR file,
                                              LPCWSTR parameters, LPCWSTR directory, INT show)>;

class TWindowsSystem : public TSystem {
 public:
  // Reads the process's command line; `shellExecute` receives every ShellOpen.
  explicit TWindowsSystem(TShellExecute shellExecute = ::ShellExecuteW);

  std::vector<std::u16string> ParamStrs() const override { return params_; }
  char16_t PathDelim() const override { return u'\\'; }
  // A path's folder part ends after its last '\' or, failing one, after its drive's ':'.
  std::u16string FolderDelimiters() const override { return u"\\:"; }
  std::u16string ShellOpen(const std::u16string& target) override;
  std::u16string SaveLinesToFile(const std::u16string& path,
                                 const std::vector<std::u16string>& lines) override;

 private:
  std::vector<std::u16string> params_;
  TShellExecute shell_execute_;
};

}  // namespace dochost
