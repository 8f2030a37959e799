/*
 * Test support that runs the program in two ways: inside the test process, as a main window over a
 * temporary copy of a fixture, or as a child process with its own folders and environment. A small
 * web server and a virtual X desktop stand beside them. Nearly all waiting goes through one
 * polling loop that keeps Qt's events running, because page loads, script answers and web requests
 * are reported on the same thread that waits. A test that blocks that thread in another way holds
 * them all up.
 */
#include "tests/gui/Harness.h"

#include "platform/qt/PopupWindow.h"

#include "platform/qt/WebLinkHandOff.h"

#include <memory>
#include <optional>
#include <QApplication>
#include <signal.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>
#include <QWebEngineView>

namespace dochost::testing {

namespace fs = std::filesystem;

// The base gets an empty command line, so the parameters are laid down here as a real one would
// have them: the program's path first, then its arguments.
PlacedSystem::PlacedSystem(const std::u16string& executable, std::vector<std::u16string> arguments)
    : TLinuxSystem(0, nullptr) {
  params_ = {executable};
  for (auto& a : arguments) params_.push_back(std::move(a));
}

// The condition is tested before the clock, so one that already holds succeeds without running any
// events, and one that comes true in the last round still counts. It is called again and again and
// must bear that.
bool WaitFor(const std::function<bool()>& done, int timeoutMs) {
  QElapsedTimer timer;
  timer.start();
  while (!done()) {
    if (timer.elapsed() > timeoutMs) return false;
    QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    // Keeps an idle wait from spinning, since processEvents returns at once when nothing is
    // pending.
    QThread::msleep(2);
  }
  return true;
}

fs::path FixturePath(const std::string& name) {
  return fs::path(DOCHOST_FIXTURES) / name;
}

// Made on first use and never deleted, so it outlives the pages that use it, as Qt requires.
// Without a storage name it is off the record, but hosts in one test process share it, along with
// the cookies and cache it holds in memory.
QWebEngineProfile& TestProfile() {
  static auto* profile = new QWebEngineProfile();
  return *profile;
}

// The folder is filled and the language set before the window is built, so the window finds both
// in place from its start. No program is copied to the "dochost" path; it only tells the system
// object where the program is supposed to lie.
Host::Host(const std::string& fixture, std::vector<std::u16string> arguments,
           const std::string& subfolder, std::uint16_t language)
    : folder_(subfolder.empty() ? temp_.path() : temp_.path() / fs::u8path(subfolder)) {
  locale_.language = language;
  fs::create_directories(folder_);
  if (!fixture.empty()) fs::copy(FixturePath(fixture), folder_, fs::copy_options::recursive);
  system_ = std::make_unique<PlacedSystem>((folder_ / "dochost").u16string(), std::move(arguments));
  window_ = std::make_unique<MainWindow>(application_, *system_, locale_, &TestProfile());
  // The success flag is ignored: a failed load counts as loaded too, so show() tells that a load
  // ended, not that it went well.
  QObject::connect(window_->browser().page(), &QWebEnginePage::loadFinished,
                   [this](bool) { loaded_ = true; });
}

Host::~Host() {
  // The window goes first, while the application, system and locale objects it was given are still
  // alive; the events its end left behind run after it.
  window_.reset();
  QCoreApplication::processEvents();
}

bool Host::show() {
  window_->show();
  if (!WaitFor([this] { return loaded_; })) return false;
  // Where web links go is read from the start page once it has loaded: a test that follows
  // one acts on the start page's choice.
  auto* webLinks = window_->findChild<WebLinkHandOff*>();
  // The result is dropped on purpose of the return value: with no hand-off object this ends at
  // once, and one still undecided after three seconds does not make show() fail.
  WaitFor([webLinks] { return !webLinks || webLinks->decided(); }, 3000);
  return true;
}

QVariant Host::eval(const QString& script, int timeoutMs) {
  // Shared, because an answer may still come after this call gave up waiting.
  struct Answer {
    bool done = false;
    QVariant value;
  };
  auto answer = std::make_shared<Answer>();
  window_->browser().page()->runJavaScript(script, [answer](const QVariant& value) {
    answer->value = value;
    answer->done = true;
  });
  WaitFor([&] { return answer->done; }, timeoutMs);
  // After a timeout this is an invalid QVariant, the same as for a script that yields undefined,
  // so a caller cannot tell the two apart.
  return answer->value;
}

bool Host::waitForScript(const QString& condition, int timeoutMs) {
  QElapsedTimer timer;
  timer.start();
  // The limit is checked between tries only: with 5000 ms, a try begun at 4990 may run until about
  // 5990, and its success still counts.
  while (timer.elapsed() < timeoutMs) {
    // A short wait per try: a script sent while the page's renderer restarts gets no answer.
    if (eval(condition, 1000).toBool()) return true;
    // A condition that never holds makes this a 20 ms pause during which events go on running.
    WaitFor([] { return false; }, 20);
  }
  return false;
}

bool Host::logged(const std::u16string& line) {
  for (const auto& l : log())
    if (l == line) return true;
  return false;
}

int Host::linesStartingWith(std::u16string_view start) {
  int n = 0;
  // Searching backwards from position 0 can match only at the very start, so this is a prefix
  // test; an empty start counts every line.
  for (const auto& line : log()) n += line.rfind(start, 0) == 0;
  return n;
}

bool Host::killRenderer() {
  qint64 pid = 0;
  // The process ID stays 0 until the page has a renderer. The test for a positive value below
  // matters, as kill() with 0 would signal the test's own process group. Success means the signal
  // was sent, not that the renderer is already gone.
  WaitFor([&] { return (pid = window_->browser().page()->renderProcessPid()) > 0; });
  return pid > 0 && kill(static_cast<pid_t>(pid), SIGKILL) == 0;
}

}  // namespace dochost::testing

