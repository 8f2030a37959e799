#include "platform/qt/ZoomIndicator.h"

#include <QTimer>

namespace dochost {

ZoomIndicator::ZoomIndicator(QWidget* parent) : QLabel(parent), timer_(new QTimer(this)) {
  // Never in the way of the mouse: the reader goes on reading under it.
  setObjectName(QStringLiteral("zoomIndicator"));
  setAttribute(Qt::WA_TransparentForMouseEvents);
  setAlignment(Qt::AlignCenter);
  setStyleSheet(
      QStringLiteral("QLabel{background:rgba(40,40,40,210);color:white;border-radius:8px;"
                     "padding:10px 18px;font-size:15pt}"));
  hide();
  timer_->setSingleShot(true);
  timer_->setInterval(kShownMs);
  connect(timer_, &QTimer::timeout, this, &QWidget::hide);
}

void ZoomIndicator::showOver(const QString& text, const QRect& area) {
  setText(text);
  adjustSize();
  move(area.center() - rect().center());
  show();
  raise();
  timer_->start();
}

}  // namespace dochost
