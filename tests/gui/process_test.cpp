// The real executable, copied alone into a folder: what reaches it from outside, and what it
// leaves behind.

#include <gtest/gtest.h>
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

// Runs dochost from `folder` with an empty home and a recording xdg-open, until the start
// page reports that it was shown.
class HostProcess {
 public:
  explicit HostProcess(const QStringList& arguments, const std::string& fixture = "signals",
                       const QString& lang = "C.UTF-8") {
    fs::copy_file(DOCHOST_EXECUTABLE, docs.path() / "dochost");
    fs::copy(FixturePath(fixture), docs.path(), fs::copy_options::recursive);
    std::ofstream(bin.path() / "xdg-open")
        << "#!/bin/sh\nprintf '%s\\n' \"$1\" >> '" << (bin.path() / "opened").string() << "'\n";
    fs::permissions(bin.path() / "xdg-open", fs::perms::owner_all);

    QProcessEnvironment env;
    env.insert("PATH", QString::fromStdString(bin.path().string()) + ":/usr/bin:/bin");
    env.insert("HOME", QString::fromStdString(home.path().string()));
    env.insert("QT_QPA_PLATFORM", "offscreen");
    env.insert("LANG", lang);
    env.insert("XDG_RUNTIME_DIR", QString::fromStdString(runtime.path().string()));
    if (geteuid() == 0) env.insert("QTWEBENGINE_DISABLE_SANDBOX", "1");
    process.setProcessEnvironment(env);
    process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process.start(QString::fromStdString((docs.path() / "dochost").string()), arguments);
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

  TempFolder docs, bin, home, runtime;
  QProcess process;
};

TEST(Process, ForeignArgumentsReachNeitherQtNorTheEngine) {
  HostProcess run({"--remote-debugging-port=47813", "-platform", "xcb", "--no-sandbox",
                   "--webEngineArgs", "--remote-debugging-port=47814"});
  // Qt would have given up without an X display had it read "-platform xcb".
  ASSERT_TRUE(run.shown());
  EXPECT_EQ(run.process.state(), QProcess::Running);
  for (quint16 port : {47813, 47814}) {
    QTcpSocket socket;
    socket.connectToHost("127.0.0.1", port);
    EXPECT_FALSE(socket.waitForConnected(500)) << "a debugging port is open: " << port;
  }
}

TEST(Process, LeavesNothingInHomeOrTheDocumentationFolder) {
  HostProcess run({});
  const auto before = Listing(run.docs.path());
  ASSERT_TRUE(run.shown());
  WaitFor([] { return false; }, 1000);
  EXPECT_EQ(Listing(run.home.path()), std::set<std::string>{});
  EXPECT_EQ(Listing(run.docs.path()), before);
}

// The user's language as the desktop sets it reaches the page.
struct LanguageCase {
  const char* lang;
  const char* code;
};

class ProcessLanguageTest : public ::testing::TestWithParam<LanguageCase> {};

TEST_P(ProcessLanguageTest, PageReceivesTheCodeForTheUsersLanguage) {
  HostProcess run({}, "language", GetParam().lang);
  EXPECT_EQ(run.firstOpened(), std::string("http://language/") + GetParam().code);
}

INSTANTIATE_TEST_SUITE_P(Process, ProcessLanguageTest,
                         ::testing::Values(LanguageCase{"de_DE.UTF-8", "DEWW"},
                                           LanguageCase{"pt_BR.UTF-8", "PTWW"},
                                           LanguageCase{"zh_TW.UTF-8", "ZHTW"},
                                           LanguageCase{"cy_GB.UTF-8", "ENWW"}));

}  // namespace
}  // namespace dochost::testing
