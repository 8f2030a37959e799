/*
 * Turns a page script's blocking dialog calls into non-modal Qt dialogs. A request first passes
 * the origin check in shows(), then run() disables the view and spins a local event loop until the
 * dialog finishes. Since that loop takes events, further dialogs can open inside it, and open_
 * tracks them so that the view stays disabled until the last one ends.
 */
#include "platform/qt/PageDialogs.h"

#include <QEventLoop>
#include <QInputDialog>
#include <QLabel>
#include <QMessageBox>
#include <QWidget>

#include "app/LogLines.h"
#include "app/PageDialogs.h"
#include "platform/qt/QtText.h"

namespace dochost {

PageDialogs::PageDialogs(QWidget* window, QWidget* view, const THostLanguage& language)
    : QObject(window), window_(window), view_(view), language_(language) {}

PageDialogs* PageDialogs::forWindow(QWidget* window, QWidget* view,
                                    std::function<bool()> showsDocumentation) const {
  // The window owns the result. It starts with an empty refused_ set, and takes the callbacks as
  // they stand now, so set them before this call.
  auto* dialogs = new PageDialogs(window, view, language_);
  dialogs->windowShowsDocumentation = std::move(showsDocumentation);
  dialogs->documentation = documentation;
  dialogs->diagnostic = diagnostic;
  return dialogs;
}

bool PageDialogs::shows(const QUrl& origin) {
  const QString name = origin.toString(QUrl::FullyEncoded);
  if (ShowsPageDialog(ToU16(name), windowShowsDocumentation && windowShowsDocumentation()))
    return true;
  // Scripts may ask in a loop; remembering the origin keeps the log to one line for it.
  if (!refused_.contains(name)) {
    refused_.insert(name);
    if (diagnostic) diagnostic(FromU16(DialogsRefusedLine(ToU16(name))));
  }
  return false;
}

bool PageDialogs::run(QDialog& dialog) {
  // Not modal: a modal dialog would keep the window's own close button from closing it.
  // The page waits for the answer; the reader cannot act in it meanwhile.
  dialog.setWindowModality(Qt::NonModal);
  dialog.setWindowTitle(FromU16(language_[THostText::DocumentationMessage]));
  open_.append(&dialog);
  view_->setEnabled(false);
  QEventLoop loop;
  connect(&dialog, &QDialog::finished, &loop, &QEventLoop::quit);
  dialog.show();
  dialog.raise();
  dialog.activateWindow();
  // A dialog already finished here has sent its quit before the loop ran, where it has no effect;
  // entering the loop then would wait forever.
  if (dialog.isVisible()) loop.exec();
  open_.removeAll(&dialog);
  open_.removeAll(nullptr);
  // With two dialogs open, ending the inner one leaves one entry, so the view stays disabled.
  if (open_.isEmpty()) view_->setEnabled(true);
  return dialog.result() == QDialog::Accepted;
}

void PageDialogs::alert(const QUrl& origin, const QString& text) {
  if (!shows(origin)) return;
  QMessageBox box(QMessageBox::Information, QString(), text, QMessageBox::Ok, window_);
  box.setTextFormat(Qt::PlainText);
  run(box);
}

bool PageDialogs::confirmLeaving(const QUrl& origin, const QString& text) {
  // Checked before confirm() checks again, so that a refusal gets the answer for leaving, not the
  // one for an ordinary question.
  if (!shows(origin)) return RefusedQuestionAnswer(TPageQuestion::Leave);
  return confirm(origin, text);
}

bool PageDialogs::confirm(const QUrl& origin, const QString& text) {
  if (!shows(origin)) return RefusedQuestionAnswer(TPageQuestion::Confirm);
  QMessageBox box(QMessageBox::Question, QString(), text, QMessageBox::Ok | QMessageBox::Cancel,
                  window_);
  box.setTextFormat(Qt::PlainText);
  box.setDefaultButton(QMessageBox::Ok);
  // A message box's result is the button pressed, not Accepted.
  run(box);
  // A box closed by closeAll() has no OK click, so this gives false.
  return box.clickedButton() == box.button(QMessageBox::Ok);
}

bool PageDialogs::prompt(const QUrl& origin, const QString& text, const QString& defaultValue,
                         QString* result) {
  if (!shows(origin)) return false;
  QInputDialog dialog(window_);
  dialog.setLabelText(text);
  // The page's words as written, never read as markup.
  for (QLabel* label : dialog.findChildren<QLabel*>()) label->setTextFormat(Qt::PlainText);
  dialog.setTextValue(defaultValue);
  // On cancel, `result` is left untouched.
  if (!run(dialog)) return false;
  if (result) *result = dialog.textValue();
  return true;
}

void PageDialogs::closeAll() {
  // Works on a copy because rejecting can run code that changes open_. The entries themselves are
  // removed by run() as its loops return.
  const auto open = open_;
  for (const QPointer<QDialog>& dialog : open)
    if (dialog) dialog->reject();
}

}  // namespace dochost
