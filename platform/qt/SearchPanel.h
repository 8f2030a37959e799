#pragma once

// The panel, laid over the left side of the browser view, in which the reader searches every
// page of the documentation and picks a result to read.

#include <QFrame>
#include <QUrl>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "app/SearchPanelText.h"

class QLabel;
class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QWebEngineView;

namespace dochost {

class FindBar;
class SearchIndexRunner;
class SearchQueryRunner;
class SearchResultOpener;
class ViewOverlay;
namespace search {
class TPageSource;
struct TSearchResults;
}  // namespace search

// Laid outside any layout, so that the page keeps its size. The index is built in memory the
// first time the panel opens, with the progress shown (the pages indexed so far answer
// meanwhile); results follow the reader's typing, the pages in the reader's language first,
// found on a thread of their own so that the window never waits for the index (Enter pressed
// before the results of what was typed came opens the first of them once they come).
// Up, Down and Enter pick a result, which opens where the reader reads (the documentation
// frame of a framed start page, else the window) with its word found on the page; Esc closes
// the panel and gives the keyboard back to the page.
class SearchPanel : public QFrame {
  Q_OBJECT
 public:
  // Item data: the page's path in the folder, the word to find on it once opened, the excerpt
  // shown, and the matched words in the excerpt as start and length pairs.
  static constexpr int kPageRole = Qt::UserRole + 1;
  static constexpr int kFindRole = Qt::UserRole + 2;
  static constexpr int kExcerptRole = Qt::UserRole + 3;
  static constexpr int kHighlightsRole = Qt::UserRole + 4;

  // The panel speaks `language`.
  SearchPanel(QWebEngineView* view, QWidget* parent, FindBar& findBar, std::u16string folder,
              std::function<QUrl()> readingUrl, const THostLanguage& language);

  // Where the index reads the pages from: the documentation folder unless replaced.
  std::function<std::unique_ptr<search::TPageSource>()> makeSource;

  void open();
  void dismiss();
  // Opens the result in the list's row.
  void openResult(int row);

  QLineEdit* field() const { return field_; }
  QListWidget* results() const { return results_; }
  QString statusText() const;
  // How many pages the query found in all; the list holds the first of them.
  std::size_t resultTotal() const { return total_; }
  bool indexReady() const { return ready_; }
  // Whether results asked for have not come yet.
  bool waitingForResults() const { return asked_ != 0; }

 signals:
  void indexBuilt();
  // A result's page was asked for: in the frame, or in the window when `inFrame` is false.
  void resultOpened(const QUrl& url, bool inFrame);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void startBuilding();
  void showProgress(std::size_t done, std::size_t total);
  void built();
  // Asks for the results of what the field holds.
  void search();
  // Asks for the next results of the list's query, when there are more.
  void showMore();
  void answered(std::uint64_t number, const search::TSearchResults& results);
  // Shows a query's first results, or adds the next.
  void show(const search::TSearchResults& results, bool first);
  // The page the reader is on, relative to the documentation folder; empty for another.
  std::u16string readingPage() const;
  // Writes the status line for `state_`.
  void showStatus();

  QWebEngineView* view_;
  ViewOverlay* overlay_;
  std::u16string folder_;
  std::function<QUrl()> readingUrl_;
  const THostLanguage& language_;
  QLineEdit* field_;
  QLabel* status_;
  QListWidget* results_;
  // Never waits for the index: a build still running as the panel goes is told to stop.
  SearchIndexRunner* runner_;
  // Made once the index is.
  SearchQueryRunner* queries_ = nullptr;
  SearchResultOpener* opener_;
  bool ready_ = false;
  // The query the list shows the results of, and how many it found.
  QString query_;
  std::size_t total_ = 0;
  // The request whose answer is awaited (0 for none), the query it asks for, whether it asks
  // for a query's first results, and whether Enter waits for them.
  std::uint64_t asked_ = 0;
  QString askedQuery_;
  bool askedFirst_ = false;
  bool openWhenAnswered_ = false;
  // What the status line stands for.
  TSearchStatus state_;
};

}  // namespace dochost
