#include "platform/qt/LinkedFileHandler.h"

#include <QPointer>
#include <QWebEngineDownloadRequest>
#include <QWebEngineProfile>

#include "app/Main.h"
#include "platform/qt/QtText.h"
#include "platform/qt/WebBrowser.h"
#include "platform/qt/WebPage.h"

namespace dochost {

LinkedFileHandler::LinkedFileHandler(WebBrowser& browser, TForm1& form, QObject* parent)
    : QObject(parent), browser_(browser), form_(form) {
  connect(browser_.page()->profile(), &QWebEngineProfile::downloadRequested, this,
          &LinkedFileHandler::downloadRequested);
}

void LinkedFileHandler::downloadRequested(QWebEngineDownloadRequest* download) {
  if (download->page() != browser_.page()) return;
  // Nothing is ever written: the file goes to the desktop, or the reader is told.
  download->cancel();
  const QUrl url = download->url();
  const QString name = download->suggestedFileName();
  // The decision may wait for the page-side code's word on who linked the file; the window may
  // be gone by then.
  QPointer<LinkedFileHandler> self(this);
  form_.LinkedFileArrived(AddressOf(url), false, false,
                          [self, url, name](TLinkedFileDestination destination) {
                            if (!self) return;
                            if (self->tell && destination == TLinkedFileDestination::OfferBrowser)
                              self->tell(name, url, true);
                            if (self->tell && destination == TLinkedFileDestination::Tell)
                              self->tell(name, url, false);
                            if (self->handled) self->handled(destination);
                          });
}

}  // namespace dochost
