#pragma once

#include <QObject>
#include <QUrl>

class QWebEnginePage;

namespace dochost {

// Remembers the page the reader is on, as app/ReadingPage decides from each navigation the
// window let through, in the window or one of its frames.
class ReadingPageTracker : public QObject {
  Q_OBJECT
 public:
  // Follows the navigations of `page`, the window's; nothing when it is not the host's page.
  ReadingPageTracker(QWebEnginePage* page, QObject* parent);

  // The last documentation page shown; empty before the first.
  QUrl readingUrl() const { return readingUrl_; }

 private:
  QUrl readingUrl_;
};

}  // namespace dochost
