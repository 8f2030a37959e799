// Window tests run real browser windows; without a display they use Qt's offscreen platform.

#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <QApplication>
#include <vector>

#include "platform/qt/QtApplication.h"

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  // Qt's offscreen screen is 800 x 600 unless told otherwise; the window tests want a desktop
  // screen, where the window has its designed size (small screens are tested on X11).
  if (!getenv("DISPLAY"))
    setenv("QT_QPA_PLATFORM", "offscreen:configfile=" DOCHOST_OFFSCREEN_CONFIG, 0);
  // The engine's sandbox cannot run as root; only the tests opt out of it, never the host.
  if (geteuid() == 0) setenv("QTWEBENGINE_DISABLE_SANDBOX", "1", 0);
  setenv("QT_LOGGING_RULES", "qt.webenginecontext.debug=false", 0);

  std::vector<char*> args;
  for (const char* a : dochost::EngineArguments()) args.push_back(const_cast<char*>(a));
  args.push_back(nullptr);
  int count = static_cast<int>(args.size()) - 1;
  QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
  QApplication app(count, args.data());
  return RUN_ALL_TESTS();
}
