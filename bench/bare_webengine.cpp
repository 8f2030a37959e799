// The bare engine the start-up benchmark compares dochost against: one QWebEngineView showing
// one page, with the engine settings and Chromium arguments dochost starts the engine with
// (off-the-record profile, the same page settings), and nothing else: no web channel, no injected script, no reader features.
//
//   bare_webengine PAGE
//
// The page reports through openbrowser://REST as it does in dochost; this program hands
// "http://REST" to xdg-open the way dochost does (looked up on PATH, forked twice, one
// argument, no shell), so both programs signal along the same path.
//
// For the benchmark's breakdown of what dochost adds, BARE_ADD may name parts of the host to
// add, separated by commas: "channel" (a QWebChannel in the application script world, whose
// object answers getlanguage:// with setLanguage("ENWW") and sets the window title for
// changetitle://), "hook" (dochost's navigation hook script, injected into every frame at
// document creation, which hands command navigations to that object, with the page world's
// stand-ins for window.open and a frame's src that hand their commands to it),
// "window" (the view inside a fixed-size QWidget with a layout, as dochost's window holds
// it), "findbar" (a hidden find bar built at start-up like dochost's: a line edit, a label
// sized with font metrics and three tool buttons with style icons). BARE_ENGINE_FLAGS adds Chromium
// switches (separated by spaces) after dochost's own.

#include <sys/wait.h>
#include <unistd.h>

#include <QVariant>
#include <QApplication>
#include <QFileInfo>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QStyle>
#include <QToolButton>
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

#include "platform/qt/NavigationHook.h"
#include "platform/qt/PageScripts.h"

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

// Hands "http://REST" of an openbrowser://REST URL to the desktop, as dochost's bridge does.
bool OpenBrowserCommand(const QString& url) {
  const QString prefix = QStringLiteral("openbrowser://");
  if (!url.startsWith(prefix)) return false;
  OpenWithDesktop("http://" + url.mid(prefix.size()).toStdString());
  return true;
}

class Page : public QWebEnginePage {
 public:
  using QWebEnginePage::QWebEnginePage;

 protected:
  bool acceptNavigationRequest(const QUrl& url, NavigationType, bool) override {
    return !OpenBrowserCommand(url.toString(QUrl::FullyEncoded));
  }
};

// Receives what the navigation hook stops in the page (with "hook" added) and answers the
// commands as simply as it can: the least any host on this engine has to do.
class Endpoint : public QObject {
  Q_OBJECT
 public:
  Endpoint(QWebEnginePage* page, QWidget* window) : QObject(page), page_(page), window_(window) {}
  // The hook's relay: the kind of navigation, its URL and the sender's chain (unchecked here).
  Q_INVOKABLE void navigate(const QString&, const QString& url, const QVariant&,
                            const QVariant&) {
    if (OpenBrowserCommand(url)) return;
    const QString title = QStringLiteral("changetitle://");
    if (url.startsWith(QStringLiteral("getlanguage://")))
      page_->runJavaScript(QStringLiteral("setLanguage(\"ENWW\")"));
    else if (url.startsWith(title))
      window_->setWindowTitle(QUrl::fromPercentEncoding(url.mid(title.size()).toUtf8()));
  }

 private:
  QWebEnginePage* page_;
  QWidget* window_;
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
  const QString page = QFileInfo(QString::fromLocal8Bit(argv[1])).absoluteFilePath();
  const QStringList parts = qEnvironmentVariable("BARE_ADD").split(',', Qt::SkipEmptyParts);

  std::vector<std::string> arguments = {"", "--webEngineArgs"};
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
    channel.registerObject(QStringLiteral("dochost"),
                           new Endpoint(&webPage, Adds(parts, "window") ? &window : &view));
    webPage.setWebChannel(&channel, QWebEngineScript::ApplicationWorld);
  }
  if (Adds(parts, "hook")) {
    QWebEngineScript hook;
    hook.setName(QStringLiteral("hook"));
    hook.setInjectionPoint(QWebEngineScript::DocumentCreation);
    hook.setWorldId(QWebEngineScript::ApplicationWorld);
    hook.setRunsOnSubFrames(true);
    hook.setSourceCode(
        dochost::NavigationHookScript(QStringLiteral("dochost"), QStringLiteral("navigate")));
    webPage.scripts().insert(hook);
    dochost::RunInEveryDocument(webPage, QStringLiteral("page world"),
                                QWebEngineScript::MainWorld, true, dochost::PageWorldScript());
  }

  if (Adds(parts, "findbar")) {
    auto* bar = new QFrame(&view);
    bar->hide();
    auto* field = new QLineEdit(bar);
    field->setPlaceholderText(QStringLiteral("Find in page"));
    field->setClearButtonEnabled(true);
    auto* count = new QLabel(bar);
    count->setMinimumWidth(count->fontMetrics().horizontalAdvance(QStringLiteral("000 of 000")));
    auto* layout = new QHBoxLayout(bar);
    layout->addWidget(field);
    layout->addWidget(count);
    for (const auto icon :
         {QStyle::SP_ArrowUp, QStyle::SP_ArrowDown, QStyle::SP_TitleBarCloseButton}) {
      auto* button = new QToolButton(bar);
      button->setIcon(bar->style()->standardIcon(icon));
      layout->addWidget(button);
    }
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
