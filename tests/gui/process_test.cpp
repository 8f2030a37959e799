// The real executable, copied alone into a folder: what reaches it from outside, and what it
// leaves behind.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/file.h>
#include <unistd.h>

#include <chrono>

#include <QDir>
#include <QProcess>
#include <QTcpSocket>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "tests/gui/Harness.h"

namespace dochost::testing {
namespace {

namespace fs = std::filesystem;

constexpr uid_t kNobodyUser = 65534;

std::set<std::string> Listing(const fs::path& folder) {
  std::set<std::string> names;
  for (const auto& entry : fs::recursive_directory_iterator(folder))
    names.insert(fs::relative(entry.path(), folder).string());
  return names;
}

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
      << "<!DOCTYPE html><meta charset=\"utf-8\">"
         "<meta name=\"dochost-web-links\" content=\"window\"><script>"
         "localStorage.setItem('k', 'v'.repeat(100000));"
         "var open = indexedDB.open('db', 1);"
         "open.onupgradeneeded = function () { open.result.createObjectStore('s'); };"
         "open.onsuccess = open.onerror = function () { setTimeout(function () {"
         " location.href = '"
      << server.url("storage.htm").toStdString() << "'; }, 1000); };</script>";
  fs::permissions(run.docs.path() / "index.htm", fs::perms::owner_read | fs::perms::owner_write |
                                                     fs::perms::group_read |
                                                     fs::perms::others_read);
  const auto before = Listing(run.docs.path());
  QString done;
  ASSERT_TRUE(WaitFor([&] { return !(done = server.lastRequested("/done?")).isEmpty(); }, 60000));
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

// Serves https on 127.0.0.1 with a certificate of its own, for pages that make the engine
// check a certificate.
class LocalHttpsServer {
 public:
  explicit LocalHttpsServer(const fs::path& folder) {
    QProcess openssl;
    openssl.start("openssl", {"req", "-x509", "-newkey", "rsa:2048", "-nodes", "-days", "1",
                              "-subj", "/CN=127.0.0.1", "-keyout",
                              QString::fromStdString((folder / "key.pem").string()), "-out",
                              QString::fromStdString((folder / "cert.pem").string())});
    openssl.waitForFinished(60000);
    server_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    server_.start("python3", {"-c", R"PY(
import http.server, ssl, sys
server = http.server.HTTPServer(('127.0.0.1', 0), http.server.SimpleHTTPRequestHandler)
context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
context.load_cert_chain(sys.argv[1], sys.argv[2])
server.socket = context.wrap_socket(server.socket, server_side=True)
print(server.server_address[1], flush=True)
server.serve_forever()
)PY",
                              QString::fromStdString((folder / "cert.pem").string()),
                              QString::fromStdString((folder / "key.pem").string())});
    if (WaitFor([&] { return server_.canReadLine(); }, 30000))
      port_ = QString::fromLatin1(server_.readLine()).trimmed();
  }
  ~LocalHttpsServer() {
    server_.kill();
    server_.waitForFinished();
  }
  QString url() const { return "https://127.0.0.1:" + port_ + "/"; }
  bool running() const { return !port_.isEmpty(); }

