#pragma once

#include <QLabel>

class QTimer;

namespace dochost {

// Shows the zoom factor for a moment over the middle of the page after the reader changed it.
class ZoomIndicator : public QLabel {
  Q_OBJECT
 public:
  // How long the indicator stays after the last change.
  static constexpr int kShownMs = 1500;

  // Laid over `parent`, outside any layout, so that it never moves the page.
  explicit ZoomIndicator(QWidget* parent);

  // Shows `text` centred on `area` (in the parent's coordinates) for kShownMs from now.
  void showOver(const QString& text, const QRect& area);

 private:
  QTimer* timer_;
};

}  // namespace dochost
