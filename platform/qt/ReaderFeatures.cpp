#include "platform/qt/ReaderFeatures.h"

#include <QChildEvent>
#include <QClipboard>
#include <QGuiApplication>
#include <QMenu>
#include <QMouseEvent>
#include <QPrintDialog>
#include <QPrinter>
#include <QShortcut>
#include <QWebEngineContextMenuRequest>
#include <QWebEngineHistory>
#include <QWebEnginePage>
#include <QWebEngineView>
#include <QWheelEvent>
#include <cmath>

#include "platform/qt/FindBar.h"
#include "platform/qt/Search.h"
#include "platform/qt/WebBrowser.h"

namespace dochost {

namespace {

// Zoom factors closer than this are the same step.
constexpr double kZoomTolerance = 0.001;
// One notch of a mouse wheel, in eighths of a degree.
constexpr int kWheelNotch = 120;
// Pages are rasterised for a printer at no more than this many dots per inch: a page at a
// printer's full 1200 dpi would take half a gigabyte of memory.
constexpr int kMaxPrintResolution = 300;

}  // namespace

ReaderFeatures::ReaderFeatures(QWidget* window, QWebEngineView* view)
    : QObject(window), window_(window), view_(view) {
  choosePrinter = [this](QPrinter& printer) {
    QPrintDialog dialog(&printer, window_);
    return dialog.exec() == QDialog::Accepted;
  };

  addShortcuts({QKeySequence(Qt::ALT | Qt::Key_Left)}, [this] { goBack(); });
  addShortcuts({QKeySequence(Qt::ALT | Qt::Key_Right)}, [this] { goForward(); });
  addShortcuts({QKeySequence(Qt::CTRL | Qt::Key_F)}, [this] { findBar().open(); });
  addShortcuts({QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_F)}, [this] { openSearch(); });
  addShortcuts({QKeySequence(Qt::Key_F3)}, [this] { findBar().findNext(); });
  addShortcuts({QKeySequence(Qt::SHIFT | Qt::Key_F3)}, [this] { findBar().findPrevious(); });
  // Ctrl+= is Ctrl+plus without Shift on keyboards where plus is a shifted key.
  addShortcuts({QKeySequence(Qt::CTRL | Qt::Key_Plus), QKeySequence(Qt::CTRL | Qt::Key_Equal)},
               [this] { zoomIn(); });
  addShortcuts({QKeySequence(Qt::CTRL | Qt::Key_Minus)}, [this] { zoomOut(); });
  addShortcuts({QKeySequence(Qt::CTRL | Qt::Key_0)}, [this] { resetZoom(); });
  addShortcuts({QKeySequence(Qt::CTRL | Qt::Key_P)}, [this] { print(); });
  addShortcuts({QKeySequence(Qt::Key_F5)}, [this] { reload(); });

  // Mouse buttons and the wheel reach the widget the view draws the page in, which the view
  // creates, and creates again after the page's renderer stopped.
  view_->installEventFilter(this);
  for (QObject* child : view_->children()) watchInput(child);

  view_->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(view_, &QWidget::customContextMenuRequested, this, &ReaderFeatures::showContextMenu);

  // Search prefers the language of the page being read. Every navigation the window lets
  // through is reported here after the browser control has decided on it.
  if (auto* page = qobject_cast<WebPage*>(view_->page())) {
    connect(page, &WebPage::navigationRequested, this,
            [this](const QUrl& url, bool, bool, bool* accept) {
              if (*accept && url.isLocalFile()) readingUrl_ = url;
            });
  }

  // The engine keeps a zoom factor per site; the reader's factor holds for every page.
  connect(view_->page(), &QWebEnginePage::loadFinished, this, [this] { keepZoom(); });

  connect(view_, &QWebEngineView::printFinished, this, &ReaderFeatures::printDone);
  connect(view_, &QWebEngineView::pdfPrintingFinished, this,
          [this](const QString&, bool success) { printDone(success); });
}

ReaderFeatures::~ReaderFeatures() = default;

void ReaderFeatures::addShortcuts(std::initializer_list<QKeySequence> keys,
                                  std::function<void()> action) {
  for (const QKeySequence& key : keys) {
    auto* shortcut = new QShortcut(key, window_);
    shortcut->setContext(Qt::WindowShortcut);
    connect(shortcut, &QShortcut::activated, this, action);
  }
}

void ReaderFeatures::watchInput(QObject* object) {
  if (object->isWidgetType()) object->installEventFilter(this);
}

bool ReaderFeatures::eventFilter(QObject* watched, QEvent* event) {
  switch (event->type()) {
    case QEvent::ChildAdded:
      if (watched == view_) watchInput(static_cast<QChildEvent*>(event)->child());
      break;
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseButtonRelease:
      return mouseButton(static_cast<const QMouseEvent&>(*event));
    case QEvent::Wheel:
      return wheel(static_cast<const QWheelEvent&>(*event));
    default:
      break;
  }
  return QObject::eventFilter(watched, event);
}

bool ReaderFeatures::mouseButton(const QMouseEvent& event) {
  const Qt::MouseButton button = event.button();
  if (button != Qt::BackButton && button != Qt::ForwardButton) return false;
  // Each press is one step, also the second press of a quick double press, which arrives as
  // a double click. The page sees none of these events, so the engine cannot add a step.
  if (event.type() != QEvent::MouseButtonRelease) {
    if (button == Qt::BackButton) {
      goBack();
    } else {
      goForward();
    }
  }
  return true;
}

