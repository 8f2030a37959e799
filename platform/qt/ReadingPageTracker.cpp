#include "platform/qt/ReadingPageTracker.h"

#include "app/ReadingPage.h"
#include "platform/qt/QtText.h"
#include "platform/qt/WebPage.h"

namespace dochost {

ReadingPageTracker::ReadingPageTracker(QWebEnginePage* page, QObject* parent) : QObject(parent) {
  // Every navigation the window lets through is reported here after the browser control has
  // decided on it.
  if (auto* webPage = qobject_cast<WebPage*>(page)) {
    connect(webPage, &WebPage::navigationDecided, this,
            [this](const QUrl& url, bool, bool accepted) {
              if (BecomesReadingPage(AddressOf(url), accepted)) readingUrl_ = url;
            });
  }
}

}  // namespace dochost
