// The real executable, copied alone into a folder: what reaches it from outside, and what it
// leaves behind.

#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <QDir>
#include <QProcess>
#include <QTcpSocket>
#include <filesystem>
#include <fstream>
#include <set>

#include "tests/gui/Harness.h"

namespace dochost::testing {
namespace {

namespace fs = std::filesystem;

std::set<std::string> Listing(const fs::path& folder) {
  std::set<std::string> names;
  for (const auto& entry : fs::recursive_directory_iterator(folder))
    names.insert(fs::relative(entry.path(), folder).string());
  return names;
}

// How the host is started.
struct Start {
  QStringList arguments;
  std::string fixture = "signals";
  QString lang = "C.UTF-8";
  // Variables set besides the test's own.
  std::vector<std::pair<QString, QString>> environment;
  // As an ordinary user with the engine's sandbox on, also when the tests run as root.
  bool ordinaryUser = false;
  // Files the user's home holds before the start: path in the home, file copied there.
  std::vector<std::pair<std::string, fs::path>> homeFiles;
};

// The user an ordinary run takes when the tests run as root.
constexpr uid_t kNobody = 65534;

// Runs dochost from `folder` with an empty home and temporary folder and a recording
// xdg-open, until the start page reports that it was shown.
class HostProcess {
 public:
  explicit HostProcess(const Start& start) {
    fs::copy_file(DOCHOST_EXECUTABLE, docs.path() / "dochost");
    if (!start.fixture.empty())
      fs::copy(FixturePath(start.fixture), docs.path(), fs::copy_options::recursive);
    std::ofstream(bin.path() / "xdg-open")
        << "#!/bin/sh\nprintf '%s\\n' \"$1\" >> '" << (bin.path() / "opened").string() << "'\n";
    fs::permissions(bin.path() / "xdg-open", fs::perms::owner_all);
    for (const auto& [inHome, source] : start.homeFiles) {
      fs::create_directories((home.path() / inHome).parent_path());
      fs::copy_file(source, home.path() / inHome);
    }

    QProcessEnvironment env;
    env.insert("PATH", QString::fromStdString(bin.path().string()) + ":/usr/bin:/bin");
    env.insert("HOME", QString::fromStdString(home.path().string()));
    env.insert("QT_QPA_PLATFORM", "offscreen");
    env.insert("LANG", start.lang);
    env.insert("XDG_RUNTIME_DIR", QString::fromStdString(runtime.path().string()));
    env.insert("TMPDIR", QString::fromStdString(temp.path().string()));
    for (const auto& [name, value] : start.environment) env.insert(name, value);
    const QString executable = QString::fromStdString((docs.path() / "dochost").string());
    QStringList arguments = start.arguments;
    QString program = executable;
    if (geteuid() == 0 && start.ordinaryUser) {
      // Everything the user must reach is opened to it; what it may write is its own.
      for (const TempFolder* folder : {&docs, &bin, &home, &runtime, &temp})
        fs::permissions(folder->path(), fs::perms::owner_all | fs::perms::group_read |
                                            fs::perms::group_exec | fs::perms::others_read |
                                            fs::perms::others_exec);
      for (const TempFolder* folder : {&home, &runtime, &temp, &bin})
        if (chown(folder->path().c_str(), kNobody, kNobody) != 0) ADD_FAILURE() << "chown";
      fs::permissions(bin.path() / "xdg-open", fs::perms::others_read | fs::perms::others_exec,
                      fs::perm_options::add);
      fs::permissions(runtime.path(), fs::perms::owner_all);
      program = "setpriv";
      arguments.prepend(executable);
      arguments = QStringList{"--reuid=65534", "--regid=65534", "--clear-groups", "--"} + arguments;
    } else if (geteuid() == 0) {
      env.insert("QTWEBENGINE_DISABLE_SANDBOX", "1");
    }
    process.setProcessEnvironment(env);
    process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process.start(program, arguments);
  }
  ~HostProcess() {
    process.kill();
    process.waitForFinished();
  }
  // The first thing the page asked the shell to open.
  std::string firstOpened() {
    std::string line;
    WaitFor(
        [&] {
          std::ifstream in(bin.path() / "opened");
          return static_cast<bool>(std::getline(in, line));
        },
        30000);
    return line;
  }
  bool shown() { return firstOpened() == "http://shown"; }

  // Asks the host to end as the session would, and waits until it has.
  bool end() {
    if (process.state() != QProcess::Running) return false;
    ::kill(static_cast<pid_t>(process.processId()), SIGTERM);
    return WaitFor([&] { return process.state() == QProcess::NotRunning; }, 30000) &&
           process.exitStatus() == QProcess::NormalExit;
  }

