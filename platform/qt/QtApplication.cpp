#include "platform/qt/QtApplication.h"

#include "platform/qt/QtText.h"

#include <QtCore/private/qcoreapplication_p.h>
#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QMessageBox>
#include <QProcessEnvironment>
#include <QQuickWindow>
#include <QSGRendererInterface>
#include <QSocketNotifier>
#include <QTemporaryDir>
#include <QWebEngineProfile>
#include <cstdio>

#ifdef Q_OS_UNIX
#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <cstdint>
#endif

#include "app/EngineEnvironment.h"
#include "app/Paths.h"
#include "app/PrivateFolders.h"
#include "base/Text.h"
#include "platform/os/OsLayer.h"
#include "platform/qt/MainWindow.h"
#include "platform/qt/RuntimeCheck.h"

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

// Whoever starts the host does not get to reconfigure the engine or Qt through variables;
// the reader's desktop keeps its own (app/EngineEnvironment.cpp).
void ClearForeignVariables() {
  const QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  for (const QString& name : environment.keys())
    if (!KeepsEnvironmentVariable(ToU16(name), ToU16(environment.value(name))))
      qunsetenv(name.toLocal8Bit().constData());
}

// Qt looks for plugins in the executable's folder besides its own plugin folder: here that is
// the documentation folder, whose platforms/, imageformats/ or styles/ nobody vouches for.
// Qt adds the folder while the application object is made; a folder taken out of the list
// before, while it was on it through QT_PLUGIN_PATH, stays out.
void KeepPluginsOutOfTheDocumentationFolder(const QString& folder) {
  const QString canonical = QDir(folder).canonicalPath();
  if (canonical.isEmpty()) return;
  qputenv("QT_PLUGIN_PATH", QFile::encodeName(canonical));
  QCoreApplication::removeLibraryPath(canonical);
}

// Drivers keep compiled shaders in the user's home by default; the host leaves nothing there.
void DisableShaderDiskCaches() {
  qputenv("MESA_SHADER_CACHE_DISABLE", "true");
  qputenv("MESA_GLSL_CACHE_DISABLE", "true");
  qputenv("__GL_SHADER_DISK_CACHE", "0");
}

// The engine keeps its certificate store (and loads the root certificates' library next to it)
// in HOME/.pki/nssdb and takes HOME from the environment: the host's HOME is a folder of its
// private one, so nothing is written to the reader's home and nothing is loaded from it. What
// the desktop finds through HOME is pointed at the reader's own home first: the X server's
// key, the configuration and data folders (input method, fonts), the fonts of ~/.fonts.
QString KeepHomeIn(const QString& folder) {
#ifdef Q_OS_LINUX
  const QString readerHome = QDir::homePath();
  const QString home = QDir(folder).filePath(QStringLiteral("home"));
  if (!QDir().mkpath(home)) return {};
  QFile::setPermissions(home, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
  if (qEnvironmentVariableIsEmpty("XAUTHORITY"))
    qputenv("XAUTHORITY", QFile::encodeName(QDir(readerHome).filePath(".Xauthority")));
  if (qEnvironmentVariableIsEmpty("XDG_CONFIG_HOME"))
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(QDir(readerHome).filePath(".config")));
  if (qEnvironmentVariableIsEmpty("XDG_DATA_HOME"))
    qputenv("XDG_DATA_HOME", QFile::encodeName(QDir(readerHome).filePath(".local/share")));
  qputenv("HOME", QFile::encodeName(home));
  return readerHome;
#else
  Q_UNUSED(folder);
  return {};
#endif
}

