#include "platform/qt/ReaderFeatures.h"

#include <QChildEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPrintDialog>
#include <QPrinter>
#include <QWebEnginePage>
#include <QWebEngineScript>
#include <QWebEngineSettings>
#include <QWebEngineView>
#include <QWheelEvent>

#include "app/FramePrinting.h"
#include "app/HostKeys.h"
#include "platform/qt/FindBar.h"
#include "platform/qt/PageScripts.h"
#include "platform/qt/QtText.h"
#include "platform/qt/ReaderContextMenu.h"
#include "platform/qt/Search.h"
#include "platform/qt/WebBrowser.h"
#include "platform/qt/WebPage.h"
#include "platform/qt/ZoomControl.h"

namespace dochost {

namespace {

// One notch of a mouse wheel, in eighths of a degree.
constexpr int kWheelNotch = 120;
// Pages are rasterised for a printer at no more than this many dots per inch: a page at a
// printer's full 1200 dpi would take half a gigabyte of memory.
constexpr int kMaxPrintResolution = 300;

// When the reader last clicked or scrolled in a document (by wheel or keyboard), kept on its
// window in the host's script world, where the page's own scripts cannot see or change it.
// Keys alone do not count: Ctrl+P itself reaches the frame with the keyboard.
const QString kUseScript = QStringLiteral(R"JS((function () {
  'use strict';
  if (Object.getOwnPropertyDescriptor(window, 'dochostLastUse')) return;
  let last = 0;
  Object.defineProperty(window, 'dochostLastUse', {get: function () { return last; }});
  const mark = function () { last = Date.now(); };
  for (const type of ['pointerdown', 'wheel', 'scroll'])
    window.addEventListener(type, mark, {capture: true, passive: true});
})();)JS");

// The page's window.print() in the page's own world: it raises an event on its window, where
// the host's navigation hook hears it and passes it on with the documents up to the top. The
// engine's own print() is never reached: it would print the top document as shown.
const QString kPrintScript = QStringLiteral(R"JS((function () {
  'use strict';
  const target = window;
  const dispatch = EventTarget.prototype.dispatchEvent;
  const PrintEvent = Event;
  window.print = function print() { dispatch.call(target, new PrintEvent('dochost-print')); };
})();)JS");

// The frames below the top document whose documents can be read from it: address, visible
// area and last use of each, and the top document's area.
const QString kFramesScript = QStringLiteral(R"JS((function () {
  'use strict';
  const frames = [];
  (function walk(w) {
    for (let i = 0; i < w.frames.length; ++i) {
      const f = w.frames[i];
      try {
        frames.push([String(f.location.href), f.innerWidth * f.innerHeight,
                     f.dochostLastUse || 0]);
      } catch (e) {
        continue;
      }
      walk(f);
    }
  })(window);
  return [window.innerWidth * window.innerHeight, frames];
})())JS");

// The page a frame's document is printed from: it loads that document and the documentation
// files it frames, nothing else, and carries out nothing for it (no channel to the host, no
// new windows, no other programs).
class PrintPage : public QWebEnginePage {
 public:
  PrintPage(QWebEngineProfile* profile, QUrl document, std::function<bool(const QUrl&)> allowed,
            QObject* parent)
      : QWebEnginePage(profile, parent), document_(std::move(document)), allowed_(allowed) {
    settings()->setUnknownUrlSchemePolicy(QWebEngineSettings::DisallowUnknownUrlSchemes);
  }

 protected:
  bool acceptNavigationRequest(const QUrl& url, NavigationType, bool isMainFrame) override {
    if (isMainFrame) {
      const bool first = !started_ && url == document_;
      started_ = true;
      return first;
    }
    return allowed_ && allowed_(url);
  }
  QWebEnginePage* createWindow(WebWindowType) override { return nullptr; }

 private:
  QUrl document_;
  std::function<bool(const QUrl&)> allowed_;
  bool started_ = false;
};