#include <gtest/gtest.h>
#include <unistd.h>

#include <QFile>
#include <QProcessEnvironment>
#include <QStandardPaths>
#include <QTcpServer>
#include <QTcpSocket>
#include <fstream>

namespace dochost::testing {

LocalWebServer::LocalWebServer(const fs::path& root) : root_(root), server_(new QTcpServer) {
  // Port 0 lets the system pick a free port, which url() reads back.
  server_->listen(QHostAddress::LocalHost, 0);
  QObject::connect(server_, &QTcpServer::newConnection, [this] {
    while (QTcpSocket* socket = server_->nextPendingConnection()) {
      QObject::connect(socket, &QTcpSocket::readyRead, [this, socket] {
        const QByteArray request = socket->readAll();
        // "GET /sub/page.htm HTTP/1.1" gives "/sub/page.htm". It is recorded with its slash and
        // any query, even when the answer is 404. The slash is dropped for the file lookup,
        // because joining an absolute path would replace the root.
        const QByteArray path = request.split(' ').value(1);
        requested_.append(QString::fromUtf8(path));
        QFile file(QString::fromStdString((root_ / path.mid(1).toStdString()).string()));
        QByteArray body;
        QByteArray status = "404 Not Found";
        if (!path.contains("..") && file.open(QIODevice::ReadOnly)) {
          body = file.readAll();
          status = "200 OK";
        }
        // Service workers must come as script.
        const QByteArray type = path.endsWith(".js") ? "text/javascript" : "text/html";
        socket->write("HTTP/1.1 " + status + "\r\nContent-Type: " + type + "; charset=utf-8\r\n" +
                      "Content-Length: " + QByteArray::number(body.size()) +
                      "\r\nConnection: close\r\n\r\n" + body);
        // Closes only after the waiting bytes are written; the disconnected signal then deletes
        // the socket.
        socket->disconnectFromHost();
      });
      QObject::connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
    }
  });
}

LocalWebServer::~LocalWebServer() {
  // Sockets still open are children of the server, so they go with it, and so do their handlers,
  // which point to this object.
  delete server_;
}

QString LocalWebServer::url(const QString& path) const {
  return QStringLiteral("http://127.0.0.1:%1/%2").arg(server_->serverPort()).arg(path);
}

// The user an ordinary run takes when the tests run as root.
constexpr uid_t kNobody = 65534;

HostProcess::HostProcess(const Start& start) {
  folder = start.folderName.empty() ? docs.path() : docs.path() / start.folderName;
  fs::create_directories(folder);
  fs::copy_file(DOCHOST_EXECUTABLE, folder / "dochost");
  if (!start.fixture.empty())
    fs::copy(FixturePath(start.fixture), folder, fs::copy_options::recursive);
  // Written after the fixture, so an entry replaces a fixture file of the same name. Subfolders
  // are not created for it.
  for (const auto& [name, content] : start.files) std::ofstream(folder / name) << content;
  fs::copy_file(DOCHOST_OPENER_STANDIN, bin.path() / "xdg-open");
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
  // Comes after the defaults so that a test can replace them, PATH and HOME included.
  for (const auto& [name, value] : start.environment) env.insert(name, value);
  // Qt names a program by text, which cannot name a folder whose name is not UTF-8: such a
  // program is started by a link beside its folder, and the system names the file itself.
  fs::path started = folder / "dochost";
  if (!start.folderName.empty()) {
    started = docs.path() / "start-dochost";
    // The link's target is relative and is resolved from the folder the link lies in: for a folder
    // "x" it reads "x/dochost".
    fs::create_symlink(fs::path(start.folderName) / "dochost", started);
  }
  const QString executable = QString::fromStdString(started.string());
  QStringList arguments = start.arguments;
  QString program = executable;
  if (geteuid() == 0 && start.ordinaryUser) {
    // Everything the user must reach is opened to it; what it may write is its own.
    for (const TempFolder* folder : {&docs, &bin, &home, &runtime, &temp})
      fs::permissions(folder->path(), fs::perms::owner_all | fs::perms::group_read |
                                          fs::perms::group_exec | fs::perms::others_read |
                                          fs::perms::others_exec);
    // The opener's folder is handed over too, since the record that firstOpened() reads is written
    // there by that user.
    for (const TempFolder* folder : {&home, &runtime, &temp, &bin})
      if (chown(folder->path().c_str(), kNobody, kNobody) != 0) ADD_FAILURE() << "chown";
    fs::permissions(bin.path() / "xdg-open", fs::perms::others_read | fs::perms::others_exec,
                    fs::perm_options::add);
    // Takes back the access given above: a runtime directory must be open to its owner alone.
    fs::permissions(runtime.path(), fs::perms::owner_all);
    // setpriv replaces itself with the program, so the process ID that end() signals is the
    // program's own.
    program = "setpriv";
    arguments.prepend(executable);
    arguments = QStringList{"--reuid=65534", "--regid=65534", "--clear-groups", "--"} + arguments;
  } else if (geteuid() == 0) {
    // Chromium refuses to run as root with its sandbox on.
    env.insert("QTWEBENGINE_DISABLE_SANDBOX", "1");
  }
  process.setProcessEnvironment(env);
  process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
  // Runs last, when files and environment are ready but nothing has started, so a test can still
  // change either.
  if (start.before) start.before(*this);
  process.start(program, arguments);
}

HostProcess::~HostProcess() {
  process.kill();
  process.waitForFinished();
}

// The file is reopened on each try, as it may not exist yet. After a timeout the line is empty:
// find() gives npos, adding 1 wraps to 0, and the result is an empty string.
std::string HostProcess::firstOpened() {
  std::string line;
  WaitFor(
      [&] {
        std::ifstream in(bin.path() / "opened");
        return static_cast<bool>(std::getline(in, line));
      },
      30000);
  // "TIME TARGET": the target alone.
  return line.substr(line.find(' ') + 1);
}

// True only if the program was running, ended in time and exited by itself; death by the signal
// counts as a crash. The exit code is not looked at.
bool HostProcess::end() {
  if (process.state() != QProcess::Running) return false;
  ::kill(static_cast<pid_t>(process.processId()), SIGTERM);
  return WaitFor([&] { return process.state() == QProcess::NotRunning; }, 30000) &&
         process.exitStatus() == QProcess::NormalExit;
}

namespace {

bool Installed(const QString& program) {
  return !QStandardPaths::findExecutable(program).isEmpty();
}

}  // namespace

// A missing tool and a failed start are kept in separate texts, so a test can treat them
// differently.
VirtualDesktop::VirtualDesktop(int width, int height) {
  for (const char* program : {"Xvfb", "openbox", "wmctrl", "xprop", "xwininfo", "import"}) {
    if (!Installed(program)) {
      missing_ = QStringLiteral("%1 is not installed (scripts/deps.sh installs it)").arg(program);
      return;
    }
  }
  // Xvfb picks a free display and writes its number.
  server_.start("Xvfb", {"-displayfd", "1", "-screen", "0",
                         QStringLiteral("%1x%2x24").arg(width).arg(height), "-nolisten", "tcp"});
  if (!WaitFor([&] { return server_.canReadLine(); }, 20000)) {
    failure_ = QStringLiteral("Xvfb did not start: ") + server_.errorString();
    return;
  }
  // "5" and a line feed become ":5". The number also shows that the server is ready for clients.
  display_ = ":" + QString::fromLatin1(server_.readLine()).trimmed();

  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert("DISPLAY", display_);
  env.insert("HOME", QString::fromStdString(home_.path().string()));
  windowManager_.setProcessEnvironment(env);
  windowManager_.setProcessChannelMode(QProcess::ForwardedChannels);
  // A second try for a window manager that did not come up on a busy machine.
  for (int attempt = 0; attempt < 2; ++attempt) {
    windowManager_.start("openbox", {});
    // wmctrl asks the display for its window manager's name, so this waits until Openbox is really
    // managing it, not merely started.
    if (WaitFor([&] { return run("wmctrl", {"-m"}).contains("Openbox"); }, 15000)) {
      failure_.clear();
      return;
    }
    failure_ = QStringLiteral("Openbox did not start on %1 (%2, exit code %3)")
                   .arg(display_, windowManager_.state() == QProcess::Running
                                      ? QStringLiteral("running")
                                      : QStringLiteral("not running"))
                   .arg(windowManager_.exitCode());
    // It must have ended before the next try, because QProcess does not start a process that is
    // already running.
    windowManager_.kill();
    windowManager_.waitForFinished();
  }
}

VirtualDesktop::~VirtualDesktop() {
  // The window manager is stopped before the server whose display it uses.
  for (QProcess* process : {&windowManager_, &server_}) {
    if (process->state() == QProcess::NotRunning) continue;
    process->terminate();
    if (!process->waitForFinished(5000)) {
      process->kill();
      process->waitForFinished();
    }
  }
}

// Blocks without running the test's events, for up to a minute. Exit code and error output are
// dropped, so a tool that fails to start simply gives an empty string.
QString VirtualDesktop::run(const QString& program, const QStringList& arguments) {
  QProcess tool;
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert("DISPLAY", display_);
  tool.setProcessEnvironment(env);
  tool.start(program, arguments);
  tool.waitForFinished(60000);
  return QString::fromUtf8(tool.readAllStandardOutput());
}


QString LocalWebServer::lastRequested(const QString& start) const {
  // Searched from the newest request back. Recorded paths begin with a slash, so the start must as
  // well.
  for (auto path = requested_.crbegin(); path != requested_.crend(); ++path)
    if (path->startsWith(start)) return *path;
  return {};
}

int LocalWebServer::requestedCount(const QString& start) const {
  int count = 0;
  for (const QString& path : requested_) count += path.startsWith(start);
  return count;
}

std::vector<PopupWindow*> Popups() {
  std::vector<PopupWindow*> popups;
  for (QWidget* widget : QApplication::topLevelWidgets())
    if (auto* popup = qobject_cast<PopupWindow*>(widget); popup && popup->isVisible())
      popups.push_back(popup);
  return popups;
}

QVariant EvalIn(QWebEnginePage* page, const QString& script) {
  // The optional tells "no answer yet" from an answer that is itself an invalid QVariant; it is
  // shared because an answer may come after the wait has ended.
  auto answer = std::make_shared<std::optional<QVariant>>();
  page->runJavaScript(script, [answer](const QVariant& value) { *answer = value; });
  WaitFor([&] { return answer->has_value(); }, 5000);
  return answer->value_or(QVariant());
}

bool WaitForScriptIn(QWebEnginePage* page, const QString& condition) {
  // One try may take five seconds by itself, so a page that never answers can stretch the fifteen
  // to nearly twenty.
  return WaitFor([&] { return EvalIn(page, condition).toBool(); }, 15000);
}

}  // namespace dochost::testing
