#include "platform/qt/QtApplication.h"

#include <QCoreApplication>
#include <QMessageBox>
#include <cstdio>

#include "base/Text.h"
#include "platform/qt/QtText.h"

namespace dochost {

void QtApplication::Terminate() {
  QCoreApplication::quit();
}

void QtApplication::SetTitle(const std::u16string& title) {
  title_ = LiteralWindowTitle(title);
}

void QtApplication::ShowMessage(const std::u16string& text) {
  if (endWithoutWaiting_) return;
  QMessageBox box(QMessageBox::NoIcon, title_, FromU16(text), QMessageBox::Ok);
  box.exec();
}

// Every error the reader is told of, those that end the start included (Run.cpp): in UTF-8 on
// stderr too, for whoever started the host from a terminal or a script, which see no window;
// the box has the host's title, empty until a page names the window.
void QtApplication::ShowError(const std::u16string& text) {
  std::fprintf(stderr, "%s\n", ToUtf8(text).c_str());
  if (endWithoutWaiting_) return;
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
      // Every site in a renderer process of its own: a web page the documentation frames can
      // neither reach the documentation's memory nor stop or crash its renderer. The engine
      // would otherwise keep a web frame in the process of the file page framing it.
      "--site-per-process",
  };
}

}  // namespace dochost
