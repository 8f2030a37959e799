#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QUrl>
#include <functional>

#include "app/HostText.h"

class QDialog;
class QWidget;

namespace dochost {

class TDocumentation;

// Shows the dialogs a page's script asks for (alert, confirm, prompt, the question before
// leaving a page) where app/ lets that page have them, titled in the reader's language.
// They never block the window: the reader can always close it, which answers them as cancelled.
class PageDialogs : public QObject {
  Q_OBJECT
 public:
  // `window` is the dialogs' parent; `view` takes no input while one is open.
  PageDialogs(QWidget* window, QWidget* view, const THostLanguage& language);

  void alert(const QUrl& origin, const QString& text);
  bool confirm(const QUrl& origin, const QString& text);
  // The question before leaving the page (the engine asks it through confirm).
  bool confirmLeaving(const QUrl& origin, const QString& text);
  bool prompt(const QUrl& origin, const QString& text, const QString& defaultValue,
              QString* result);
  // Answers every dialog still open as cancelled.
  void closeAll();
  // How many dialogs are open now.
  int openCount() const { return static_cast<int>(open_.size()); }

  // Whether the window shows a page of the documentation now.
  std::function<bool()> windowShowsDocumentation;
  // Whether an address is a page of the documentation.
  const TDocumentation* documentation = nullptr;

  // The dialogs of another window (a pop-up), in the same language, logged alike.
  PageDialogs* forWindow(QWidget* window, QWidget* view,
                         std::function<bool()> showsDocumentation) const;
  // A line for the diagnostic log: a page that was refused its dialogs, once per origin.
  std::function<void(const QString& line)> diagnostic;

 private:
  bool shows(const QUrl& origin);
  // Shows the dialog and waits, taking events, until it is answered; true when accepted.
  bool run(QDialog& dialog);

  QWidget* window_;
  QWidget* view_;
  const THostLanguage& language_;
  QList<QPointer<QDialog>> open_;
  QSet<QString> refused_;
};

}  // namespace dochost