// The key as the host's key rule knows it. The keypad's keys count as the main keys.
TKeyPress ToKeyPress(const QKeyEvent& event) {
  TKeyPress press;
  switch (event.key()) {
    case Qt::Key_Left:
      press.key = TKey::Left;
      break;
    case Qt::Key_Right:
      press.key = TKey::Right;
      break;
    case Qt::Key_F:
      press.key = TKey::F;
      break;
    case Qt::Key_P:
      press.key = TKey::P;
      break;
    case Qt::Key_F3:
      press.key = TKey::F3;
      break;
    case Qt::Key_F5:
      press.key = TKey::F5;
      break;
    case Qt::Key_Plus:
      press.key = TKey::Plus;
      break;
    case Qt::Key_Equal:
      press.key = TKey::Equal;
      break;
    case Qt::Key_Minus:
      press.key = TKey::Minus;
      break;
    case Qt::Key_0:
      press.key = TKey::Zero;
      break;
    default:
      break;
  }
  const Qt::KeyboardModifiers held = event.modifiers();
  if (held & Qt::ControlModifier) press.modifiers |= kCtrl;
  if (held & Qt::ShiftModifier) press.modifiers |= kShift;
  if (held & Qt::AltModifier) press.modifiers |= kAlt;
  if (held & Qt::MetaModifier) press.modifiers |= kMeta;
  // A key that reaches the window is one the page did not take: the engine passes on only
  // the keys the page left alone.
  press.pageHandled = false;
  return press;
}

}  // namespace

ReaderFeatures::ReaderFeatures(QWidget* window, QWebEngineView* view, const THostLanguage& language)
    : QObject(window),
      window_(window),
      view_(view),
      language_(language),
      zoom_(new ZoomControl(window, view, this)) {
  choosePrinter = [this](QPrinter& printer) {
    QPrintDialog dialog(&printer, window_);
    return dialog.exec() == QDialog::Accepted;
  };
  reloadPage = [this] { view_->page()->triggerAction(QWebEnginePage::Reload); };

  // The page gets each key first; what it leaves alone comes back to the window (the view
  // hands it to its parent), as does a key pressed in the host's own bars.
  window_->installEventFilter(this);

  // Mouse buttons and the wheel reach the widget the view draws the page in, which the view
  // creates, and creates again after the page's renderer stopped.
  view_->installEventFilter(this);
  for (QObject* child : view_->children()) watchInput(child);

  contextMenu_ = new ReaderContextMenu(window_, view_, language_, this);
  contextMenu_->searchOffered = [this] { return SearchAvailable() && !folder_.empty(); };
  contextMenu_->printing = [this] { return printing_; };
  connect(contextMenu_, &ReaderContextMenu::searchChosen, this, &ReaderFeatures::openSearch);
  connect(contextMenu_, &ReaderContextMenu::printChosen, this, &ReaderFeatures::print);

  // Search prefers the language of the page being read. Every navigation the window lets
  // through is reported here after the browser control has decided on it.
  if (auto* page = qobject_cast<WebPage*>(view_->page())) {
    connect(page, &WebPage::navigationRequested, this,
            [this](const QUrl& url, bool, bool, bool* accept) {
              if (*accept && url.isLocalFile()) readingUrl_ = url;
            });
  }

  RunInEveryDocument(*view_->page(), QStringLiteral("dochost-reader-use"),
                     QWebEngineScript::ApplicationWorld, true, kUseScript);
  RunInEveryDocument(*view_->page(), QStringLiteral("dochost-window-print"),
                     QWebEngineScript::MainWorld, true, kPrintScript);

  connect(view_, &QWebEngineView::printFinished, this, &ReaderFeatures::printDone);
  connect(view_, &QWebEngineView::pdfPrintingFinished, this,
          [this](const QString&, bool success) { printDone(success); });
}

ReaderFeatures::~ReaderFeatures() = default;

