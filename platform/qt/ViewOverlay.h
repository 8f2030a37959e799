#pragma once

#include <QObject>
#include <QRect>
#include <functional>

class QWidget;

namespace dochost {

// Keeps a widget laid over the browser view, outside any layout so that the page keeps its
// size, placed again whenever the view moves or is resized while the widget shows.
class ViewOverlay : public QObject {
  Q_OBJECT
 public:
  // Space left between the view's edges and the widget.
  static constexpr int kMargin = 8;

  // `overlay` floats over `view` (a sibling of it, not a child) and owns this; `place` puts it
  // in `space`, the view's geometry less the margin on every side.
  ViewOverlay(QWidget* overlay, QWidget* view, std::function<void(const QRect& space)> place);

  // Shows the widget above its siblings, placed over the view.
  void show();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void place();

  QWidget* overlay_;
  QWidget* view_;
  std::function<void(const QRect& space)> place_;
};

}  // namespace dochost
