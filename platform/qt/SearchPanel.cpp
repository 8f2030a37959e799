/*
 * Turns what the reader types into numbered requests and fills the list from the answers. Typing,
 * index progress and the end of the build can lead to search(); scrolling to the end or stepping
 * past the last row leads to showMore(). Both record their request in asked_, and answered() drops
 * an answer with another number. query_ and total_ describe what the list shows, askedQuery_ and
 * askedFirst_ what is still on its way. The other threads' news is queued to the GUI thread, so
 * this state needs no lock.
 */
#include "platform/qt/SearchPanel.h"

#include <QDir>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QScrollBar>
#include <QVBoxLayout>
#include <QWebEngineView>
#include <algorithm>

#include "app/HostText.h"
#include "platform/qt/QtKeys.h"
#include "platform/qt/QtText.h"
#include "platform/qt/Search.h"
#include "platform/qt/SearchIndexRunner.h"
#include "platform/qt/SearchQueryRunner.h"
#include "platform/qt/SearchResultDelegate.h"
#include "platform/qt/SearchResultOpener.h"
#include "platform/qt/ViewOverlay.h"
#include "search/PageSource.h"
#include "search/SearchIndex.h"

namespace dochost {

namespace {

// The panel's width where the view leaves room for it; the list draws its items this wide
// until it is shown.
constexpr int kWidth = 380;

}  // namespace

bool SearchAvailable() {
  return true;
}

// The window becomes the panel's Qt parent and so deletes it. `language` is kept by reference and
// must outlive the panel.
SearchPanel* MakeSearchPanel(QWebEngineView* view, QWidget* window, FindBar& findBar,
                             const std::u16string& folder, std::function<QUrl()> readingUrl,
                             const THostLanguage& language) {
  return new SearchPanel(view, window, findBar, folder, std::move(readingUrl), language);
}

// Search.h only forward-declares SearchPanel, so callers that include nothing more reach open()
// through here.
void OpenSearchPanel(SearchPanel& panel) {
  panel.open();
}

SearchPanel::SearchPanel(QWebEngineView* view, QWidget* parent, FindBar& findBar,
                         std::u16string folder, std::function<QUrl()> readingUrl,
                         const THostLanguage& language)
    : QFrame(parent),
      view_(view),
      // Down the view's left side, as tall as the view.
      overlay_(new ViewOverlay(this, view,
                               [this](const QRect& space) {
                                 // A view 300 pixels wide gets a panel of 300, one of 1000 a panel
                                 // of 380. Members declared after overlay_ are not yet constructed
                                 // when this callback is handed over, so it relies on none of
                                 // them.
                                 setGeometry(space.left(), space.top(),
                                             std::min(kWidth, space.width()), space.height());
                               })),
      folder_(std::move(folder)),
      readingUrl_(std::move(readingUrl)),
      language_(language),
      field_(new QLineEdit(this)),
      status_(new QLabel(this)),
      results_(new QListWidget(this)),
      runner_(new SearchIndexRunner(this)),
      opener_(new SearchResultOpener(view, findBar, this)) {
  setObjectName(QStringLiteral("searchPanel"));
  setFrameShape(QFrame::StyledPanel);
  setAutoFillBackground(true);

  field_->setPlaceholderText(FromU16(SearchText(language_, TSearchText::Placeholder)));
  field_->setAccessibleName(field_->placeholderText());
  field_->setClearButtonEnabled(true);
  // Filtering the field's keys lets Up, Down and Enter work on the list while the keyboard focus
  // stays in the field.
  field_->installEventFilter(this);
  results_->setItemDelegate(new SearchResultDelegate(kWidth, results_));
  // Excerpts take from none to several lines, so each item's height has to be asked for
  // separately.
  results_->setUniformItemSizes(false);
  results_->setWordWrap(true);
  results_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  results_->installEventFilter(this);

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(6, 6, 6, 6);
  layout->setSpacing(4);
  layout->addWidget(field_);
  layout->addWidget(status_);
  layout->addWidget(results_, 1);

  connect(field_, &QLineEdit::textChanged, this, &SearchPanel::search);
  // The next results come as the reader scrolls to the end of the list.
  connect(results_->verticalScrollBar(), &QScrollBar::valueChanged, this, [this](int value) {
    // This can fire when there is nothing to fetch; showMore() itself checks for an empty or
    // complete list and for a request under way.
    if (value >= results_->verticalScrollBar()->maximum()) showMore();
  });
  connect(results_, &QListWidget::itemActivated, this,
          [this](QListWidgetItem* item) { openResult(results_->row(item)); });
  connect(runner_, &SearchIndexRunner::progress, this, &SearchPanel::showProgress);
  connect(runner_, &SearchIndexRunner::built, this, &SearchPanel::built);
  connect(opener_, &SearchResultOpener::opened, this, &SearchPanel::resultOpened);

  hide();
}

void SearchPanel::open() {
  overlay_->show();
  field_->setFocus(Qt::ShortcutFocusReason);
  field_->selectAll();
  // A null index marks the first opening, so later ones keep the index and the results. makeSource
  // has to be set before this point to have an effect.
  if (!runner_->index()) startBuilding();
}

void SearchPanel::dismiss() {
  hide();
  view_->setFocus(Qt::OtherFocusReason);
}

QString SearchPanel::statusText() const {
  return status_->text();
}

void SearchPanel::startBuilding() {
  state_ = {};
  showStatus();
  // start() creates the index that the query runner takes on the next line, so the order matters.
  // Progress and the end of the build arrive through the event loop, hence after queries_ is set.
  runner_->start(makeSource ? makeSource() : std::make_unique<search::TFolderPageSource>(folder_));
  queries_ = new SearchQueryRunner(runner_->index(), this);
  queries_->answered = [this](std::uint64_t number, const search::TSearchResults& results) {
    answered(number, results);
  };
}

void SearchPanel::showProgress(std::size_t done, std::size_t total) {
  if (ready_) return;
  state_.PagesDone = done;
  state_.PagesTotal = total;
  showStatus();
  // The pages indexed so far answer; a list not yet full may have more now.
  if (!field_->text().trimmed().isEmpty() && results_->count() < static_cast<int>(kSearchResultsAtATime)) search();
}

void SearchPanel::built() {
  ready_ = true;
  state_.Built = true;
  // The last answer may come from a part of the pages, so it is dropped and the query asked again
  // over the finished index. A build that ended early by an exception comes through here too.
  state_.Answer.reset();
  showStatus();
  search();
  emit indexBuilt();
}

std::u16string SearchPanel::readingPage() const {
  // Without a callback the URL is empty, which is not a local file, so no page is named.
  const QUrl url = readingUrl_ ? readingUrl_() : QUrl();
  if (!url.isLocalFile()) return {};
  return ToU16(QDir(FromU16(folder_)).relativeFilePath(url.toLocalFile()));
}

void SearchPanel::search() {
  if (!queries_) return;
  const QString text = field_->text();
  if (text.trimmed().isEmpty()) {
    // Blank text withdraws the request under way. Setting asked_ to 0 also turns away an answer
    // already queued to this thread, as request numbers start at 1.
    queries_->forget();
    asked_ = 0;
    openWhenAnswered_ = false;
    results_->clear();
    query_ = text;
    total_ = 0;
    state_.Answer.reset();
    if (ready_) showStatus();
    return;
  }
  // The list keeps the results of what was typed before until these come.
  askedQuery_ = text;
  askedFirst_ = true;
  // The new number replaces the awaited one, so an earlier answer, even one with further rows for
  // the old query, is ignored when it comes.
  asked_ = queries_->ask(ToU16(text), readingPage(), 0, static_cast<int>(kSearchResultsAtATime));
}

void SearchPanel::showMore() {
  const auto shown = static_cast<std::size_t>(results_->count());
  // One request at a time: a second one sent before the rows arrive would start at the same offset
  // and add them twice. With 20 rows shown of 50 found, the next request starts at offset 20; at
  // 50 rows nothing is asked.
  if (!queries_ || asked_ != 0 || shown == 0 || shown >= total_) return;
  // Uses the query the list shows, not the field's text, so that the added rows belong with those
  // above them.
  askedQuery_ = query_;
  askedFirst_ = false;
  asked_ = queries_->ask(ToU16(query_), readingPage(), shown, static_cast<int>(kSearchResultsAtATime));
}

void SearchPanel::answered(std::uint64_t number, const search::TSearchResults& results) {
  if (number != asked_) return;
  asked_ = 0;
  const bool first = askedFirst_;
  if (first) {
    results_->clear();
    // Has to be set before show(), which picks each result's word to find from query_. total_ is
    // taken from the first answer and stays the same for the batches that follow.
    query_ = askedQuery_;
    total_ = results.total;
    state_.Answer = TSearchStatus::TAnswer{results.total, results.searchedFor};
  }
  show(results, first);
  if (first && openWhenAnswered_) {
    openWhenAnswered_ = false;
    // With no results there is no row 0, and openResult() does nothing.
    openResult(0);
    return;
  }
  // More results while the list does not fill its space, so that it can be scrolled. The list
  // lays its items out later; asked now, it says whether it can be scrolled.
  if (static_cast<std::size_t>(results_->count()) < total_ && !results.hits.empty()) {
    results_->doItemsLayout();
    // Each answer may ask for the next batch this way, until the list can be scrolled, holds all
    // results or receives an empty batch.
    if (results_->verticalScrollBar()->maximum() == 0) showMore();
  }
}

void SearchPanel::show(const search::TSearchResults& found, bool first) {
  for (const auto& hit : found.hits) {
    auto* item = new QListWidgetItem(FromU16(SearchResultTitle(hit.title, hit.page, hit.context)));
    const QString excerpt = FromU16(hit.excerpt);
    item->setData(kPageRole, FromU16(hit.page));
    item->setData(kExcerptRole, excerpt);
    // A tooltip is read as markup when it looks like markup: the file name is escaped inside
    // markup of the panel's own, so that it always shows as written.
    item->setToolTip(QStringLiteral("<p style=\"white-space:pre\">%1</p>")
                         .arg(FromU16(hit.page).toHtmlEscaped()));
    // Flattened for the delegate: matches at 4 for 3 characters and at 10 for 5 become 4, 3, 10,
    // 5.
    QVariantList highlights;
    for (const auto& [start, length] : hit.highlights) {
      highlights << static_cast<int>(start) << static_cast<int>(length);
    }
    item->setData(kHighlightsRole, highlights);
    item->setData(kFindRole, FromU16(ResultFindWord(hit.excerpt, hit.highlights, ToU16(query_))));
    results_->addItem(item);
  }
  // Later batches leave the reader's selection and the status line as they are.
  if (!first) return;
  if (total_ > 0) results_->setCurrentRow(0);
  // While the index is built, the status line shows its progress.
  if (!ready_) return;
  showStatus();
}

void SearchPanel::showStatus() {
  const std::u16string line = SearchStatusLine(language_, state_);
  if (line.empty()) {
    status_->clear();
  } else {
    status_->setText(FromU16(line));
  }
}

void SearchPanel::openResult(int row) {
  QListWidgetItem* item = results_->item(row);
  // A row outside the list gives null, as when Enter is pressed with no results.
  if (!item) return;
  const QUrl url =
      QUrl::fromLocalFile(QDir(FromU16(folder_)).filePath(item->data(kPageRole).toString()));
  const QString word = item->data(kFindRole).toString();
  dismiss();
  opener_->open(url, word);
}

bool SearchPanel::eventFilter(QObject* watched, QEvent* event) {
  if ((watched == field_ || watched == results_) && event->type() == QEvent::KeyPress) {
    const auto* key = static_cast<QKeyEvent*>(event);
    // Compares the key alone, so modifiers held with it make no difference.
    if (ToKeyPress(*key).key == kCloseKey.key) {
      dismiss();
      return true;
    }
    switch (key->key()) {
      case Qt::Key_Return:
      case Qt::Key_Enter:
        // What was typed last is still being searched: its first result opens once it comes.
        if (asked_ != 0 && askedFirst_) {
          openWhenAnswered_ = true;
          return true;
        }
        // Without a current row currentRow() is -1, which becomes the first result.
        openResult(std::max(0, results_->currentRow()));
        return true;
      case Qt::Key_Down:
      case Qt::Key_Up:
        if (watched == field_ && results_->count() > 0) {
          const int step = key->key() == Qt::Key_Down ? 1 : -1;
          // The new rows come later, so the selection stays on the last row for now: with 3 rows
          // and row 2 current, Down gives 3, clamped back to 2. From no selection, either key
          // lands on row 0.
          if (step > 0 && results_->currentRow() + 1 >= results_->count()) showMore();
          results_->setCurrentRow(
              std::clamp(results_->currentRow() + step, 0, results_->count() - 1));
          return true;
        }
        break;
      default:
        break;
    }
  }
  // Keys not handled above go on to the widget, so Up and Down in the list itself keep the list's
  // own behaviour.
  return QFrame::eventFilter(watched, event);
}

}  // namespace dochost