bool ReaderFeatures::key(const QKeyEvent& event) {
  switch (HostKeyAction(ToKeyPress(event))) {
    case THostAction::None:
      return false;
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
  return true;
}

void ReaderFeatures::watchInput(QObject* object) {
  if (object->isWidgetType()) object->installEventFilter(this);
}

bool ReaderFeatures::eventFilter(QObject* watched, QEvent* event) {
  switch (event->type()) {
    case QEvent::KeyPress:
      if (watched == window_) return key(static_cast<const QKeyEvent&>(*event));
      break;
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
  if (!startPrint()) return;
  // The engine prints the top document only, and a frame in it as the part on screen: a
  // manual shown in a frame is printed from that frame's document on its own.
  view_->page()->runJavaScript(
      kFramesScript, QWebEngineScript::ApplicationWorld,
      [this](const QVariant& frames) { printDocument(frameToPrint(frames)); });
}

void ReaderFeatures::printFrame(const QUrl& frame) {
  if (frame.isEmpty()) {
    print();
    return;
  }
  if (startPrint()) printDocument(frame);
}

bool ReaderFeatures::startPrint() {
  if (printing_) return false;
  printer_ = std::make_unique<QPrinter>(QPrinter::HighResolution);
  if (!choosePrinter || !choosePrinter(*printer_)) return false;
  printing_ = true;
  return true;
}

QUrl ReaderFeatures::frameToPrint(const QVariant& frames) const {
  if (!isDocumentation) return {};
  const QVariantList result = frames.toList();
  std::vector<TFrameOnScreen> onScreen;
  for (const QVariant& entry : result.value(1).toList()) {
    const QVariantList frame = entry.toList();
    const QUrl url(frame.value(0).toString());
    onScreen.push_back({ToU16(url.toString(QUrl::FullyEncoded)), frame.value(1).toDouble(),
                        frame.value(2).toDouble(), isDocumentation(url)});
  }
  return QUrl(FromU16(FrameToPrint(result.value(0).toDouble(), onScreen)));
}

void ReaderFeatures::printDocument(const QUrl& frame) {
  if (frame.isEmpty()) {
    printView(view_);
    return;
  }
  printView_ = std::make_unique<QWebEngineView>();
  auto* page = new PrintPage(view_->page()->profile(), frame, isDocumentation, printView_.get());
  printView_->setPage(page);
  QWebEngineView* view = printView_.get();
  connect(view, &QWebEngineView::printFinished, this, &ReaderFeatures::printDone);
  connect(view, &QWebEngineView::pdfPrintingFinished, this,
          [this](const QString&, bool success) { printDone(success); });
  connect(page, &QWebEnginePage::loadFinished, this, [this, view](bool ok) {
    if (printView_.get() != view) return;
    if (ok) {
      printView(view);
    } else {
      printDone(false);
    }
  });
  page->load(frame);
}

void ReaderFeatures::printView(QWebEngineView* view) {
  if (printer_->outputFormat() == QPrinter::PdfFormat && !printer_->outputFileName().isEmpty()) {
    // A PDF file straight from the engine keeps its text as text.
    view->printToPdf(printer_->outputFileName(), printer_->pageLayout(), printer_->pageRanges());
    return;
  }
  if (printer_->resolution() > kMaxPrintResolution) printer_->setResolution(kMaxPrintResolution);
  view->print(printer_.get());
}

void ReaderFeatures::printDone(bool success) {
  printing_ = false;
  // The frame's page goes once its job has ended; not from within its own signal.
  if (printView_) printView_.release()->deleteLater();
  emit printFinished(success);
}

QMenu* ReaderFeatures::contextMenu() const {
  return contextMenu_->menu();
}

FindBar& ReaderFeatures::findBar() {
  // Made on first use: most readers never search, and the bar's widgets cost memory.
  if (!findBar_) findBar_ = new FindBar(view_, window_, language_);
  return *findBar_;
}

void ReaderFeatures::setDocumentationFolder(const std::u16string& folder) {
  folder_ = folder;
}

SearchPanel* ReaderFeatures::searchPanel() {
  // Made on first use, like the find bar; the index behind it too.
  if (!searchPanel_ && !folder_.empty())
    searchPanel_ = MakeSearchPanel(
        view_, window_, findBar(), folder_, [this] { return readingUrl_; }, language_);
  return searchPanel_;
}

void ReaderFeatures::openSearch() {
  if (SearchPanel* panel = searchPanel()) OpenSearchPanel(*panel);
}

}  // namespace dochost