  TempFolder docs, bin, home, runtime, temp;
  QProcess process;
};

TEST(Process, ForeignArgumentsReachNeitherQtNorTheEngine) {
  Start start;
  start.arguments = {
      "--remote-debugging-port=47813", "-platform", "xcb", "--no-sandbox", "--webEngineArgs",
      "--remote-debugging-port=47814"};
  HostProcess run(start);
  // Qt would have given up without an X display had it read "-platform xcb".
  ASSERT_TRUE(run.shown());
  EXPECT_EQ(run.process.state(), QProcess::Running);
  for (quint16 port : {47813, 47814}) {
    QTcpSocket socket;
    socket.connectToHost("127.0.0.1", port);
    EXPECT_FALSE(socket.waitForConnected(500)) << "a debugging port is open: " << port;
  }
}

TEST(Process, EngineVariablesFromTheEnvironmentAreIgnored) {
  Start start;
  start.environment = {{"QTWEBENGINE_CHROMIUM_FLAGS", "--remote-debugging-port=47815"},
                       {"QTWEBENGINE_REMOTE_DEBUGGING", "47816"}};
  HostProcess run(start);
  ASSERT_TRUE(run.shown());
  for (quint16 port : {47815, 47816}) {
    QTcpSocket socket;
    socket.connectToHost("127.0.0.1", port);
    EXPECT_FALSE(socket.waitForConnected(500)) << "a debugging port is open: " << port;
  }
}

TEST(Process, PageStorageLeavesNothingBehind) {
  LocalWebServer server(FixturePath("storage-web"));
  Start start;
  start.fixture = {};
  start.ordinaryUser = true;
  HostProcess run(start);
  // The documentation's own page stores what a file page may, then opens a web page that
  // uses every kind of storage a page has.
  std::ofstream(run.docs.path() / "index.htm")
      << "<!DOCTYPE html><meta charset=\"utf-8\"><script>"
         "localStorage.setItem('k', 'v'.repeat(100000));"
         "var open = indexedDB.open('db', 1);"
         "open.onupgradeneeded = function () { open.result.createObjectStore('s'); };"
         "open.onsuccess = open.onerror = function () { location.href = '"
      << server.url("storage.htm").toStdString() << "'; };</script>";
  fs::permissions(run.docs.path() / "index.htm", fs::perms::owner_read | fs::perms::owner_write |
                                                     fs::perms::group_read |
                                                     fs::perms::others_read);
  const auto before = Listing(run.docs.path());
  QString done;
  ASSERT_TRUE(WaitFor(
      [&] {
        for (const QString& path : server.requested())
          if (path.startsWith("/done?")) done = path;
        return !done.isEmpty();
      },
      60000));
  // Every kind but WebGL, which needs a GPU or its emulation, must have been used for real.
  for (const char* kind : {"localStorage=ok", "indexedDB=ok", "caches=ok", "serviceWorker=ok"})
    EXPECT_TRUE(done.contains(kind)) << done.toStdString();
  ASSERT_TRUE(run.end());
  EXPECT_EQ(Listing(run.home.path()), std::set<std::string>{});
  EXPECT_EQ(Listing(run.temp.path()), std::set<std::string>{});
  EXPECT_EQ(Listing(run.docs.path()), before);
}

TEST(Process, LeavesNothingInHomeOrTheDocumentationFolder) {
  HostProcess run(Start{});
  const auto before = Listing(run.docs.path());
  ASSERT_TRUE(run.shown());
  WaitFor([] { return false; }, 1000);
  EXPECT_EQ(Listing(run.home.path()), std::set<std::string>{});
  EXPECT_EQ(Listing(run.docs.path()), before);
}

// A font of the user's own that no font cache knows yet: the font library would write a
// cache for it into the home.
TEST(Process, UncachedUserFontLeavesNoFontCacheInHome) {
  const std::string font = ".local/share/fonts/DejaVuSans.ttf";
  Start start;
  start.ordinaryUser = true;  // root's font cache folder is the system's
  start.homeFiles = {{font, "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"}};
  HostProcess run(start);
  ASSERT_TRUE(run.shown());
  ASSERT_TRUE(run.end());
  EXPECT_EQ(Listing(run.home.path()),
            (std::set<std::string>{".local", ".local/share", ".local/share/fonts", font}));
}

// The user's language as the desktop sets it reaches the page.
struct LanguageCase {
  const char* lang;
  const char* code;
};

class ProcessLanguageTest : public ::testing::TestWithParam<LanguageCase> {};

TEST_P(ProcessLanguageTest, PageReceivesTheCodeForTheUsersLanguage) {
  Start start;
  start.fixture = "language";
  start.lang = GetParam().lang;
  HostProcess run(start);
  EXPECT_EQ(run.firstOpened(), std::string("http://language/") + GetParam().code);
}

INSTANTIATE_TEST_SUITE_P(Process, ProcessLanguageTest,
                         ::testing::Values(LanguageCase{"de_DE.UTF-8", "DEWW"},
                                           LanguageCase{"pt_BR.UTF-8", "PTWW"},
                                           LanguageCase{"zh_TW.UTF-8", "ZHTW"},
                                           LanguageCase{"cy_GB.UTF-8", "ENWW"}));

}  // namespace
}  // namespace dochost::testing