bool ReaderFeatures::wheel(const QWheelEvent& event) {
  if (!(event.modifiers() & Qt::ControlModifier)) return false;
  // Fine-grained wheels and touchpads send parts of a notch; a step is made per whole notch.
  wheelRotation_ += event.angleDelta().y();
  for (; wheelRotation_ >= kWheelNotch; wheelRotation_ -= kWheelNotch) zoomIn();
  for (; wheelRotation_ <= -kWheelNotch; wheelRotation_ += kWheelNotch) zoomOut();
  return true;
}

void ReaderFeatures::goBack() {
  view_->page()->triggerAction(QWebEnginePage::Back);
}

void ReaderFeatures::goForward() {
  view_->page()->triggerAction(QWebEnginePage::Forward);
}

void ReaderFeatures::reload() {
  view_->page()->triggerAction(QWebEnginePage::Reload);
}

void ReaderFeatures::zoomIn() {
  for (const double step : kZoomSteps) {
    if (step > zoom_ + kZoomTolerance) {
      setZoom(step);
      return;
    }
  }
}

void ReaderFeatures::zoomOut() {
  for (auto step = kZoomSteps.rbegin(); step != kZoomSteps.rend(); ++step) {
    if (*step < zoom_ - kZoomTolerance) {
      setZoom(*step);
      return;
    }
  }
}

void ReaderFeatures::resetZoom() {
  setZoom(1.0);
}

void ReaderFeatures::setZoom(double factor) {
  zoom_ = factor;
  view_->page()->setZoomFactor(factor);
}

void ReaderFeatures::keepZoom() {
  if (std::abs(view_->page()->zoomFactor() - zoom_) > kZoomTolerance)
    view_->page()->setZoomFactor(zoom_);
}

void ReaderFeatures::print() {
  if (printing_) return;
  printer_ = std::make_unique<QPrinter>(QPrinter::HighResolution);
  if (!choosePrinter || !choosePrinter(*printer_)) return;
  printing_ = true;
  if (printer_->outputFormat() == QPrinter::PdfFormat && !printer_->outputFileName().isEmpty()) {
    // A PDF file straight from the engine keeps its text as text.
    view_->printToPdf(printer_->outputFileName(), printer_->pageLayout(), printer_->pageRanges());
    return;
  }
  if (printer_->resolution() > kMaxPrintResolution) printer_->setResolution(kMaxPrintResolution);
  view_->print(printer_.get());
}

void ReaderFeatures::printDone(bool success) {
  printing_ = false;
  emit printFinished(success);
}

void ReaderFeatures::showContextMenu(const QPoint& position) {
  const QWebEngineContextMenuRequest* request = view_->lastContextMenuRequest();
  if (!request) return;
  delete contextMenu_;
  // Parented to the window rather than the view: the view's children get the mouse filter.
  auto* menu = new QMenu(window_);
  menu->setAttribute(Qt::WA_DeleteOnClose);
  QWebEnginePage* page = view_->page();
  const auto edit = [menu, page](const QString& text, QWebEnginePage::WebAction action,
                                 bool enabled) {
    menu->addAction(text, page, [page, action] { page->triggerAction(action); })
        ->setEnabled(enabled);
  };

  if (const QUrl link = request->linkUrl(); !link.isEmpty()) {
    menu->addAction(QStringLiteral("Copy link address"), this, [link] {
      QGuiApplication::clipboard()->setText(link.toString(QUrl::FullyEncoded));
    });
    menu->addSeparator();
  }
  const auto flags = request->editFlags();
  const bool editable = request->isContentEditable();
  if (editable)
    edit(QStringLiteral("Cut"), QWebEnginePage::Cut,
         flags.testFlag(QWebEngineContextMenuRequest::CanCut));
  edit(QStringLiteral("Copy"), QWebEnginePage::Copy,
       flags.testFlag(QWebEngineContextMenuRequest::CanCopy));
  if (editable)
    edit(QStringLiteral("Paste"), QWebEnginePage::Paste,
         flags.testFlag(QWebEngineContextMenuRequest::CanPaste));
  edit(QStringLiteral("Select all"), QWebEnginePage::SelectAll,
       flags.testFlag(QWebEngineContextMenuRequest::CanSelectAll));
  menu->addSeparator();
  if (SearchAvailable() && !folder_.empty()) {
    menu->addAction(QStringLiteral("Search the documentation\u2026"), this,
                    &ReaderFeatures::openSearch);
    menu->addSeparator();
  }
  menu->addAction(QStringLiteral("Back"), this, &ReaderFeatures::goBack)
      ->setEnabled(page->history()->canGoBack());
  menu->addAction(QStringLiteral("Forward"), this, &ReaderFeatures::goForward)
      ->setEnabled(page->history()->canGoForward());
  menu->addSeparator();
  menu->addAction(QStringLiteral("Print\u2026"), this, &ReaderFeatures::print)
      ->setEnabled(!printing_);

  contextMenu_ = menu;
  menu->popup(view_->mapToGlobal(position));
}

FindBar& ReaderFeatures::findBar() {
  // Made on first use: most readers never search, and the bar's widgets cost memory.
  if (!findBar_) findBar_ = new FindBar(view_, window_);
  return *findBar_;
}

void ReaderFeatures::setDocumentationFolder(const std::u16string& folder) {
  folder_ = folder;
}

SearchPanel* ReaderFeatures::searchPanel() {
  // Made on first use, like the find bar; the index behind it too.
  if (!searchPanel_ && !folder_.empty())
    searchPanel_ =
        MakeSearchPanel(view_, window_, findBar(), folder_, [this] { return readingUrl_; });
  return searchPanel_;
}

void ReaderFeatures::openSearch() {
  if (SearchPanel* panel = searchPanel()) OpenSearchPanel(*panel);
}

}  // namespace dochost
