#pragma once

#include <QUrl>
#include <functional>

class QVariant;
class QWebEngineView;

namespace dochost {

class TDocumentation;

// Finds the documentation frame of the view's page the reader reads: every document notes when
// the reader last used it, and app/FramePrinting decides which frame counts.
class ReadingFrameTracker {
 public:
  explicit ReadingFrameTracker(QWebEngineView* view);

  // Calls `found` with the frame the reader reads, or with an empty URL for the top document;
  // `documentation` tells which frames show documentation.
  void find(const TDocumentation* documentation,
            std::function<void(const QUrl&)> found);

 private:
  QWebEngineView* view_;
};

}  // namespace dochost
