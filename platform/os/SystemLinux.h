#pragma once

#include <locale.h>

#include <string>
#include <string_view>
#include <vector>

#include "app/Platform.h"

namespace dochost {

// The log file's bytes: every line followed by CR LF, in the character set of `ctype` (the
// user's LC_CTYPE code set). Characters the set lacks are transliterated where the locale
// knows a close form (ż → z, — → -, … → ...) and become '?' where it does not. A UTF-8 set
// gets a byte-order mark.
std::string EncodeLogLines(const std::vector<std::u16string>& lines, locale_t ctype);

// Replaces `path` with `bytes` through a temporary file in the same folder, so that a failed
// write never leaves a truncated file behind. Returns an empty text or the reason it failed.
std::u16string ReplaceFileWith(const std::string& path, const std::string& bytes);

// The program the reader started, for the program file the loader was given. The shipped
// program lies in the runtime folder (`runtimeFolder`, none in a build that uses the installed
// Qt); the reader starts the launcher beside that folder (packaging/launcher.c), which has the
// loader start it: the reader's program, whose folder is the documentation folder, is then the
// launcher. Any other program is itself.
std::u16string ReadersProgram(std::u16string_view program, std::u16string_view runtimeFolder);

// The executable the running process was started from, also when the dynamic loader started
// it (ld-linux-x86-64.so.2 ./dochost), with symbolic links resolved.
std::u16string RunningExecutablePath();

class TLinuxSystem : public TSystem {
 public:
  TLinuxSystem(int argc, char** argv);

  std::vector<std::u16string> ParamStrs() const override { return params_; }
  char16_t PathDelim() const override { return u'/'; }
  std::u16string FolderDelimiters() const override { return u"/"; }
  std::u16string ShellOpen(const std::u16string& target) override;
  std::u16string SaveLinesToFile(const std::u16string& path,
                                 const std::vector<std::u16string>& lines) override;
  void NameProgramFolderThrough(const std::u16string& link) override;

 protected:
  std::vector<std::u16string> params_;
  std::vector<std::string> readerEnvironment_;

 private:
  // The program's path as the system names it: bytes, which need not be UTF-8.
  std::string program_;
  // Where the program's folder is reached through a link: the folder's own name and the
  // link's, each with a trailing separator.
  std::string folder_;
  std::u16string folderLink_;
};

}  // namespace dochost
