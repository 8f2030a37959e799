#pragma once

#include <QObject>

class QWebEngineView;

namespace dochost {

class ZoomIndicator;

// Holds the reader's zoom factor on every page the view shows, for the whole run, and steps it
// as app/Zoom says.
class ZoomControl : public QObject {
  Q_OBJECT
 public:
  // The indicator is laid over `window`, centred on `view`.
  ZoomControl(QWidget* window, QWebEngineView* view, QObject* parent);

  void zoomIn();
  void zoomOut();
  void resetZoom();
  double zoomFactor() const { return zoom_; }
  ZoomIndicator* indicator() const { return indicator_; }

 private:
  void setZoom(double factor);
  void keepZoom();

  QWebEngineView* view_;
  ZoomIndicator* indicator_;
  double zoom_;
};

}  // namespace dochost
