#include "platform/qt/Run.h"

#include <QtCore/private/qcoreapplication_p.h>
#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QLibraryInfo>
#include <QQuickWindow>
#include <QSGRendererInterface>
#include <QSocketNotifier>
#include <QTemporaryDir>
#include <QWebEngineProfile>
#include <vector>

#include "app/Paths.h"
#include "platform/os/OsLayer.h"
#include "platform/os/ProcessSetup.h"
#include "platform/qt/MainWindow.h"
#include "platform/qt/QtApplication.h"
#include "platform/qt/QtText.h"
#include "platform/qt/RuntimeCheck.h"

namespace dochost {

namespace {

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

// A request to end (the session ending, Ctrl+C in a terminal) closes the window as the reader
// would, so that the close step runs and the engine's private folder is removed.
void CloseOnQuitSignals(QWidget& window, QtApplication& application, int requests) {
  if (requests < 0) return;
  auto* notifier = new QSocketNotifier(requests, QSocketNotifier::Read, &window);
  QObject::connect(notifier, &QSocketNotifier::activated, &window, [&window, &application,
                                                                   requests] {
    TakeQuitSignal(requests);
    // Nobody is there to answer what the close step would say (the log's "Log file
    // written!"): the host ends once it is done.
    application.EndWithoutWaiting();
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
}

// The private folder while the host runs: a fatal error of Qt's (no display to connect to, no
// platform plugin) ends the process at once, without the close step that removes it.
QString privateFolderToRemove;
QtMessageHandler qtsOwnHandler = nullptr;

void RemovePrivateFolderOnFatalError(QtMsgType type, const QMessageLogContext& context,
                                     const QString& message) {
  if (type == QtFatalMsg && !privateFolderToRemove.isEmpty())
    QDir(privateFolderToRemove).removeRecursively();
  if (qtsOwnHandler) qtsOwnHandler(type, context, message);
}

// The process as the host starts it, before anything of Qt's: its variables, and the
// temporary folder with what killed hosts left in it. Returns the descriptor requests to end
// arrive on.
int PrepareProcess() {
  // Requests to end that come while the host starts wait until the window can close.
  const int quitRequests = WatchQuitSignals();
  ClearForeignVariables();
  // Pages are read out by screen readers: on Linux the engine builds a page's accessibility
  // tree, once the desktop's accessibility is on, only when this is set. The host's own choice.
  qputenv("QTWEBENGINE_ENABLE_LINUX_ACCESSIBILITY", "1");
  DisableShaderDiskCaches();
  // What must be kept on disk while the host runs, even off the record (a page's databases,
  // caches, service workers, the font cache) goes to one private folder (mode 0700), removed
  // when the window closes. Made before anything starts that could write elsewhere.
  UseSoundTemporaryFolder();
  RemoveStalePrivateFolders(ToU16(QDir::tempPath()));
  return quitRequests;
}

// The engine's private folder, once made: the engine keeps its files there, and a fatal error
// of Qt's removes it.
void UseEngineFolder(TSystem& system, const QTemporaryDir& engineFolder) {
  if (!engineFolder.isValid()) return;
  UsePrivateFolder(ToU16(engineFolder.path()));
  privateFolderToRemove = engineFolder.path();
  qtsOwnHandler = qInstallMessageHandler(RemovePrivateFolderOnFatalError);
  // Qt names files by text: a folder whose name is none is reached through a link.
  system.NameProgramFolderThrough(ToU16(engineFolder.filePath(QStringLiteral("documentation"))));
}

// What Qt must know before its application object is made.
void PrepareQt(TSystem& system) {
  // Qt looks for its parts (the folder the built-in qt.conf is relative to) beside the
  // program as the host names it: started through the dynamic loader, the system names the
  // loader as the running program, and a folder reached through a link has no other name Qt
  // could read.
  QCoreApplicationPrivate::setApplicationFilePath(FromU16(system.ParamStrs().front()));
  QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
  // Without a GPU the view's scene is drawn in software outright: emulated OpenGL would make
  // the start page appear later and hold about 40 MB more (bench/RESULTS.md).
  if (qEnvironmentVariableIsEmpty("QT_QUICK_BACKEND") && !HasGpu())
    QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
  KeepPluginsOutOfTheDocumentationFolder(FromU16(ExecutableFolder(system)));
}

// Qt's application object is there: what is left of the plugin folders' setting, and the name
// the desktop knows the host by.
void NameTheApplication() {
  qunsetenv("QT_PLUGIN_PATH");
  // The desktop file the desktop matches the window with (Wayland's app id). The application
  // name stays empty: Qt would show it in place of the empty title.
  QGuiApplication::setDesktopFileName(QStringLiteral("dochost"));
}

// Why the host cannot start, in the words the reader is told; empty when it can.
QString StartProblem(const QTemporaryDir& engineFolder) {
  // A folder copied in part (an interrupted copy, a medium with bad sectors) is named as
  // such, rather than ending in the engine's own abort without a window.
  if (const QString missing = MissingRuntimeParts(); !missing.isEmpty()) {
    return QStringLiteral(
               "dochost cannot start: files it needs are missing from its folder.\n%1"
               "Copy dochost and the folder beside it again from the original medium.")
        .arg(missing);
  }
  if (const std::u16string problem = BrowserEngineStartProblem(); !problem.empty())
    return FromU16(problem);
  if (!engineFolder.isValid()) {
    return QStringLiteral("dochost cannot create its temporary folder in %1: %2")
        .arg(QDir::tempPath(), engineFolder.errorString());
  }
  return {};
}

// The helper lies in Qt's folder of helper programs, the engine's resources and locales in
// its data and translations folders.
void StartEngineHelper() {
  StartHelperThroughLoaderWhereNeeded(
      ToU16(QDir(QLibraryInfo::path(QLibraryInfo::LibraryExecutablesPath))
                .filePath(QStringLiteral("QtWebEngineProcess"))),
      ToU16(QLibraryInfo::path(QLibraryInfo::DataPath) + QStringLiteral("/resources")),
      ToU16(QLibraryInfo::path(QLibraryInfo::TranslationsPath) +
            QStringLiteral("/qtwebengine_locales")));
}

// The window with its browser engine, shown until it closes. Returns the event loop's exit
// code.
int RunWindow(QtApplication& application, TSystem& system, const TLocaleServices& locale,
              const QTemporaryDir& engineFolder, int quitRequests) {
  // Off the record: cookies and the HTTP cache stay in memory.
  QWebEngineProfile profile;
  // The engine has read its switches now; the programs the reader's desktop starts for the
  // host do not get them.
  qunsetenv("QTWEBENGINE_CHROMIUM_FLAGS");
  profile.setPersistentStoragePath(engineFolder.filePath(QStringLiteral("storage")));
  profile.setCachePath(engineFolder.filePath(QStringLiteral("cache")));
  MainWindow window(application, system, locale, &profile);
  CloseOnQuitSignals(window, application, quitRequests);
  window.show();
  return QApplication::exec();
}

}  // namespace

int RunApplication(TSystem& system, const TLocaleServices& locale) {
  std::vector<const char*> arguments = EngineArguments();
  std::vector<char*> argv;
  for (const char* argument : arguments) argv.push_back(const_cast<char*>(argument));
  argv.push_back(nullptr);
  int argc = static_cast<int>(arguments.size());

  const int quitRequests = PrepareProcess();
  QTemporaryDir engineFolder(QDir::tempPath() + QStringLiteral("/dochost-XXXXXX"));
  UseEngineFolder(system, engineFolder);
  PrepareQt(system);

  QApplication app(argc, argv.data());
  NameTheApplication();
  QtApplication application;
  if (const QString problem = StartProblem(engineFolder); !problem.isEmpty()) {
    application.ShowError(ToU16(problem));
    return 1;
  }
  StartEngineHelper();
  return RunWindow(application, system, locale, engineFolder, quitRequests);
}

}  // namespace dochost
