// The bare engine the start-up benchmark compares dochost against: one QWebEngineView showing
// one page, with the engine settings and Chromium arguments dochost starts the engine with
// (off-the-record profile, the same page settings, --disable-ipc-flooding-protection), and
// nothing else: no web channel, no injected script, no reader features.
//
//   bare_webengine PAGE
//
// The page reports through openbrowser://REST as it does in dochost; this program hands
// "http://REST" to xdg-open the way dochost does (looked up on PATH, forked twice, one
// argument, no shell), so both programs signal along the same path.
//
// For the benchmark's breakdown of what dochost adds, BARE_ADD may name parts of the host to
// add, separated by commas: "channel" (a QWebChannel in the application script world), "hook"
// (dochost's navigation hook script, injected into every frame at document creation),
// "window" (the view inside a fixed-size QWidget with a layout, as dochost's window holds
// it). BARE_ENGINE_FLAGS adds Chromium switches (separated by spaces) after dochost's own.

#include <sys/wait.h>
#include <unistd.h>

#include <QApplication>
#include <QFileInfo>
#include <QUrl>
#include <QVBoxLayout>
#include <QWebChannel>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineScript>
#include <QWebEngineScriptCollection>
#include <QWebEngineSettings>
#include <QWebEngineView>
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#ifdef BARE_LINK_PRINTSUPPORT
#include <QPrinterInfo>
#endif

#include "platform/qt/NavigationHook.h"

namespace {

// dochost's window client size.
constexpr int kWidth = 1022;
constexpr int kHeight = 625;

void OpenWithDesktop(const std::string& target) {
  const char* pathVariable = std::getenv("PATH");
  const std::string dirs = pathVariable ? pathVariable : "/usr/local/bin:/usr/bin:/bin";
  std::string program;
  std::size_t start = 0;
  while (start <= dirs.size()) {
    const std::size_t end = std::min(dirs.find(':', start), dirs.size());
    const std::string candidate = dirs.substr(start, end - start) + "/xdg-open";
    if (access(candidate.c_str(), X_OK) == 0) {
      program = candidate;
      break;
    }
    start = end + 1;
  }
  if (program.empty()) return;
  char* const args[] = {const_cast<char*>("xdg-open"), const_cast<char*>(target.c_str()), nullptr};
  const pid_t child = fork();
  if (child == 0) {
    setsid();
    if (fork() == 0) execv(program.c_str(), args);
    _exit(0);
  }
  if (child > 0) {
    int status = 0;
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
  }
}

class Page : public QWebEnginePage {
 public:
  using QWebEnginePage::QWebEnginePage;

 protected:
  bool acceptNavigationRequest(const QUrl& url, NavigationType, bool) override {
    if (url.scheme() != QLatin1String("openbrowser")) return true;
    const QString text = url.toString(QUrl::FullyEncoded);
    OpenWithDesktop("http://" +
                    text.mid(static_cast<qsizetype>(sizeof "openbrowser://") - 1).toStdString());
    return false;
  }
};

class Endpoint : public QObject {
  Q_OBJECT
 public:
  using QObject::QObject;
  Q_INVOKABLE void navigate(const QString&, const QString&) {}
};

bool Adds(const QStringList& parts, const char* part) {
  return parts.contains(QString::fromLatin1(part));
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: bare_webengine PAGE\n");
    return 2;
  }
#ifdef BARE_LINK_PRINTSUPPORT
  // Never true; keeps the print support library (and what it loads) linked in.
  if (argc > 1000) std::puts(qPrintable(QPrinterInfo::defaultPrinterName()));
#endif
  const QString page = QFileInfo(QString::fromLocal8Bit(argv[1])).absoluteFilePath();
  const QStringList parts = qEnvironmentVariable("BARE_ADD").split(',', Qt::SkipEmptyParts);

  std::vector<std::string> arguments = {"", "--webEngineArgs", "--disable-ipc-flooding-protection"};
  for (const QString& flag :
       qEnvironmentVariable("BARE_ENGINE_FLAGS").split(' ', Qt::SkipEmptyParts))
    arguments.push_back(flag.toStdString());
  std::vector<char*> engineArgv;
  for (std::string& argument : arguments) engineArgv.push_back(argument.data());
  engineArgv.push_back(nullptr);
  int engineArgc = static_cast<int>(arguments.size());

  QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
  QApplication app(engineArgc, engineArgv.data());

  QWebEngineProfile profile;
  QWebChannel channel;
  QWidget window;
  QWebEngineView view(Adds(parts, "window") ? &window : nullptr);
  Page webPage(&profile, &view);
  view.setPage(&webPage);
  webPage.settings()->setUnknownUrlSchemePolicy(QWebEngineSettings::AllowAllUnknownUrlSchemes);
  webPage.settings()->setAttribute(QWebEngineSettings::LocalContentCanAccessRemoteUrls, true);

  if (Adds(parts, "channel")) {
    channel.registerObject(QStringLiteral("dochost"), new Endpoint(&channel));
    webPage.setWebChannel(&channel, QWebEngineScript::ApplicationWorld);
  }
  if (Adds(parts, "hook")) {
    QWebEngineScript hook;
    hook.setName(QStringLiteral("hook"));
    hook.setInjectionPoint(QWebEngineScript::DocumentCreation);
    hook.setWorldId(QWebEngineScript::ApplicationWorld);
    hook.setRunsOnSubFrames(true);
    hook.setSourceCode(dochost::NavigationHookScript(
        QStringLiteral("dochost"), QStringLiteral("navigate"), QStringLiteral("0123456789abcdef")));
    webPage.scripts().insert(hook);
  }

  if (Adds(parts, "window")) {
    auto* layout = new QVBoxLayout(&window);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(&view);
    window.move(10, 10);
    window.setFixedSize(kWidth, kHeight);
    window.show();
  } else {
    view.move(10, 10);
    view.resize(kWidth, kHeight);
    view.show();
  }
  webPage.load(QUrl::fromLocalFile(page));
  return app.exec();
}

#include "bare_webengine.moc"