// Fontconfig writes a cache of the fonts it scans to the first writable cache folder, the
// user's own (~/.cache/fontconfig) where the system's is missing or out of date. Listed first,
// the host's private folder takes those writes; the system's and the user's caches are still
// read, and the fonts are the system's configuration.
void KeepFontCacheIn(const QString& folder, const QString& readerHome) {
#ifdef Q_OS_LINUX
  const QString system = qEnvironmentVariable("FONTCONFIG_FILE");
  const QString included =
      QDir::isAbsolutePath(system) ? system : QStringLiteral("/etc/fonts/fonts.conf");
  QFile config(QDir(folder).filePath(QStringLiteral("fonts.conf")));
  if (!config.open(QIODevice::WriteOnly)) return;
  config.write(
      QStringLiteral("<?xml version=\"1.0\"?>\n<!DOCTYPE fontconfig SYSTEM \"fonts.dtd\">\n"
                     "<fontconfig>\n  <cachedir>%1</cachedir>\n"
                     "  <include ignore_missing=\"yes\">%2</include>\n%3</fontconfig>\n")
          .arg(QDir(folder).filePath(QStringLiteral("fontconfig")).toHtmlEscaped(),
               included.toHtmlEscaped(),
               // The system's configuration names ~/.fonts, which is now the private home.
               readerHome.isEmpty() ? QString()
                                    : QStringLiteral("  <dir>%1</dir>\n")
                                          .arg(QDir(readerHome).filePath(".fonts").toHtmlEscaped()))
          .toUtf8());
  config.close();
  qputenv("FONTCONFIG_FILE", QFile::encodeName(config.fileName()));
#else
  Q_UNUSED(folder);
  Q_UNUSED(readerHome);
#endif
}

// A helper program that cannot be executed (a medium without execute bits) is started through
// the loader that started the host. The engine reads these switches when it starts, after the
// application exists; the helper, started through the loader, cannot find the qt.conf beside
// it, so it is told where it lies and where the engine's resources are.
void StartHelperThroughLoaderWhereNeeded() {
  const QString helper = QDir(QLibraryInfo::path(QLibraryInfo::LibraryExecutablesPath))
                             .filePath(QStringLiteral("QtWebEngineProcess"));
  const std::vector<std::u16string> switches =
      HelperLoaderSwitches(CanExecute(ToU16(helper)), ProgramLoader());
  if (switches.empty()) return;
  QStringList flags;
  for (const std::u16string& flag : switches) flags << FromU16(flag);
  qputenv("QTWEBENGINE_CHROMIUM_FLAGS", flags.join(u' ').toLocal8Bit());
  qputenv("QTWEBENGINEPROCESS_PATH", QFile::encodeName(helper));
  qputenv(
      "QTWEBENGINE_RESOURCES_PATH",
      QFile::encodeName(QLibraryInfo::path(QLibraryInfo::DataPath) + QStringLiteral("/resources")));
  qputenv("QTWEBENGINE_LOCALES_PATH",
          QFile::encodeName(QLibraryInfo::path(QLibraryInfo::TranslationsPath) +
                            QStringLiteral("/qtwebengine_locales")));
}

#ifdef Q_OS_UNIX
constexpr char kLockName[] = "lock";

// Held for as long as the host runs (the system lets go of it when the process ends, however it
// ends): whoever finds the folder with its lock free knows its host is gone.
void LockPrivateFolder(const QString& folder) {
  const int fd = ::open(QFile::encodeName(QDir(folder).filePath(kLockName)).constData(),
                        O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
  if (fd >= 0 && ::flock(fd, LOCK_EX | LOCK_NB) != 0) ::close(fd);
}

// The private folders of the user's hosts that were killed before they could remove them.
void RemoveStalePrivateFolders(const QString& temp) {
  const QDir dir(temp);
  const auto now = static_cast<std::int64_t>(::time(nullptr));
  for (const QString& name :
       dir.entryList({QStringLiteral("dochost-*")}, QDir::Dirs | QDir::System | QDir::Hidden)) {
    TTempEntry entry;
    entry.name = ToU16(name);
    if (!IsPrivateFolderName(entry.name)) continue;
    const QByteArray path = QFile::encodeName(dir.filePath(name));
    struct stat status = {};
    if (::lstat(path.constData(), &status) != 0) continue;
    entry.folder = S_ISDIR(status.st_mode);
    entry.ownedByUser = status.st_uid == ::geteuid();
    entry.ageSeconds = now - static_cast<std::int64_t>(status.st_mtime);
    const int lock =
        ::open((path + "/" + kLockName).constData(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (lock >= 0) {
      entry.hasLock = true;
      entry.lockHeld = ::flock(lock, LOCK_EX | LOCK_NB) != 0;
      ::close(lock);
    }
    if (IsStalePrivateFolder(entry)) QDir(dir.filePath(name)).removeRecursively();
  }
}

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
    // A box waiting for the reader (the log's "Log file written!", a page's dialog) would keep
    // the host running: it is answered first, and the close step goes on.
    for (int open = 0; open < 16; ++open) {
      QWidget* modal = QApplication::activeModalWidget();
      if (!modal) break;
      if (auto* dialog = qobject_cast<QDialog*>(modal)) {
        dialog->reject();
      } else {
        modal->close();
      }
    }
    window.close();
  });
  struct sigaction action = {};
  action.sa_handler = QuitSignalHandler;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  for (int signal : {SIGTERM, SIGINT, SIGHUP}) sigaction(signal, &action, nullptr);
}
#else
void LockPrivateFolder(const QString&) {}
void RemoveStalePrivateFolders(const QString&) {}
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
  // Also for whoever started the host from a terminal or a script, which see no window.
  std::fprintf(stderr, "%s\n", ToUtf8(text).c_str());
  QMessageBox box(QMessageBox::Critical, title_, FromU16(text), QMessageBox::Ok);
  box.exec();
}

