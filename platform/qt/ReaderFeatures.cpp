/*
 * Joins the reader's input to the objects that carry it out. Keys and mouse actions arrive through
 * ReaderInput and act(), context menu choices through signals, and both end in the same methods,
 * so that a key and a menu entry behave alike. Those methods pass the work to the zoom control,
 * the printer, the find bar, the search panel or the page. The find bar and the search panel are
 * made when first needed, and search stays closed until setDocumentation() has supplied a folder.
 */
#include "app/Documentation.h"
#include "platform/qt/ReaderFeatures.h"

#include <QPrintDialog>
#include <QPrinter>
#include <QWebEnginePage>
#include <QWebEngineView>

#include "platform/qt/FindBar.h"
#include "platform/qt/FramePrinter.h"
#include "platform/qt/QtText.h"
#include "platform/qt/ReaderContextMenu.h"
#include "platform/qt/ReaderInput.h"
#include "platform/qt/ReadingPageTracker.h"
#include "platform/qt/Search.h"
#include "platform/qt/WebBrowser.h"
#include "platform/qt/ZoomControl.h"

namespace dochost {

ReaderFeatures::ReaderFeatures(QWidget* window, QWebEngineView* view, const THostLanguage& language)
    : QObject(window),
      window_(window),
      view_(view),
      language_(language),
      zoom_(new ZoomControl(window, view, this)) {
  // The dialog sets up the printer it is given, and exec() blocks until the reader accepts or
  // cancels.
  choosePrinter = [this](QPrinter& printer) {
    QPrintDialog dialog(&printer, window_);
    return dialog.exec() == QDialog::Accepted;
  };
  reloadPage = [this] { view_->page()->triggerAction(QWebEnginePage::Reload); };

  auto* input = new ReaderInput(window_, view_, this);
  input->act = [this](THostAction action) { act(action); };

  contextMenu_ = new ReaderContextMenu(window_, view_, language_, this);
  contextMenu_->searchOffered = [this] { return SearchAvailable() && !folder_.empty(); };
  // printer_ is made further down; the callback reads the member only when a menu is opened, after
  // the constructor has finished.
  contextMenu_->printing = [this] { return printer_->printing(); };
  connect(contextMenu_, &ReaderContextMenu::searchChosen, this, &ReaderFeatures::openSearch);
  connect(contextMenu_, &ReaderContextMenu::printChosen, this, &ReaderFeatures::print);
  connect(contextMenu_, &ReaderContextMenu::historyChosen, this,
          [this](int step) { step < 0 ? goBack() : goForward(); });

  // Search prefers the language of the page being read.
  readingPage_ = new ReadingPageTracker(view_->page(), this);

  printer_ = new FramePrinter(view_, this);
  // choosePrinter is looked up at each print job instead of being copied, so a replacement set
  // later takes effect; an empty one counts as cancelled.
  printer_->choosePrinter = [this](QPrinter& printer) {
    return choosePrinter && choosePrinter(printer);
  };
  connect(printer_, &FramePrinter::finished, this, &ReaderFeatures::printFinished);
}

ReaderFeatures::~ReaderFeatures() = default;

void ReaderFeatures::act(THostAction action) {
  switch (action) {
    case THostAction::None:
      break;
    case THostAction::Back:
      goBack();
      break;
    case THostAction::Forward:
      goForward();
      break;
    case THostAction::FindInPage:
      findBar().open();
      break;
    case THostAction::SearchDocumentation:
      openSearch();
      break;
    case THostAction::FindNext:
      findBar().findNext();
      break;
    case THostAction::FindPrevious:
      findBar().findPrevious();
      break;
    case THostAction::ZoomIn:
      zoomIn();
      break;
    case THostAction::ZoomOut:
      zoomOut();
      break;
    case THostAction::ResetZoom:
      resetZoom();
      break;
    case THostAction::Print:
      print();
      break;
    case THostAction::Reload:
      reload();
      break;
  }
}

void ReaderFeatures::goBack() {
  // A replaced stepHistory takes over completely; the page's own history is used only while none
  // is set.
  if (stepHistory) {
    stepHistory(-1);
  } else {
    view_->page()->triggerAction(QWebEnginePage::Back);
  }
}

void ReaderFeatures::goForward() {
  if (stepHistory) {
    stepHistory(1);
  } else {
    view_->page()->triggerAction(QWebEnginePage::Forward);
  }
}

void ReaderFeatures::reload() {
  if (reloadPage) reloadPage();
}

void ReaderFeatures::zoomIn() {
  zoom_->zoomIn();
}

void ReaderFeatures::zoomOut() {
  zoom_->zoomOut();
}

void ReaderFeatures::resetZoom() {
  zoom_->resetZoom();
}

double ReaderFeatures::zoomFactor() const {
  return zoom_->zoomFactor();
}

QLabel* ReaderFeatures::zoomIndicator() const {
  return zoom_->indicator();
}

void ReaderFeatures::print() {
  printer_->print();
}

void ReaderFeatures::printFrame(const QUrl& frame) {
  printer_->printFrame(frame);
}

QUrl ReaderFeatures::readingUrl() const {
  return readingPage_->readingUrl();
}

QMenu* ReaderFeatures::contextMenu() const {
  return contextMenu_->menu();
}

FindBar& ReaderFeatures::findBar() {
  // Made on first use: most readers never search, and the bar's widgets cost memory.
  if (!findBar_) findBar_ = new FindBar(view_, window_, language_);
  return *findBar_;
}

void ReaderFeatures::setDocumentation(const TDocumentation& documentation) {
  // The printer keeps a pointer, so the documentation must outlive its use there; folder_ is a
  // string of its own.
  printer_->documentation = &documentation;
  folder_ = documentation.Folder();
}

SearchPanel* ReaderFeatures::searchPanel() {
  // Made on first use, like the find bar; the index behind it too.
  if (!searchPanel_ && !folder_.empty())
    searchPanel_ = MakeSearchPanel(
        view_, window_, findBar(), folder_, [this] { return readingUrl(); }, language_);
  return searchPanel_;
}

void ReaderFeatures::openSearch() {
  // Without a panel the request is dropped silently, which covers the search key pressed before
  // the documentation is known.
  if (SearchPanel* panel = searchPanel()) OpenSearchPanel(*panel);
}

}  // namespace dochost
