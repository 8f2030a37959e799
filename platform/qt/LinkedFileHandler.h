#pragma once

#include <QObject>
#include <QString>
#include <QUrl>
#include <functional>

#include "app/LinkedFiles.h"

class QWebEngineDownloadRequest;

namespace dochost {

class TForm1;
class WebBrowser;

// Hands each download the engine starts for the control's page to the window's form, which
// decides where the file goes (app/LinkedFiles), and tells the reader what became of it. The
// engine never writes a download.
class LinkedFileHandler : public QObject {
  Q_OBJECT
 public:
  LinkedFileHandler(WebBrowser& browser, TForm1& form, QObject* parent);

  // Tells the reader that the file `name` was not downloaded; `offerBrowser` with the way to
  // open `url` in their browser.
  std::function<void(const QString& name, const QUrl& url, bool offerBrowser)> tell;
  // Told where a file went once it is decided, after the reader was told.
  std::function<void(TLinkedFileDestination destination)> handled;

 private:
  void downloadRequested(QWebEngineDownloadRequest* download);

  WebBrowser& browser_;
  TForm1& form_;
};

}  // namespace dochost