std::vector<const char*> EngineArguments() {
  return {
      // An empty program name: Qt shows it in place of an empty window title.
      "",
      "--webEngineArgs",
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

  ClearForeignVariables();
  // Pages are read out by screen readers: on Linux the engine builds a page's accessibility
  // tree, once the desktop's accessibility is on, only when this is set. The host's own choice.
  qputenv("QTWEBENGINE_ENABLE_LINUX_ACCESSIBILITY", "1");
  DisableShaderDiskCaches();
  // What must be kept on disk while the host runs, even off the record (a page's databases,
  // caches, service workers, the font cache) goes to one private folder (mode 0700), removed
  // when the window closes. Made before anything starts that could write elsewhere.
  RemoveStalePrivateFolders(QDir::tempPath());
  QTemporaryDir engineFolder(QDir::tempPath() + QStringLiteral("/dochost-XXXXXX"));
  if (engineFolder.isValid()) LockPrivateFolder(engineFolder.path());
  if (engineFolder.isValid()) KeepFontCacheIn(engineFolder.path(), KeepHomeIn(engineFolder.path()));
  // Started through the dynamic loader, the system names the loader as the running program:
  // Qt would look for its parts (the folder the built-in qt.conf is relative to) beside it.
  if (const std::u16string program = ProgramStartedByLoader(); !program.empty())
    QCoreApplicationPrivate::setApplicationFilePath(FromU16(program));
  QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
  // Without a GPU the view's scene is drawn in software outright: emulated OpenGL would make
  // the start page appear later and hold about 40 MB more (bench/RESULTS.md).
  if (qEnvironmentVariableIsEmpty("QT_QUICK_BACKEND") && !HasGpu())
    QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
  KeepPluginsOutOfTheDocumentationFolder(FromU16(ExecutableFolder(system)));
  QApplication app(argc, argv.data());
  qunsetenv("QT_PLUGIN_PATH");
  // The desktop file the desktop matches the window with (Wayland's app id). The application
  // name stays empty: Qt would show it in place of the empty title.
  QGuiApplication::setDesktopFileName(QStringLiteral("dochost"));

  // A folder copied in part (an interrupted copy, a medium with bad sectors) is named as
  // such, rather than ending in the engine's own abort without a window.
  if (const QString missing = MissingRuntimeParts(); !missing.isEmpty()) {
    const QString problem =
        QStringLiteral(
            "dochost cannot start: files it needs are missing from its folder.\n%1"
            "Copy dochost and the folder beside it again from the original medium.")
            .arg(missing);
    std::fprintf(stderr, "%s\n", problem.toLocal8Bit().constData());
    QMessageBox::critical(nullptr, QStringLiteral("dochost"), problem);
    return 1;
  }
  if (const std::u16string problem = BrowserEngineStartProblem(); !problem.empty()) {
    std::fprintf(stderr, "%s\n", ToUtf8(problem).c_str());
    QMessageBox::critical(nullptr, QString(), FromU16(problem));
    return 1;
  }
  if (!engineFolder.isValid()) {
    const QString problem = QStringLiteral("dochost cannot create its temporary folder in %1: %2")
                                .arg(QDir::tempPath(), engineFolder.errorString());
    std::fprintf(stderr, "%s\n", problem.toLocal8Bit().constData());
    QMessageBox::critical(nullptr, QString(), problem);
    return 1;
  }

  StartHelperThroughLoaderWhereNeeded();

  QtApplication application;
  int result = 0;
  {
    // Off the record: cookies and the HTTP cache stay in memory.
    QWebEngineProfile profile;
    // The engine has read its switches now; the programs the reader's desktop starts for the
    // host do not get them.
    qunsetenv("QTWEBENGINE_CHROMIUM_FLAGS");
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
