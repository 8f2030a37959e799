#pragma once

#include <QUrl>
#include <functional>

class QVariant;
class QWebEngineView;

namespace dochost {

// Finds the documentation frame of the view's page the reader reads: every document notes when
// the reader last used it, and app/FramePrinting decides which frame counts.
class ReadingFrameTracker {
 public:
  explicit ReadingFrameTracker(QWebEngineView* view);

  // Calls `found` with the frame the reader reads, or with an empty URL for the top document;
  // `isDocumentation` tells which frames show documentation.
  void find(std::function<bool(const QUrl&)> isDocumentation,
            std::function<void(const QUrl&)> found);

 private:
  QWebEngineView* view_;
};

}  // namespace dochost
