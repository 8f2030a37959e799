#include "platform/qt/QtApplication.h"

#include "platform/qt/QtText.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QMessageBox>
#include <QQuickWindow>
#include <QSGRendererInterface>
#include <QWebEngineProfile>
#include <cstdio>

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

}  // namespace

void QtApplication::Terminate() {
  QCoreApplication::quit();
}

void QtApplication::SetTitle(const std::u16string& title) {
  title_ = FromU16(title);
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
  };
}

int RunApplication(TSystem& system, const TLocaleServices& locale) {
  std::vector<const char*> arguments = EngineArguments();
  std::vector<char*> argv;
  for (const char* argument : arguments) argv.push_back(const_cast<char*>(argument));
  argv.push_back(nullptr);
  int argc = static_cast<int>(arguments.size());

  QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
  // Without a GPU the view's scene is drawn in software outright: emulated OpenGL would make
  // the start page appear later and hold about 40 MB more (bench/RESULTS.md).
  if (qEnvironmentVariableIsEmpty("QT_QUICK_BACKEND") && !HasGpu())
    QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
  QApplication app(argc, argv.data());

  if (const std::u16string problem = BrowserEngineStartProblem(); !problem.empty()) {
    std::fprintf(stderr, "%s\n", ToUtf8(problem).c_str());
    QMessageBox::critical(nullptr, QString(), FromU16(problem));
    return 1;
  }

  QtApplication application;
  // Off the record: nothing of the browsing (cache, cookies, storage) is written to disk.
  QWebEngineProfile profile;
  MainWindow window(application, system, locale, &profile);
  window.show();
  return app.exec();
}

}  // namespace dochost
