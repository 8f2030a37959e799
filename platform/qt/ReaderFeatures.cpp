#include "platform/qt/ReaderFeatures.h"

#include <QChildEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPrintDialog>
#include <QPrinter>
#include <QWebEnginePage>
#include <QWebEngineView>
#include <QWheelEvent>

#include "app/HostKeys.h"
#include "platform/qt/FindBar.h"
#include "platform/qt/FramePrinter.h"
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
  contextMenu_->printing = [this] { return printer_->printing(); };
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

  printer_ = new FramePrinter(view_, this);
  printer_->choosePrinter = [this](QPrinter& printer) {
    return choosePrinter && choosePrinter(printer);
  };
  printer_->isDocumentation = [this](const QUrl& url) {
    return isDocumentation && isDocumentation(url);
  };
  connect(printer_, &FramePrinter::finished, this, &ReaderFeatures::printFinished);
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
  printer_->print();
}

void ReaderFeatures::printFrame(const QUrl& frame) {
  printer_->printFrame(frame);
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
