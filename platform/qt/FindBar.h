#pragma once

#include <QFrame>
#include <QWebEnginePage>

#include "app/HostText.h"

class QLabel;
class QLineEdit;
class QWebEngineFindTextResult;
class QWebEngineView;

namespace dochost {

class ViewOverlay;

// Find in page: a small bar laid over the top right corner of the browser view, outside any
// layout, so that opening it never changes the size of the page. Typing searches as the reader
// types; Enter and Shift+Enter step through the matches, Esc closes the bar and gives the
// keyboard back to the page.
class FindBar : public QFrame {
  Q_OBJECT
 public:
  // `parent` is the view's parent: the bar floats over the view, not inside it. The bar
  // speaks `language`.
  FindBar(QWebEngineView* view, QWidget* parent, const THostLanguage& language);

  // Shows the bar with the keyboard in its field, the previous text selected and searched
  // again.
  void open();
  // Shows the bar searching `text` from the start of the page, once.
  void openWith(const QString& text);
  // Hides the bar, removes the highlighting and returns the keyboard to the page.
  void dismiss();
  void findNext();
  void findPrevious();

  QLineEdit* field() const { return field_; }
  QLabel* countLabel() const { return count_; }
  // "3 of 12", "No matches" (in the bar's language), or empty while nothing is searched.
  QString matchText() const;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  // Shows the bar with the keyboard in its field and its text selected; searches nothing.
  void reveal();
  void find(QWebEnginePage::FindFlags flags);
  void showResult(const QWebEngineFindTextResult& result);

  QWebEngineView* view_;
  ViewOverlay* overlay_;
  const THostLanguage& language_;
  QLineEdit* field_;
  QLabel* count_;
};

}  // namespace dochost
