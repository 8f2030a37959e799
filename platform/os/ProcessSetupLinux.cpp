#include <dirent.h>
#include <fcntl.h>
#include <ftw.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <system_error>
#include <string>
#include <vector>

#include "app/EngineEnvironment.h"
#include "app/PrivateFolders.h"
#include "base/Text.h"
#include "platform/os/OsLayer.h"
#include "platform/os/ProcessSetup.h"

namespace dochost {

namespace {

constexpr char kLockName[] = "lock";

bool IsEmptyVariable(const char* name) {
  const char* value = getenv(name);
  return value == nullptr || *value == '\0';
}

std::string JoinPath(const std::string& folder, const std::string& name) {
  return !folder.empty() && folder.back() == '/' ? folder + name : folder + "/" + name;
}

// The user's home as the system names it: HOME, or the root where it is empty, without
// redundant separators, "." or "..".
std::string ReadersHome() {
  const char* home = getenv("HOME");
  std::string path = std::filesystem::path(home && *home ? home : "/").lexically_normal().string();
  while (path.size() > 1 && path.back() == '/') path.pop_back();
  return path.empty() ? "." : path;
}

// For a path written into an XML file's element.
std::string EscapedForXml(const std::string& text) {
  std::string escaped;
  for (const char c : text) {
    switch (c) {
      case '&':
        escaped += "&amp;";
        break;
      case '<':
        escaped += "&lt;";
        break;
      case '>':
        escaped += "&gt;";
        break;
      case '"':
        escaped += "&quot;";
        break;
      default:
        escaped += c;
    }
  }
  return escaped;
}

// Held for as long as the host runs (the system lets go of it when the process ends, however it
// ends): whoever finds the folder with its lock free knows its host is gone.
void LockPrivateFolder(const std::string& folder) {
  const int fd =
      ::open(JoinPath(folder, kLockName).c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
  if (fd >= 0 && ::flock(fd, LOCK_EX | LOCK_NB) != 0) ::close(fd);
}

// The engine keeps its certificate store (and loads the root certificates' library next to it)
// in HOME/.pki/nssdb and takes HOME from the environment: the host's HOME is a folder of its
// private one, so nothing is written to the reader's home and nothing is loaded from it. What
// the desktop finds through HOME is pointed at the reader's own home first: the X server's
// key, the configuration and data folders (input method, fonts), the fonts of ~/.fonts.
// Returns the reader's home, or an empty text where the private home could not be made.
// The reader's home once the host's own has replaced it in HOME.
std::string& KeptReadersHome() {
  static std::string home;
  return home;
}

std::string KeepHomeIn(const std::string& folder) {
  const std::string readerHome = ReadersHome();
  KeptReadersHome() = readerHome;
  const std::string home = JoinPath(folder, "home");
  struct stat status = {};
  if (::mkdir(home.c_str(), 0777) != 0 &&
      !(::stat(home.c_str(), &status) == 0 && S_ISDIR(status.st_mode)))
    return {};
  ::chmod(home.c_str(), 0700);
  if (IsEmptyVariable("XAUTHORITY"))
    setenv("XAUTHORITY", JoinPath(readerHome, ".Xauthority").c_str(), 1);
  if (IsEmptyVariable("XDG_CONFIG_HOME"))
    setenv("XDG_CONFIG_HOME", JoinPath(readerHome, ".config").c_str(), 1);
  if (IsEmptyVariable("XDG_DATA_HOME"))
    setenv("XDG_DATA_HOME", JoinPath(readerHome, ".local/share").c_str(), 1);
  setenv("HOME", home.c_str(), 1);
  return readerHome;
}

// Fontconfig writes a cache of the fonts it scans to the first writable cache folder, the
// user's own (~/.cache/fontconfig) where the system's is missing or out of date. Listed first,
// the host's private folder takes those writes; the system's and the user's caches are still
// read, and the fonts are the system's configuration.
void KeepFontCacheIn(const std::string& folder, const std::string& readerHome) {
  const char* system = getenv("FONTCONFIG_FILE");
  const std::string included =
      system && system[0] == '/' ? std::string(system) : std::string("/etc/fonts/fonts.conf");
  const std::string config = JoinPath(folder, "fonts.conf");
  const int fd = ::open(config.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
  if (fd < 0) return;
  std::string text =
      "<?xml version=\"1.0\"?>\n<!DOCTYPE fontconfig SYSTEM \"fonts.dtd\">\n"
      "<fontconfig>\n  <cachedir>" +
      EscapedForXml(JoinPath(folder, "fontconfig")) +
      "</cachedir>\n  <include ignore_missing=\"yes\">" + EscapedForXml(included) + "</include>\n";
  // The system's configuration names ~/.fonts, which is now the private home.
  if (!readerHome.empty())
    text += "  <dir>" + EscapedForXml(JoinPath(readerHome, ".fonts")) + "</dir>\n";
  text += "</fontconfig>\n";
  std::size_t written = 0;
  while (written < text.size()) {
    const ssize_t n = ::write(fd, text.data() + written, text.size() - written);
    if (n <= 0) break;
    written += static_cast<std::size_t>(n);
  }
  ::close(fd);
  setenv("FONTCONFIG_FILE", config.c_str(), 1);
}

// Removes `path` and everything in it, going on past what cannot be removed; links are
// removed, never followed.
void RemoveRecursively(const std::string& path) {
  ::nftw(
      path.c_str(),
      [](const char* entry, const struct stat*, int, FTW*) {
        ::remove(entry);
        return 0;
      },
      16, FTW_DEPTH | FTW_PHYS);
}

int quitSignalPipe[2] = {-1, -1};

void QuitSignalHandler(int) {
  const char byte = 1;
  [[maybe_unused]] const auto written = ::write(quitSignalPipe[0], &byte, 1);
}

}  // namespace

void ClearForeignVariables() {
  // Read whole before any is removed: removing one changes the list.
  std::map<std::string, std::string> variables;
  for (char** entry = environ; *entry; ++entry) {
    const std::string text = *entry;
    const auto equal = text.find('=');
    if (equal != std::string::npos) variables[text.substr(0, equal)] = text.substr(equal + 1);
  }
  for (const auto& [name, value] : variables)
    if (!KeepsEnvironmentVariable(FromUtf8(name), FromUtf8(value))) unsetenv(name.c_str());
}

void DisableShaderDiskCaches() {
  setenv("MESA_SHADER_CACHE_DISABLE", "true", 1);
  setenv("MESA_GLSL_CACHE_DISABLE", "true", 1);
  setenv("__GL_SHADER_DISK_CACHE", "0", 1);
}

std::u16string UseSoundTemporaryFolder() {
  const char* tmpdir = getenv("TMPDIR");
  struct stat status = {};
  const bool isFolder = tmpdir && ::stat(tmpdir, &status) == 0 && S_ISDIR(status.st_mode);
  const std::u16string folder = TemporaryFolder(FromUtf8(tmpdir ? tmpdir : ""), isFolder);
  setenv("TMPDIR", ToUtf8(folder).c_str(), 1);
  return folder;
}

void RemoveStalePrivateFolders(const std::u16string& temp) {
  const std::string folder = ToUtf8(temp);
  DIR* dir = ::opendir(folder.c_str());
  if (!dir) return;
  std::vector<std::string> names;
  while (const dirent* found = ::readdir(dir)) names.emplace_back(found->d_name);
  ::closedir(dir);
  const auto now = static_cast<std::int64_t>(::time(nullptr));
  for (const std::string& name : names) {
    TTempEntry entry;
    entry.name = FromUtf8(name);
    if (!IsPrivateFolderName(entry.name)) continue;
    const std::string path = JoinPath(folder, name);
    struct stat status = {};
    if (::lstat(path.c_str(), &status) != 0) continue;
    entry.folder = S_ISDIR(status.st_mode);
    entry.ownedByUser = status.st_uid == ::geteuid();
    entry.ageSeconds = now - static_cast<std::int64_t>(status.st_mtime);
    const int lock = ::open(JoinPath(path, kLockName).c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (lock >= 0) {
      entry.hasLock = true;
      entry.lockHeld = ::flock(lock, LOCK_EX | LOCK_NB) != 0;
      ::close(lock);
    }
    if (IsStalePrivateFolder(entry)) RemoveRecursively(path);
  }
}

void UsePrivateFolder(const std::u16string& folder) {
  const std::string path = ToUtf8(folder);
  LockPrivateFolder(path);
  // Without a runtime folder of the session, Qt would make one of its own in the temporary
  // folder and leave it there.
  if (IsEmptyVariable("XDG_RUNTIME_DIR")) {
    const std::string runtime = JoinPath(path, "runtime");
    if (::mkdir(runtime.c_str(), 0700) == 0) setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);
  }
  KeepFontCacheIn(path, KeepHomeIn(path));
}

TUserFolders ReadersFolders() {
  const std::string home = KeptReadersHome().empty() ? ReadersHome() : KeptReadersHome();
  const auto existing = [](const std::u16string& path) -> std::optional<std::u16string> {
    std::error_code error;
    if (path.empty() || !std::filesystem::is_directory(ToUtf8(path), error)) return std::nullopt;
    return path;
  };
  const char* configHome = getenv("XDG_CONFIG_HOME");
  const std::string config = JoinPath(
      configHome && *configHome == '/' ? std::string(configHome) : JoinPath(home, ".config"),
      "user-dirs.dirs");
  std::ifstream file(config, std::ios::binary);
  const std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  const std::u16string home16 = FromUtf8(home);
  // Where the desktop names no folder, the one its folders are made as by default.
  const auto folder = [&](std::u16string_view key, const char* byDefault) {
    const auto named = UserFolderFromConfig(FromUtf8(text), key, home16);
    return existing(named ? *named : FromUtf8(JoinPath(home, byDefault)));
  };
  TUserFolders folders;
  folders.Documents = folder(u"XDG_DOCUMENTS_DIR", "Documents");
  folders.Downloads = folder(u"XDG_DOWNLOAD_DIR", "Downloads");
  folders.Home = existing(home16);
  return folders;
}

bool HasGpu() {
  if (DIR* dir = ::opendir("/dev/dri")) {
    bool found = false;
    while (const dirent* entry = ::readdir(dir)) {
      const std::string name = entry->d_name;
      if (name.rfind("renderD", 0) != 0) continue;
      // A device, as a render node is; not a plain file or folder of that name.
      struct stat status = {};
      const std::string path = "/dev/dri/" + name;
      if (::stat(path.c_str(), &status) == 0 ? !S_ISREG(status.st_mode) && !S_ISDIR(status.st_mode)
                                             : ::lstat(path.c_str(), &status) == 0) {
        found = true;
        break;
      }
    }
    ::closedir(dir);
    if (found) return true;
  }
  struct stat status = {};
  return ::stat("/dev/nvidiactl", &status) == 0;
}

void StartHelperThroughLoaderWhereNeeded(const std::u16string& helper,
                                         const std::u16string& resources,
                                         const std::u16string& locales) {
  const std::vector<std::u16string> switches =
      HelperLoaderSwitches(CanExecute(helper), ProgramLoader());
  if (switches.empty()) return;
  std::u16string flags;
  for (std::size_t i = 0; i < switches.size(); ++i) flags += (i == 0 ? u"" : u" ") + switches[i];
  setenv("QTWEBENGINE_CHROMIUM_FLAGS", ToUtf8(flags).c_str(), 1);
  setenv("QTWEBENGINEPROCESS_PATH", ToUtf8(helper).c_str(), 1);
  setenv("QTWEBENGINE_RESOURCES_PATH", ToUtf8(resources).c_str(), 1);
  setenv("QTWEBENGINE_LOCALES_PATH", ToUtf8(locales).c_str(), 1);
}

int WatchQuitSignals() {
  if (::socketpair(AF_UNIX, SOCK_STREAM, 0, quitSignalPipe) != 0) return -1;
  struct sigaction action = {};
  action.sa_handler = QuitSignalHandler;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  for (int signal : {SIGTERM, SIGINT, SIGHUP}) sigaction(signal, &action, nullptr);
  return quitSignalPipe[1];
}

void TakeQuitSignal(int descriptor) {
  char byte;
  [[maybe_unused]] const auto read = ::read(descriptor, &byte, 1);
}

}  // namespace dochost
