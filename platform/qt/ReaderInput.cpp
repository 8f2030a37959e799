#include "platform/qt/ReaderInput.h"

#include <QChildEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QWebEngineView>
#include <QWheelEvent>

#include "platform/qt/QtKeys.h"

namespace dochost {

namespace {

TMouseButton ToMouseButton(Qt::MouseButton button) {
  switch (button) {
    case Qt::BackButton:
      return TMouseButton::Back;
    case Qt::ForwardButton:
      return TMouseButton::Forward;
    default:
      return TMouseButton::Other;
  }
}

TButtonEvent ToButtonEvent(QEvent::Type type) {
  switch (type) {
    case QEvent::MouseButtonDblClick:
      return TButtonEvent::DoubleClick;
    case QEvent::MouseButtonRelease:
      return TButtonEvent::Release;
    default:
      return TButtonEvent::Press;
  }
}

}  // namespace

ReaderInput::ReaderInput(QWidget* window, QWebEngineView* view, QObject* parent)
    : QObject(parent), window_(window), view_(view) {
  // The page gets each key first; what it leaves alone comes back to the window (the view
  // hands it to its parent), as does a key pressed in the host's own bars.
  window_->installEventFilter(this);

  // Mouse buttons and the wheel reach the widget the view draws the page in, which the view
  // creates, and creates again after the page's renderer stopped.
  view_->installEventFilter(this);
  for (QObject* child : view_->children()) watch(child);
}

void ReaderInput::watch(QObject* object) {
  if (object->isWidgetType()) object->installEventFilter(this);
}

bool ReaderInput::eventFilter(QObject* watched, QEvent* event) {
  switch (event->type()) {
    case QEvent::KeyPress:
      if (watched == window_) return key(static_cast<const QKeyEvent&>(*event));
      break;
    case QEvent::ChildAdded:
      if (watched == view_) watch(static_cast<QChildEvent*>(event)->child());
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

bool ReaderInput::key(const QKeyEvent& event) {
  const THostAction action = HostKeyAction(ToKeyPress(event));
  if (action == THostAction::None) return false;
  run(action);
  return true;
}

bool ReaderInput::mouseButton(const QMouseEvent& event) {
  const TButtonUse use = HostButtonUse(ToMouseButton(event.button()), ToButtonEvent(event.type()));
  if (use.action != THostAction::None) run(use.action);
  return use.taken;
}

bool ReaderInput::wheel(const QWheelEvent& event) {
  const TWheelZoom zoom =
      HostWheelZoom({ToModifiers(event.modifiers()), event.angleDelta().y(), wheelRotation_});
  wheelRotation_ = zoom.pending;
  for (int step = 0; step < zoom.steps; ++step) run(THostAction::ZoomIn);
  for (int step = 0; step > zoom.steps; --step) run(THostAction::ZoomOut);
  return zoom.taken;
}

void ReaderInput::run(THostAction action) {
  if (act) act(action);
}

}  // namespace dochost
