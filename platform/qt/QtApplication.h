#pragma once

#include <QString>
#include <vector>

#include "app/Platform.h"
#include "language/LocaleServices.h"
#include "platform/qt/Run.h"

namespace dochost {

// The application as the form sees it: ends the run, keeps the title that captions the
// message boxes, and shows them.
class QtApplication : public TApplication {
 public:
  void Terminate() override;
  void SetTitle(const std::u16string& title) override;
  void ShowMessage(const std::u16string& text) override;
  void ShowError(const std::u16string& text) override;

  // The caption of the message boxes, as Qt is given it (see LiteralWindowTitle).
  const QString& title() const { return title_; }
  // The system asked the host to end: boxes are no longer shown, errors go to stderr only.
  void EndWithoutWaiting() { endWithoutWaiting_ = true; }

 private:
  bool endWithoutWaiting_ = false;
  // Kept apart from Qt's application display name, which Qt would append to every title.
  QString title_;
};

// The arguments the host gives Qt and the browser engine. The user's command line never
// reaches either: only the host reads it.
std::vector<const char*> EngineArguments();

}  // namespace dochost
