#include "platform/qt/ZoomControl.h"

#include <QWebEnginePage>
#include <QWebEngineView>

#include "app/Zoom.h"
#include "platform/qt/QtText.h"
#include "platform/qt/ZoomIndicator.h"

namespace dochost {

ZoomControl::ZoomControl(QWidget* window, QWebEngineView* view, QObject* parent)
    : QObject(parent), view_(view), indicator_(new ZoomIndicator(window)), zoom_(kNormalZoom) {
  // The engine keeps a zoom factor per site; the reader's factor holds for every page.
  connect(view_->page(), &QWebEnginePage::loadFinished, this, [this] { keepZoom(); });
}

void ZoomControl::zoomIn() {
  if (const auto step = ZoomInFrom(zoom_)) setZoom(*step);
}

void ZoomControl::zoomOut() {
  if (const auto step = ZoomOutFrom(zoom_)) setZoom(*step);
}

void ZoomControl::resetZoom() {
  setZoom(kNormalZoom);
}

void ZoomControl::setZoom(double factor) {
  zoom_ = factor;
  view_->page()->setZoomFactor(factor);
  indicator_->showOver(FromU16(ZoomLabel(zoom_)), view_->geometry());
}

void ZoomControl::keepZoom() {
  // A kept factor is no change of the reader's: the indicator stays hidden.
  if (!SameZoom(view_->page()->zoomFactor(), zoom_)) view_->page()->setZoomFactor(zoom_);
}

}  // namespace dochost