 private:
  QProcess server_;
  QString port_;
};

// An https page makes the engine open its certificate store, which it keeps in HOME/.pki and
// loads a library from; the TLS library writes session secrets where SSLKEYLOGFILE says.
TEST(Process, HttpsPageLeavesNothingInHomeAndWritesNoTlsSecrets) {
  TempFolder certificates;
  LocalHttpsServer server(certificates.path());
  ASSERT_TRUE(server.running());
  TempFolder elsewhere;
  const fs::path keys = elsewhere.path() / "keys.txt";
  Start start;
  start.fixture = {};
  start.ordinaryUser = true;
  start.environment = {{"SSLKEYLOGFILE", QString::fromStdString(keys.string())}};
  start.files = {
      {"index.htm", "<!DOCTYPE html><meta charset=\"utf-8\"><iframe src=\"" +
                        server.url().toStdString() +
                        "\" onload=\"location.href = 'openbrowser://shown'\"></iframe>"}};
  fs::permissions(elsewhere.path(), fs::perms::all);
  HostProcess run(start);
  ASSERT_TRUE(run.shown());
  ASSERT_TRUE(run.end());
  EXPECT_EQ(Listing(run.home.path()), std::set<std::string>{});
  EXPECT_FALSE(fs::exists(keys));
  EXPECT_EQ(Listing(run.temp.path()), std::set<std::string>{});
}

// A platform that serves the window to the network is not the reader's display.
TEST(Process, EnvironmentCannotServeTheWindowOverTheNetwork) {
  Start start;
  start.environment = {{"QT_QPA_PLATFORM", "vnc:port=47817"}};
  HostProcess run(start);
  // Without a display of its own the host cannot start, which is as it should be; it must
  // never listen.
  for (int attempt = 0; attempt < 10 && run.process.state() != QProcess::NotRunning; ++attempt) {
    QTcpSocket socket;
    socket.connectToHost("127.0.0.1", 47817);
    EXPECT_FALSE(socket.waitForConnected(500)) << "the window is served on port 47817";
    WaitFor([] { return false; }, 500);
  }
}

// Asked to end, with -log, the host writes the log and ends: nobody is there to answer its
// confirmation, and a second request (or the SIGKILL that follows one) would find it waiting.
TEST(Process, EndsAfterWritingTheLogWhenAskedOnce) {
  Start start;
  start.arguments = {"-log"};
  HostProcess run(start);
  ASSERT_TRUE(run.shown());
  ::kill(static_cast<pid_t>(run.process.processId()), SIGTERM);
  ASSERT_TRUE(WaitFor([&] { return run.process.state() == QProcess::NotRunning; }, 30000));
  EXPECT_EQ(run.process.exitStatus(), QProcess::NormalExit);
  EXPECT_TRUE(fs::exists(run.docs.path() / "log.txt"));
  // The private folder went with it.
  for (const std::string& name : Listing(run.temp.path()))
    EXPECT_NE(name.rfind("dochost-", 0), 0u) << name;
}

// Closed while a framed web page opens blank pop-ups in bursts, and the host judges them, the
// host ends as it should and takes its private folder with it.
TEST(Process, EndsCleanlyDuringAPopupFlood) {
  LocalWebServer server(FixturePath("security-web"));
  Start start;
  start.fixture = {};
  start.files = {{"index.htm",
                  "<!DOCTYPE html><meta charset=\"utf-8\"><iframe src=\"" +
                      server.url("hostile.htm").toStdString() +
                      "\" onload=\"this.contentWindow.postMessage('popupflood', '*')\"></iframe>"}};
  HostProcess run(start);
  const auto bursts = [&] { return server.requestedCount("/popups-done"); };
  ASSERT_TRUE(WaitFor([&] { return bursts() >= 3; }, 60000));
  ASSERT_TRUE(run.end());
  EXPECT_EQ(run.process.exitCode(), 0);
  for (const std::string& name : Listing(run.temp.path()))
    EXPECT_NE(name.rfind("dochost-", 0), 0u) << name;
}

// A host that cannot start (no display to show its window on) or is asked to end the moment it
// starts takes its private folder with it all the same.
struct EarlyEndCase {
  const char* name;
  std::vector<std::pair<QString, QString>> environment;
  int signalAfterMs;  // a SIGTERM this long after the start; -1 for none
};

class EarlyEndTest : public ::testing::TestWithParam<EarlyEndCase> {};

TEST_P(EarlyEndTest, LeavesNoPrivateFolder) {
  Start start;
  start.environment = GetParam().environment;
  HostProcess run(start);
  ASSERT_TRUE(run.process.waitForStarted(30000));
  if (GetParam().signalAfterMs >= 0) {
    WaitFor([] { return false; }, GetParam().signalAfterMs);
    ::kill(static_cast<pid_t>(run.process.processId()), SIGTERM);
  }
  ASSERT_TRUE(WaitFor([&] { return run.process.state() == QProcess::NotRunning; }, 30000));
  for (const std::string& name : Listing(run.temp.path()))
    EXPECT_NE(name.rfind("dochost-", 0), 0u) << name;
}

INSTANTIATE_TEST_SUITE_P(
    Process, EarlyEndTest,
    ::testing::Values(
        EarlyEndCase{"NoDisplay", {{"QT_QPA_PLATFORM", "xcb"}, {"DISPLAY", ":97"}}, -1},
        EarlyEndCase{"SignalAtOnce", {}, 0}, EarlyEndCase{"SignalAfter50Ms", {}, 50},
        EarlyEndCase{"SignalAfter150Ms", {}, 150}),
    [](const auto& info) { return std::string(info.param.name); });

// A temporary folder that is missing or named by a relative path would have the private
// folder, and what Qt keeps for a session without a runtime folder, made in the root.
class TemporaryFolderTest : public ::testing::TestWithParam<const char*> {};

TEST_P(TemporaryFolderTest, NothingIsMadeInTheRoot) {
  const auto rootEntries = [] {
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator("/")) {
      const std::string name = entry.path().filename().string();
      if (name.rfind("dochost-", 0) == 0 || name.rfind("runtime-", 0) == 0) names.insert(name);
    }
    return names;
  };
  const auto before = rootEntries();
  Start start;
  start.environment = {{"TMPDIR", GetParam()}, {"XDG_RUNTIME_DIR", ""}};
  HostProcess run(start);
  ASSERT_TRUE(run.shown());
  EXPECT_EQ(rootEntries(), before);
  ASSERT_TRUE(run.end());
  EXPECT_EQ(rootEntries(), before);
}

