// The Linux process preparation around Qt's start: the environment it leaves the engine and
// the desktop's libraries, the private folder, the quit signals.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "app/EngineEnvironment.h"
#include "base/Text.h"
#include "platform/os/OsLayer.h"
#include "platform/os/ProcessSetup.h"

namespace dochost::testing {
namespace {

namespace fs = std::filesystem;

// These tests run the Linux process preparation against the real environment, file system and
// signals of the test program, then read back what it left behind. Changes to the environment are
// not undone when a test ends, so a test first sets or clears the variables its result depends on.
// The private folder tests age folders and hold locks to imitate hosts that were killed, are
// running or have just started. Variable returns "(unset)" for a missing variable, so that it
// differs from one set to an empty value.
std::string Variable(const char* name) {
  const char* value = getenv(name);
  return value ? value : "(unset)";
}

// A file that cannot be opened gives an empty string, just as an empty file does.
std::string Contents(const fs::path& file) {
  std::ifstream in(file);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// A folder of the test's own, removed at its end.
class Folder {
 public:
  Folder() {
    // mkdtemp replaces the six X characters in this buffer, so the pattern must be a writable
    // string of its own.
    std::string pattern = (fs::temp_directory_path() / "process-setup-XXXXXX").string();
    path_ = mkdtemp(pattern.data());
  }
  // remove_all deletes a symbolic link itself and does not enter its target, so a link left in
  // here costs nothing outside the folder.
  ~Folder() { fs::remove_all(path_); }
  const fs::path& path() const { return path_; }

 private:
  fs::path path_;
};

// Moves the access and modification times back without following a link, so a link itself is aged.
// Call it after filling a folder: creating an entry sets the folder's modification time to now
// again.
void MakeOld(const fs::path& path, int seconds) {
  const timespec times[2] = {{time(nullptr) - seconds, 0}, {time(nullptr) - seconds, 0}};
  utimensat(AT_FDCWD, path.c_str(), times, AT_SYMLINK_NOFOLLOW);
}

// Opens the lock file anew, because a flock belongs to the open file description: this second one
// conflicts even with a lock held by the same process. If it does get the lock, closing it gives
// the lock up again. A folder without a lock file counts as not locked.
bool LockIsHeld(const fs::path& folder) {
  const int fd = open((folder / "lock").c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  const bool held = flock(fd, LOCK_EX | LOCK_NB) != 0;
  close(fd);
  return held;
}

TEST(ProcessSetup, ForeignVariablesAreClearedAndTheDesktopsStay) {
  struct Case {
    const char* name;
    const char* value;
  };
  const Case cases[] = {
      {"QTWEBENGINE_REMOTE_DEBUGGING", "9222"},
      {"QTWEBENGINE_CHROMIUM_FLAGS", "--remote-debugging-port=9222"},
      {"QT_PLUGIN_PATH", "/tmp/plugins"},
      {"QT_QPA_PLATFORM", "vnc:port=5900"},
      {"SSLKEYLOGFILE", "/tmp/keys"},
      {"DISPLAY", ":7"},
      {"LANG", "de_DE.UTF-8"},
      {"DBUS_SESSION_BUS_ADDRESS", "unix:path=/run/user/1000/bus"},
      {"XMODIFIERS", "@im=ibus"},
  };
  for (const auto& c : cases) setenv(c.name, c.value, 1);
  ClearForeignVariables();
  for (const auto& c : cases) {
    // The expectation comes from the same rule the host uses, so this checks that the rule is
    // applied to the real environment, not which variables it chooses.
    const bool kept = KeepsEnvironmentVariable(FromUtf8(c.name), FromUtf8(c.value));
    EXPECT_EQ(Variable(c.name), kept ? c.value : "(unset)") << c.name;
  }
}

TEST(ProcessSetup, ShaderCachesAreOffForEveryDriver) {
  DisableShaderDiskCaches();
  // The two MESA variables disable the cache when true; the last one is the cache's own switch, so
  // there off is 0.
  EXPECT_EQ(Variable("MESA_SHADER_CACHE_DISABLE"), "true");
  EXPECT_EQ(Variable("MESA_GLSL_CACHE_DISABLE"), "true");
  EXPECT_EQ(Variable("__GL_SHADER_DISK_CACHE"), "0");
}

TEST(PrivateFolder, OnlyAKilledHostsFolderIsRemovedAndWhole) {
  Folder temp;
  Folder outside;
  // A killed host's folder, its lock free, with what the engine wrote into it.
  const fs::path killed = temp.path() / "dochost-Killed";
  fs::create_directories(killed / "storage" / "IndexedDB");
  { std::ofstream(killed / "storage" / "IndexedDB" / "data") << "x"; }
  { std::ofstream(killed / "lock"); }
  MakeOld(killed, 120);
  // A running host's folder: as old, its lock held.
  const fs::path running = temp.path() / "dochost-Runnin";
  fs::create_directories(running);
  // The descriptor stays open until the end of the test, since closing it would release the lock
  // and make this folder look like the killed host's.
  const int lock = open((running / "lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
  ASSERT_EQ(flock(lock, LOCK_EX | LOCK_NB), 0);
  MakeOld(running, 120);
  // A host that has just started and not taken its lock yet.
  const fs::path starting = temp.path() / "dochost-Starts";
  // Its lock is as free as the killed host's; only its recent time tells the two apart, so it is
  // not aged.
  fs::create_directories(starting);
  { std::ofstream(starting / "lock"); }
  // A link by a private folder's name to a folder elsewhere: neither it nor what it points
  // at is the host's.
  { std::ofstream(outside.path() / "keep"); }
  const fs::path link = temp.path() / "dochost-Linked";
  fs::create_directory_symlink(outside.path(), link);
  MakeOld(link, 2 * 24 * 60 * 60);
  // Another program's folder.
  const fs::path other = temp.path() / "dochost-other-folder";
  // The folders above have six characters after the prefix, as mkdtemp would give them; this one
  // has twelve and holds no lock file.
  fs::create_directories(other);
  MakeOld(other, 2 * 24 * 60 * 60);

  RemoveStalePrivateFolders(FromUtf8(temp.path().string()));

  EXPECT_FALSE(fs::exists(fs::symlink_status(killed)));
  // symlink_status looks at the entry itself, where a plain exists would follow the link and
  // report on its target.
  for (const fs::path& kept : {running, starting, link, other})
    EXPECT_TRUE(fs::exists(fs::symlink_status(kept))) << kept;
  EXPECT_TRUE(fs::exists(outside.path() / "keep"));
  close(lock);
}

TEST(PrivateFolder, IsLockedAndTakesTheHomeAndFontCacheTheLibrariesWriteTo) {
  Folder temp;
  const fs::path folder = temp.path() / "dochost-Mine01";
  fs::create_directories(folder);
  // A home with a character XML escapes and a trailing separator; the reader's own
  // configuration folder stays theirs.
  setenv("HOME", "/home/r&d/", 1);
  // With this variable absent, its old default under the reader's home has to be written out,
  // because HOME is about to change.
  unsetenv("XAUTHORITY");
  setenv("XDG_CONFIG_HOME", "/elsewhere/config", 1);
  // An empty value counts as unset, so the default below the old home is expected for it.
  setenv("XDG_DATA_HOME", "", 1);
  setenv("FONTCONFIG_FILE", "/opt/fonts/fonts.conf", 1);

  UsePrivateFolder(FromUtf8(folder.string()));

  EXPECT_TRUE(LockIsHeld(folder));
  // Held, it keeps the folder from being taken for a killed host's.
  MakeOld(folder, 120);
  RemoveStalePrivateFolders(FromUtf8(temp.path().string()));
  EXPECT_TRUE(fs::exists(folder));

  const fs::path home = folder / "home";
  EXPECT_EQ(Variable("HOME"), home.string());
  // The mask leaves the nine permission bits, which must be 0700: nothing for the group or others.
  EXPECT_EQ(fs::status(home).permissions() & fs::perms::all, fs::perms::owner_all);
  // The old home "/home/r&d/" and ".Xauthority" are joined without a doubled separator.
  EXPECT_EQ(Variable("XAUTHORITY"), "/home/r&d/.Xauthority");
  EXPECT_EQ(Variable("XDG_CONFIG_HOME"), "/elsewhere/config");
  EXPECT_EQ(Variable("XDG_DATA_HOME"), "/home/r&d/.local/share");
  EXPECT_EQ(Variable("FONTCONFIG_FILE"), (folder / "fonts.conf").string());
  // The reader's font folder is spelled out from the old home, with & written as &amp;, and the
  // configuration named before is included rather than lost.
  EXPECT_EQ(Contents(folder / "fonts.conf"),
            "<?xml version=\"1.0\"?>\n<!DOCTYPE fontconfig SYSTEM \"fonts.dtd\">\n"
            "<fontconfig>\n  <cachedir>" +
                (folder / "fontconfig").string() +
                "</cachedir>\n"
                "  <include ignore_missing=\"yes\">/opt/fonts/fonts.conf</include>\n"
                "  <dir>/home/r&amp;d/.fonts</dir>\n</fontconfig>\n");
}

TEST(PrivateFolder, FontConfigurationIncludesTheSystemsWhereNoAbsoluteOneIsNamed) {
  // An empty name and a relative one both lead to the system's configuration file.
  for (const char* named : {"", "fonts.conf"}) {
    Folder temp;
    setenv("HOME", "/home/reader", 1);
    setenv("FONTCONFIG_FILE", named, 1);
    UsePrivateFolder(FromUtf8(temp.path().string()));
    EXPECT_NE(Contents(temp.path() / "fonts.conf")
                  .find("<include ignore_missing=\"yes\">/etc/fonts/fonts.conf</include>"),
              std::string::npos)
        << named;
  }
}

TEST(EngineHelper, UnexecutableHelperIsStartedThroughTheLoaderAndAnExecutableOneIsNot) {
  Folder folder;
  // The helper is plain text and is not run here; only its permission bits matter.
  const fs::path helper = folder.path() / "QtWebEngineProcess";
  { std::ofstream(helper) << "helper"; }
  const std::u16string resources = u"/opt/qt/resources";
  const std::u16string locales = u"/opt/qt/translations/qtwebengine_locales";
  const char* const variables[] = {"QTWEBENGINE_CHROMIUM_FLAGS", "QTWEBENGINEPROCESS_PATH",
                                   "QTWEBENGINE_RESOURCES_PATH", "QTWEBENGINE_LOCALES_PATH"};

  fs::permissions(helper, fs::perms::owner_read | fs::perms::owner_exec);
  // Cleared first, so that "(unset)" afterwards proves the call wrote none of them.
  for (const char* name : variables) unsetenv(name);
  StartHelperThroughLoaderWhereNeeded(FromUtf8(helper.string()), resources, locales);
  for (const char* name : variables) EXPECT_EQ(Variable(name), "(unset)") << name;

  fs::permissions(helper, fs::perms::owner_read);
  StartHelperThroughLoaderWhereNeeded(FromUtf8(helper.string()), resources, locales);
  const std::vector<std::u16string> switches = HelperLoaderSwitches(false, ProgramLoader());
  ASSERT_EQ(switches.size(), 2u) << "the test program has a loader";
  EXPECT_EQ(Variable("QTWEBENGINE_CHROMIUM_FLAGS"),
            ToUtf8(switches[0]) + " " + ToUtf8(switches[1]));
  EXPECT_EQ(Variable("QTWEBENGINEPROCESS_PATH"), helper.string());
  EXPECT_EQ(Variable("QTWEBENGINE_RESOURCES_PATH"), ToUtf8(resources));
  EXPECT_EQ(Variable("QTWEBENGINE_LOCALES_PATH"), ToUtf8(locales));
}

TEST(QuitSignals, EachRequestToEndIsReportedOnceAndDoesNotEndTheProcess) {
  const int requests = WatchQuitSignals();
  ASSERT_GE(requests, 0);
  for (int signal : {SIGTERM, SIGINT, SIGHUP}) {
    // Without the watch set up above, the default action of each of these signals would end the
    // test program here.
    raise(signal);
    pollfd waiting = {requests, POLLIN, 0};
    ASSERT_EQ(poll(&waiting, 1, 30000), 1) << signal;
    TakeQuitSignal(requests);
    waiting.revents = 0;
    // A zero timeout asks without waiting: no ready descriptor means that taking the signal used
    // up all it had made readable.
    EXPECT_EQ(poll(&waiting, 1, 0), 0) << signal;
  }
}

}  // namespace
}  // namespace dochost::testing
