/*
 * Runs the caller's placement callback when the overlay is shown and, through an event filter on
 * the view, whenever the view moves or resizes under a visible overlay.
 */
#include "platform/qt/ViewOverlay.h"

#include <QEvent>
#include <QWidget>

namespace dochost {

ViewOverlay::ViewOverlay(QWidget* overlay, QWidget* view,
                         std::function<void(const QRect& space)> place)
    : QObject(overlay), overlay_(overlay), view_(view), place_(std::move(place)) {
  view_->installEventFilter(this);
}

void ViewOverlay::show() {
  overlay_->show();
  overlay_->raise();
  place();
}

void ViewOverlay::place() {
  place_(view_->geometry().adjusted(kMargin, kMargin, -kMargin, -kMargin));
}

bool ViewOverlay::eventFilter(QObject* watched, QEvent* event) {
  // A hidden overlay is skipped, because show() places it afresh.
  if (watched == view_ && (event->type() == QEvent::Resize || event->type() == QEvent::Move) &&
      overlay_->isVisible())
    place();
  return QObject::eventFilter(watched, event);
}

}  // namespace dochost
