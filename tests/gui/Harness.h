#pragma once

// Helpers for tests that drive the real window and browser: load a fixture folder as if the
// executable stood in it, wait for the page, run script in it and read the result back.

#include <QStringList>
#include <QVariant>
#include <QWebEngineProfile>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/os/SystemLinux.h"
#include "platform/qt/MainWindow.h"
#include "platform/qt/PopupWindow.h"
#include "tests/support/Fakes.h"

namespace dochost::testing {

// The Linux OS layer with the executable placed in a chosen folder and the shell recorded
// instead of opening anything.
class PlacedSystem : public TLinuxSystem {
 public:
  PlacedSystem(const std::u16string& executable, std::vector<std::u16string> arguments);
  std::u16string ShellOpen(const std::u16string& target) override {
    opened.push_back(target);
    return {};
  }
  std::vector<std::u16string> opened;
};

// Waits, processing events, until `done` holds or `timeoutMs` passes; returns `done()`.
bool WaitFor(const std::function<bool()>& done, int timeoutMs = 15000);

// The source folder of the HTML fixtures.
std::filesystem::path FixturePath(const std::string& name);

class Host {
 public:
  // Copies the fixture folder (if any) into `folder` and opens the window on it, for a
  // reader whose display language is `language` (a Windows language identifier).
  explicit Host(const std::string& fixture = {}, std::vector<std::u16string> arguments = {},
                const std::string& subfolder = {}, std::uint16_t language = 1033);
  ~Host();

  const std::filesystem::path& folder() const { return folder_; }
  MainWindow& window() { return *window_; }
  PlacedSystem& system() { return *system_; }
  FakeApplication& application() { return application_; }
  FakeLocale& locale() { return locale_; }
  std::vector<std::u16string> log() { return window_->form().AppLog().Lines(); }

  // Shows the window and waits until the start page has loaded.
  bool show();
  // Runs script in the top frame and returns its result.
  QVariant eval(const QString& script, int timeoutMs = 15000);
  // Waits until the script's result is true.
  bool waitForScript(const QString& condition, int timeoutMs = 15000);
  // Whether any log line is exactly `line`.
  bool logged(const std::u16string& line);
  // How many lines of the log start with `start`.
  int linesStartingWith(std::u16string_view start);
  // Kills the page's renderer process, as a crash would end it.
  bool killRenderer();

 private:
  TempFolder temp_;
  std::filesystem::path folder_;
  FakeApplication application_;
  FakeLocale locale_;
  std::unique_ptr<PlacedSystem> system_;
  std::unique_ptr<MainWindow> window_;
  bool loaded_ = false;
};

QWebEngineProfile& TestProfile();

// The documentation's pop-up windows on screen.
std::vector<PopupWindow*> Popups();
// Runs script in a page (a pop-up's, say) and returns its result.
QVariant EvalIn(QWebEnginePage* page, const QString& script);
// Waits until the script's result in the page is true.
bool WaitForScriptIn(QWebEnginePage* page, const QString& condition);

}  // namespace dochost::testing

#include <QProcess>

class QTcpServer;

namespace dochost::testing {

// Serves one folder over HTTP on 127.0.0.1, for pages that must come from the web.
class LocalWebServer {
 public:
  explicit LocalWebServer(const std::filesystem::path& root);
  ~LocalWebServer();
  QString url(const QString& path) const;
  // Every path asked for so far, query included.
  const QStringList& requested() const { return requested_; }
  // The last path asked for that starts with `start`, or empty; and how many did.
  QString lastRequested(const QString& start) const;
  int requestedCount(const QString& start) const;

 private:
  std::filesystem::path root_;
  QStringList requested_;
  QTcpServer* server_;
};

class HostProcess;

// How the real executable is started.
struct Start {
  QStringList arguments;
  std::string fixture = "signals";
  QString lang = "C.UTF-8";
  // Variables set besides the test's own.
  std::vector<std::pair<QString, QString>> environment;
  // As an ordinary user with the engine's sandbox on, also when the tests run as root.
  bool ordinaryUser = false;
  // Files written into the folder besides the fixture's: name and content.
  std::vector<std::pair<std::string, std::string>> files;
  // Files the user's home holds before the start: path in the home, file copied there.
  std::vector<std::pair<std::string, std::filesystem::path>> homeFiles;
  // Run just before the start, with the folders made.
  std::function<void(HostProcess&)> before;
  // The folder inside `docs` that the program and the files lie in, by the bytes of its name
  // (which need not be UTF-8); empty: `docs` itself.
  std::string folderName;
};

// Runs dochost copied alone into a folder with the fixture, with an empty home and temporary
// folder and a recording xdg-open, on Qt's offscreen platform unless `environment` says
// otherwise.
class HostProcess {
 public:
  explicit HostProcess(const Start& start);
  ~HostProcess();
  // The first thing the page asked the shell to open.
  std::string firstOpened();
  // Whether the start page reported that it was shown (openbrowser://shown).
  bool shown() { return firstOpened() == "http://shown"; }
  // Asks the host to end as the session would, and waits until it has.
  bool end();

  TempFolder docs, bin, home, runtime, temp;
  // Where the program lies: `docs`, or the folder of Start::folderName in it.
  std::filesystem::path folder;
  QProcess process;
};

// A virtual X display of a given size (Xvfb) with a window manager on it (Openbox), for what
// the window manager makes of the window.
class VirtualDesktop {
 public:
  VirtualDesktop(int width, int height);
  ~VirtualDesktop();
  // What is not installed for it, if anything: the tests are skipped then.
  const QString& missing() const { return missing_; }
  // Why it did not start although everything is installed, if it did not.
  const QString& failure() const { return failure_; }
  // The display name, ":N".
  const QString& display() const { return display_; }
  // Runs an X11 tool (xprop, xwininfo, wmctrl, import) on the display; returns its output.
  QString run(const QString& program, const QStringList& arguments);

 private:
  QString missing_;
  QString failure_;
  QString display_;
  TempFolder home_;
  QProcess server_;
  QProcess windowManager_;
};

}  // namespace dochost::testing
