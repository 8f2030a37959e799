#include "platform/os/SystemLinux.h"

#include <errno.h>
#include <fcntl.h>
#include <iconv.h>
#include <langinfo.h>
#include <limits.h>
#include <link.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <memory>

#include "base/Text.h"
#include "platform/os/LocaleLinux.h"
#include "platform/os/OsLayer.h"

namespace dochost {

namespace {

std::u16string ErrorText(int error) {
  return FromUtf8(strerror(error));
}

// Converts one line, character by character where the whole does not go through, so that
// one character the set cannot hold costs only that character.
void AppendConverted(std::string& out, iconv_t cd, const std::string& utf8) {
  std::size_t start = 0;
  char buffer[256];
  while (start < utf8.size()) {
    char* in = const_cast<char*>(utf8.data() + start);
    std::size_t inLeft = utf8.size() - start;
    char* outPtr = buffer;
    std::size_t outLeft = sizeof buffer;
    const std::size_t result = iconv(cd, &in, &inLeft, &outPtr, &outLeft);
    out.append(buffer, outPtr);
    start = utf8.size() - inLeft;
    if (result == static_cast<std::size_t>(-1) && errno != E2BIG) {
      // No form of this character exists in the set: the default character stands in.
      out += '?';
      ++start;
      while (start < utf8.size() && (static_cast<unsigned char>(utf8[start]) & 0xC0) == 0x80)
        ++start;
      iconv(cd, nullptr, nullptr, nullptr, nullptr);
    }
  }
  char* outPtr = buffer;
  std::size_t outLeft = sizeof buffer;
  iconv(cd, nullptr, nullptr, &outPtr, &outLeft);
  out.append(buffer, outPtr);
}

bool IsUtf8Name(const std::string& codeset) {
  std::string upper;
  for (char c : codeset)
    if (c != '-' && c != '_') upper += static_cast<char>(toupper(static_cast<unsigned char>(c)));
  return upper == "UTF8";
}

}  // namespace

std::string EncodeLogLines(const std::vector<std::u16string>& lines, locale_t ctype) {
  const std::string codeset = nl_langinfo_l(CODESET, ctype);
  std::string out;
  if (IsUtf8Name(codeset)) {
    out = "\xEF\xBB\xBF";
    for (const auto& line : lines) out += ToUtf8(line) + "\r\n";
    return out;
  }
  // Transliteration follows the thread's locale, so the user's locale is made current for
  // the conversion.
  const locale_t previous = uselocale(ctype);
  iconv_t cd = iconv_open((codeset + "//TRANSLIT").c_str(), "UTF-8");
  if (cd == reinterpret_cast<iconv_t>(-1)) cd = iconv_open("ASCII//TRANSLIT", "UTF-8");
  if (cd == reinterpret_cast<iconv_t>(-1)) {
    // No converter at all (a C library without its conversion modules): ASCII as it is,
    // every other character as '?'.
    uselocale(previous);
    for (const auto& line : lines) {
      for (const char16_t c : line) out += c < 0x80 ? static_cast<char>(c) : '?';
      out += "\r\n";
    }
    return out;
  }
  for (const auto& line : lines) {
    AppendConverted(out, cd, ToUtf8(line));
    out += "\r\n";
  }
  iconv_close(cd);
  uselocale(previous);
  return out;
}

std::u16string ReplaceFileWith(const std::string& path, const std::string& bytes) {
  const auto slash = path.rfind('/');
  const std::string folder = slash == std::string::npos ? "." : path.substr(0, slash + 1);
  std::string temp = folder + ".log.txt.XXXXXX";
  const int fd = mkstemp(temp.data());
  if (fd < 0) return ErrorText(errno);
  // mkstemp makes the file private; the log is an ordinary file for whoever reads it.
  const mode_t mask = umask(0);
  umask(mask);
  fchmod(fd, 0666 & ~mask);
  std::size_t written = 0;
  int error = 0;
  while (written < bytes.size()) {
    const ssize_t n = write(fd, bytes.data() + written, bytes.size() - written);
    if (n < 0) {
      if (errno == EINTR) continue;
      error = errno;
      break;
    }
    written += static_cast<std::size_t>(n);
  }
  if (error == 0 && fsync(fd) != 0) error = errno;
  if (close(fd) != 0 && error == 0) error = errno;
  if (error == 0 && rename(temp.c_str(), path.c_str()) != 0) error = errno;
  if (error != 0) {
    unlink(temp.c_str());
    return ErrorText(error);
  }
  return {};
}

namespace {

// The runtime folder of a shipped build (the build's DOCHOST_RUNTIME_FOLDER), empty otherwise.
constexpr std::u16string_view kShippedRuntimeFolder = u"" DOCHOST_SHIPPED_RUNTIME_FOLDER;

// The loader's record of the program: the first object it lists.
const dl_phdr_info* ProgramRecord(dl_phdr_info& copy) {
  const bool found = dl_iterate_phdr(
                         [](dl_phdr_info* info, std::size_t, void* out) {
                           *static_cast<dl_phdr_info*>(out) = *info;
                           return 1;
                         },
                         &copy) != 0;
  return found ? &copy : nullptr;
}

// The file the kernel mapped at `address`, by its absolute path, or an empty text. The
// mapping's link in map_files names it exactly; the list of mappings, read where that link
// cannot be, writes a newline within a name as \012, as it writes those four characters.
std::string MappedFile(std::uintptr_t address) {
  FILE* maps = fopen("/proc/self/maps", "re");
  if (!maps) return {};
  std::string found;
  char* line = nullptr;
  std::size_t size = 0;
  while (getline(&line, &size, maps) > 0) {
    unsigned long start = 0, end = 0;
    int path = 0;
    if (sscanf(line, "%lx-%lx %*s %*s %*s %*s %n", &start, &end, &path) < 2) continue;
    if (address < start || address >= end) continue;
    char link[64];
    std::snprintf(link, sizeof link, "/proc/self/map_files/%lx-%lx", start, end);
    char target[PATH_MAX + 1];
    const ssize_t length = readlink(link, target, PATH_MAX);
    if (length > 0 && target[0] == '/') {
      found.assign(target, static_cast<std::size_t>(length));
    } else if (path > 0 && line[path] == '/') {
      for (const char* c = line + path; *c && *c != '\n'; ++c) {
        if (std::strncmp(c, "\\012", 4) == 0) {
          found += '\n';
          c += 3;
        } else {
          found += *c;
        }
      }
    }
    break;
  }
  free(line);
  fclose(maps);
  return found;
}

std::string KernelExecutable() {
  char buffer[PATH_MAX + 1];
  const ssize_t n = readlink("/proc/self/exe", buffer, PATH_MAX);
  return n > 0 ? std::string(buffer, static_cast<std::size_t>(n)) : std::string();
}

}  // namespace

namespace {

template <typename Char>
std::basic_string<Char> ReadersProgramOf(std::basic_string_view<Char> program,
                                         std::basic_string_view<Char> runtimeFolder) {
  const auto name = program.rfind(Char('/'));
  const auto folder = name == program.npos ? name : program.rfind(Char('/'), name - 1);
  if (runtimeFolder.empty() || folder == program.npos ||
      program.substr(folder + 1, name - folder - 1) != runtimeFolder)
    return std::basic_string<Char>(program);
  return std::basic_string<Char>(program.substr(0, folder)) +
         std::basic_string<Char>(program.substr(name));
}

bool SameFile(const std::string& one, const std::string& other) {
  struct stat first = {}, second = {};
  return ::stat(one.c_str(), &first) == 0 && ::stat(other.c_str(), &second) == 0 &&
         first.st_dev == second.st_dev && first.st_ino == second.st_ino;
}

// The launcher the reader started, as it names itself in the program's argument 0
// (packaging/launcher.c), where the runtime folder beside it holds this very program file:
// its folder is then the documentation folder, also where the runtime folder is a link to a
// copy elsewhere (whose parent the program's own path would name). Empty otherwise.
std::string LauncherOf(const std::string& program) {
  const std::string runtime = ToUtf8(kShippedRuntimeFolder);
  const std::string named = program_invocation_name ? program_invocation_name : "";
  const auto slash = named.rfind('/');
  const auto name = program.rfind('/');
  if (runtime.empty() || named.empty() || named.front() != '/' || name == std::string::npos)
    return {};
  return SameFile(named.substr(0, slash + 1) + runtime + program.substr(name), program) ? named
                                                                                       : "";
}

// ProgramStartedByLoader by the bytes of its path.
const std::string& ProgramStartedByLoaderBytes() {
  // The kernel's record of the process names the file it executed; the program's own file is
  // the one mapped where the loader placed the program's first segment.
  static const std::string path = []() -> std::string {
    dl_phdr_info info;
    const dl_phdr_info* program = ProgramRecord(info);
    if (!program) return {};
    for (ElfW(Half) i = 0; i < program->dlpi_phnum; ++i) {
      const ElfW(Phdr)& header = program->dlpi_phdr[i];
      if (header.p_type != PT_LOAD) continue;
      const std::string file = MappedFile(program->dlpi_addr + header.p_vaddr);
      if (file.empty() || file == KernelExecutable()) return {};
      if (std::string launcher = LauncherOf(file); !launcher.empty()) return launcher;
      return ReadersProgramOf<char>(file, ToUtf8(kShippedRuntimeFolder));
    }
    return {};
  }();
  return path;
}

// RunningExecutablePath by the bytes of its path.
std::string RunningExecutableBytes() {
  // Started through the loader, the system's record (/proc/self/exe) names the loader.
  if (const std::string& program = ProgramStartedByLoaderBytes(); !program.empty()) return program;
  return KernelExecutable();
}

}  // namespace

std::u16string ReadersProgram(std::u16string_view program, std::u16string_view runtimeFolder) {
  return ReadersProgramOf(program, runtimeFolder);
}

std::u16string ProgramStartedByLoader() {
  return FromUtf8(ProgramStartedByLoaderBytes());
}

std::u16string ProgramLoader() {
  dl_phdr_info info;
  const dl_phdr_info* program = ProgramRecord(info);
  if (!program) return {};
  for (ElfW(Half) i = 0; i < program->dlpi_phnum; ++i) {
    const ElfW(Phdr)& header = program->dlpi_phdr[i];
    if (header.p_type == PT_INTERP)
      return FromUtf8(reinterpret_cast<const char*>(program->dlpi_addr + header.p_vaddr));
  }
  return {};
}

bool CanExecute(const std::u16string& path) {
  return access(ToUtf8(path).c_str(), X_OK) == 0;
}

std::u16string RunningExecutablePath() {
  return FromUtf8(RunningExecutableBytes());
}

TLinuxSystem::TLinuxSystem(int argc, char** argv) : program_(RunningExecutableBytes()) {
  // Argument 0 may be relative or a bare name found on PATH; the system knows the real path.
  params_.push_back(FromUtf8(program_));
  for (int i = 1; i < argc; ++i) params_.push_back(FromUtf8(argv[i]));
  // The environment as the reader's desktop started the host, before the host changes its own
  // (its private HOME, its font configuration, the engine's settings): the reader's programs
  // get this one.
  for (char** entry = environ; *entry; ++entry) readerEnvironment_.emplace_back(*entry);
}

std::u16string TLinuxSystem::ShellOpen(const std::u16string& target) {
  // xdg-open applies the user's own associations. It is looked up here, before forking, so
  // that the child only has to exec; the target is one argument and no shell reads it. Only
  // absolute entries of PATH are searched: an empty or relative one names the folder the host
  // was started in, perhaps the documentation's own, as the launcher holds too.
  const char* pathVariable = getenv("PATH");
  std::string program;
  std::string dirs = pathVariable ? pathVariable : "/usr/local/bin:/usr/bin:/bin";
  std::size_t start = 0;
  while (start <= dirs.size()) {
    const auto end = std::min(dirs.find(':', start), dirs.size());
    const std::string dir = dirs.substr(start, end - start);
    const std::string candidate = dir + "/xdg-open";
    if (!dir.empty() && dir[0] == '/' && access(candidate.c_str(), X_OK) == 0) {
      program = candidate;
      break;
    }
    start = end + 1;
  }
  if (program.empty()) return u"xdg-open was not found on PATH";
  // A file of a folder reached through a link is handed over by its own name: the link goes
  // with the host.
  const std::string argument =
      !folderLink_.empty() && target.starts_with(folderLink_)
          ? folder_ + ToUtf8(std::u16string_view(target).substr(folderLink_.size()))
          : ToUtf8(target);
  char* const args[] = {const_cast<char*>("xdg-open"), const_cast<char*>(argument.c_str()),
                        nullptr};
  // The reader's programs get the reader's environment, not the one the host made for itself
  // (a private HOME that is removed at exit, the engine's helper and resource paths).
  std::vector<char*> environment;
  for (std::string& entry : readerEnvironment_) environment.push_back(entry.data());
  environment.push_back(nullptr);
  // A failed fork or exec comes back through this pipe as an errno; a successful exec closes
  // it without a word.
  int report[2];
  if (pipe2(report, O_CLOEXEC) != 0) return ErrorText(errno);
  // Forking twice hands the opener to init, so the host neither waits for it nor leaves a
  // zombie behind.
  const pid_t child = fork();
  if (child == 0) {
    close(report[0]);
    setsid();
    const pid_t opener = fork();
    if (opener == 0) {
      execve(program.c_str(), args, environment.data());
      const int error = errno;
      [[maybe_unused]] const auto written = write(report[1], &error, sizeof error);
      _exit(127);
    }
    if (opener < 0) {
      const int error = errno;
      [[maybe_unused]] const auto written = write(report[1], &error, sizeof error);
    }
    _exit(0);
  }
  const int forkError = errno;
  close(report[1]);
  if (child < 0) {
    close(report[0]);
    return ErrorText(forkError);
  }
  while (waitpid(child, nullptr, 0) < 0 && errno == EINTR) {
  }
  int error = 0;
  ssize_t got;
  while ((got = read(report[0], &error, sizeof error)) < 0 && errno == EINTR) {
  }
  close(report[0]);
  return got == static_cast<ssize_t>(sizeof error) ? ErrorText(error) : std::u16string();
}

void TLinuxSystem::NameProgramFolderThrough(const std::u16string& link) {
  const auto slash = program_.rfind('/');
  if (slash == std::string::npos || slash == 0 || IsValidUtf8(program_.substr(0, slash))) return;
  if (::symlink(program_.substr(0, slash).c_str(), ToUtf8(link).c_str()) != 0) return;
  folder_ = program_.substr(0, slash + 1);
  folderLink_ = link + u'/';
  params_.front() = link + FromUtf8(program_.substr(slash));
}

std::u16string TLinuxSystem::SaveLinesToFile(const std::u16string& path,
                                             const std::vector<std::u16string>& lines) {
  const locale_t ctype = newlocale(LC_CTYPE_MASK, "", static_cast<locale_t>(0));
  const locale_t used = ctype ? ctype : newlocale(LC_CTYPE_MASK, "C", static_cast<locale_t>(0));
  const std::string bytes = EncodeLogLines(lines, used);
  freelocale(used);
  return ReplaceFileWith(ToUtf8(path), bytes);
}

std::unique_ptr<TSystem> CreateSystem(int argc, char** argv) {
  return std::make_unique<TLinuxSystem>(argc, argv);
}

std::unique_ptr<TLocaleServices> CreateLocaleServices() {
  return std::make_unique<TLinuxLocaleServices>();
}

std::u16string BrowserEngineStartProblem() {
  // The engine's sandbox refuses to run as root; without it every page would stay blank.
  if (geteuid() == 0 && getenv("QTWEBENGINE_DISABLE_SANDBOX") == nullptr) {
    return u"dochost cannot run as root: the browser engine's sandbox does not allow it.\n"
           u"Start dochost as an ordinary user.";
  }
  return {};
}

}  // namespace dochost
