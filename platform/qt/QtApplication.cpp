#include "platform/qt/QtApplication.h"

#include "platform/qt/QtText.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QMessageBox>
#include <QProcessEnvironment>
#include <QQuickWindow>
#include <QSGRendererInterface>
#include <QSocketNotifier>
#include <QTemporaryDir>
#include <QWebEngineProfile>
#include <cstdio>

#ifdef Q_OS_UNIX
#include <signal.h>
#include <sys/socket.h>
#include <unistd.h>
#endif

#include "app/EngineEnvironment.h"
#include "app/Text.h"
#include "platform/os/os.h"
#include "platform/qt/MainWindow.h"

namespace dochost {

namespace {

// Whether a GPU driver is there to draw with: on Linux a DRM render node, or NVIDIA's own
// device. Without one, OpenGL is Mesa's emulation on the CPU (llvmpipe).
bool HasGpu() {
#ifdef Q_OS_LINUX
  return !QDir(QStringLiteral("/dev/dri"))
              .entryList({QStringLiteral("renderD*")}, QDir::System)
              .isEmpty() ||
         QFileInfo::exists(QStringLiteral("/dev/nvidiactl"));
#else
  return true;
#endif
}

// Whoever starts the host does not get to reconfigure the engine through its variables.
void ClearEngineControlVariables() {
  for (const QString& name : QProcessEnvironment::systemEnvironment().keys())
    if (IsEngineControlVariable(ToU16(name))) qunsetenv(name.toLocal8Bit().constData());
}

// Drivers keep compiled shaders in the user's home by default; the host leaves nothing there.
void DisableShaderDiskCaches() {
  qputenv("MESA_SHADER_CACHE_DISABLE", "true");
  qputenv("MESA_GLSL_CACHE_DISABLE", "true");
  qputenv("__GL_SHADER_DISK_CACHE", "0");
}

#ifdef Q_OS_UNIX
int quitSignalPipe[2] = {-1, -1};

void QuitSignalHandler(int) {
  const char byte = 1;
  [[maybe_unused]] const auto written = ::write(quitSignalPipe[0], &byte, 1);
}

// A request to end (the session ending, Ctrl+C in a terminal) closes the window as the reader
// would, so that the close step runs and the engine's private folder is removed.
void CloseOnQuitSignals(QWidget& window) {
  if (::socketpair(AF_UNIX, SOCK_STREAM, 0, quitSignalPipe) != 0) return;
  auto* notifier = new QSocketNotifier(quitSignalPipe[1], QSocketNotifier::Read, &window);
  QObject::connect(notifier, &QSocketNotifier::activated, &window, [&window] {
    char byte;
    [[maybe_unused]] const auto read = ::read(quitSignalPipe[1], &byte, 1);
    window.close();
  });
  struct sigaction action = {};
  action.sa_handler = QuitSignalHandler;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  for (int signal : {SIGTERM, SIGINT, SIGHUP}) sigaction(signal, &action, nullptr);
}
#else
void CloseOnQuitSignals(QWidget&) {}
#endif

}  // namespace

void QtApplication::Terminate() {
  QCoreApplication::quit();
}

void QtApplication::SetTitle(const std::u16string& title) {
  title_ = LiteralWindowTitle(title);
}

void QtApplication::ShowMessage(const std::u16string& text) {
  QMessageBox box(QMessageBox::NoIcon, title_, FromU16(text), QMessageBox::Ok);
  box.exec();
}

void QtApplication::ShowError(const std::u16string& text) {
  QMessageBox box(QMessageBox::Critical, title_, FromU16(text), QMessageBox::Ok);
  box.exec();
}

std::vector<const char*> EngineArguments() {
  return {
      // An empty program name: Qt shows it in place of an empty window title.
      "",
      "--webEngineArgs",
      // The engine drops navigations beyond 200 per 10 seconds per frame; every command a
      // page sends is a navigation, and none may be lost.
      "--disable-ipc-flooding-protection",
      // Nothing is written to disk on the engine's own account either.
      "--disable-gpu-shader-disk-cache",
  };
}

int RunApplication(TSystem& system, const TLocaleServices& locale) {
  std::vector<const char*> arguments = EngineArguments();
  std::vector<char*> argv;
  for (const char* argument : arguments) argv.push_back(const_cast<char*>(argument));
  argv.push_back(nullptr);
  int argc = static_cast<int>(arguments.size());

  ClearEngineControlVariables();
  DisableShaderDiskCaches();
  QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
  // Without a GPU the view's scene is drawn in software outright: emulated OpenGL would make
  // the start page appear later and hold about 40 MB more (bench/RESULTS.md).
  if (qEnvironmentVariableIsEmpty("QT_QUICK_BACKEND") && !HasGpu())
    QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
  QApplication app(argc, argv.data());
  // The desktop file the desktop matches the window with (Wayland's app id). The application
  // name stays empty: Qt would show it in place of the empty title.
  QGuiApplication::setDesktopFileName(QStringLiteral("dochost"));

  if (const std::u16string problem = BrowserEngineStartProblem(); !problem.empty()) {
    std::fprintf(stderr, "%s\n", ToUtf8(problem).c_str());
    QMessageBox::critical(nullptr, QString(), FromU16(problem));
    return 1;
  }

  // What the engine must keep on disk even off the record (a page's databases, caches,
  // service workers) goes to one private folder (mode 0700), removed when the window closes.
  QTemporaryDir engineFolder(QDir::tempPath() + QStringLiteral("/dochost-XXXXXX"));
  if (!engineFolder.isValid()) {
    const QString problem = QStringLiteral("dochost cannot create its temporary folder in %1: %2")
                                .arg(QDir::tempPath(), engineFolder.errorString());
    std::fprintf(stderr, "%s\n", problem.toLocal8Bit().constData());
    QMessageBox::critical(nullptr, QString(), problem);
    return 1;
  }

  QtApplication application;
  int result = 0;
  {
    // Off the record: cookies and the HTTP cache stay in memory.
    QWebEngineProfile profile;
    profile.setPersistentStoragePath(engineFolder.filePath(QStringLiteral("storage")));
    profile.setCachePath(engineFolder.filePath(QStringLiteral("cache")));
    MainWindow window(application, system, locale, &profile);
    CloseOnQuitSignals(window);
    window.show();
    result = app.exec();
  }
  return result;
}

}  // namespace dochost