INSTANTIATE_TEST_SUITE_P(Process, TemporaryFolderTest,
                         ::testing::Values("/nonexistent-dochost-temp", "relative/temp", ""),
                         [](const auto& info) {
                           return std::string(info.index == 0   ? "Missing"
                                              : info.index == 1 ? "Relative"
                                                                : "Empty");
                         });


// A folder whose name is not UTF-8 (a Latin-1 name, from an older medium or archive) is the
// documentation folder all the same: the start page and its files are shown, a file goes to
// the desktop by the folder's own name, the log is written there, and the private folder
// through which the host reached it goes with the host.
TEST(Process, FolderWhoseNameIsNotTextIsTheDocumentationFolder) {
  Start start;
  start.fixture = {};
  start.folderName = "Handbuch f\xFCr Ger\xE4te \xFF";
  start.arguments = {"-log"};
  start.files = {
      {"index.htm",
       "<!DOCTYPE html><meta charset=\"utf-8\"><script src=\"part.js\"></script><script>"
       "addEventListener('load', function () {"
       "  if (window.partLoaded) location.href = 'openbrowser://shown';"
       "  location.href = 'openfolder://datasheet.txt';"
       "});</script>"},
      {"part.js", "window.partLoaded = true;"},
      {"datasheet.txt", "data"},
  };
  HostProcess run(start);
  ASSERT_TRUE(run.shown());
  std::vector<std::string> opened;
  WaitFor([&] {
    opened.clear();
    std::ifstream in(run.bin.path() / "opened");
    for (std::string line; std::getline(in, line);) opened.push_back(line.substr(line.find(' ') + 1));
    return opened.size() >= 2;
  });
  ASSERT_EQ(opened.size(), 2u);
  EXPECT_EQ(opened[1], (run.folder / "datasheet.txt").string());
  ::kill(static_cast<pid_t>(run.process.processId()), SIGTERM);
  EXPECT_TRUE(WaitFor([&] { return fs::exists(run.folder / "log.txt"); }, 30000));
  EXPECT_TRUE(run.end());
  for (const std::string& name : Listing(run.temp.path()))
    EXPECT_NE(name.rfind("dochost-", 0), 0u) << name;
  EXPECT_EQ(Listing(run.home.path()), std::set<std::string>{});
}

// Private folders of the user's hosts that were killed (SIGKILL leaves them) are removed at
// start; those of running hosts, of other users and links named like them stay.
TEST(Process, RemovesPrivateFoldersOfKilledHostsAtStart) {
  int held = -1;
  Start start;
  start.before = [&](HostProcess& run) {
    const auto old = fs::file_time_type::clock::now() - std::chrono::hours(30);
    for (const char* name : {"dochost-killed", "dochost-nolock", "dochost-runnin", "dochost-others",
                             "dochost-recent"}) {
      fs::create_directories(run.temp.path() / name / "storage");
      if (std::string(name) != "dochost-nolock" && std::string(name) != "dochost-recent")
        std::ofstream(run.temp.path() / name / "lock");
    }
    // A running host holds its lock.
    held = ::open((run.temp.path() / "dochost-runnin" / "lock").c_str(), O_RDWR);
    ::flock(held, LOCK_EX);
    if (geteuid() == 0 &&
        chown((run.temp.path() / "dochost-others").c_str(), kNobodyUser, kNobodyUser) != 0)
      ADD_FAILURE() << "chown";
    fs::create_directory_symlink(run.temp.path() / "dochost-killed",
                                 run.temp.path() / "dochost-linked");
    for (const char* name :
         {"dochost-killed", "dochost-nolock", "dochost-runnin", "dochost-others"})
      fs::last_write_time(run.temp.path() / name, old);
  };
  HostProcess run(start);
  ASSERT_TRUE(run.shown());
  std::set<std::string> left;
  for (const auto& entry : fs::directory_iterator(run.temp.path()))
    left.insert(entry.path().filename().string());
  EXPECT_EQ(left.count("dochost-killed"), 0u);
  EXPECT_EQ(left.count("dochost-nolock"), 0u);
  EXPECT_EQ(left.count("dochost-runnin"), 1u);
  EXPECT_EQ(left.count("dochost-recent"), 1u);
  EXPECT_EQ(left.count("dochost-linked"), 1u);
  if (geteuid() == 0) {
    EXPECT_EQ(left.count("dochost-others"), 1u);
  }
  ::close(held);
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
