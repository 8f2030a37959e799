#pragma once

#include <QHash>
#include <QObject>
#include <QStringList>
#include <QUrl>
#include <functional>

#include "app/LinkedFiles.h"

class QWebEngineDownloadRequest;

namespace dochost {

class TDocumentation;

class WebBrowser;

// Sends each file a page links that the engine does not show itself where the host's rule
// (app/LinkedFiles) says: the downloads the engine starts for the window's page, and the
// folders pages link. The engine never writes a download.
class LinkedFileHandler : public QObject {
  Q_OBJECT
 public:
  // How long a linked file waits for the hook's word on who followed the link.
  static constexpr int kSenderWaitMs = 3000;

  LinkedFileHandler(WebBrowser& browser, QObject* parent);

  // Whether an address is a file or folder of the documentation.
  const TDocumentation* documentation = nullptr;
  // Whether the documents from a sender up to the top are all documentation.
  std::function<bool(const QStringList& sources)> startedByDocumentation;
  // Carries the decision out (the desktop, the log) and says where the file went.
  std::function<TLinkedFileDestination(const TLinkedFile& file)> decide;
  // The documentation asked for `url` itself (a pop-up it opened there): a file it turns out to
  // be was linked by the documentation.
  void followedByDocumentation(const QUrl& url);
  // Tells the reader that the file `name` was not downloaded; `offerBrowser` with the way to
  // open `url` in their browser.
  std::function<void(const QString& name, const QUrl& url, bool offerBrowser)> tell;
  // Told where a file went once it is decided, after the reader was told.
  std::function<void(TLinkedFileDestination destination)> handled;

 private:
  // The hook saw a document follow a link to a file; `sources` are the documents from it up
  // to the top.
  void linkFollowed(const QString& url, const QStringList& sources);
  void remember(const QString& key, bool fromDocumentation);
  void downloadRequested(QWebEngineDownloadRequest* download);
  // Decides once the sender is known, or once it waited long enough.
  void decideWhenKnown(const QUrl& url, const QString& name, bool folder, bool engineShows);
  void decideNow(const QUrl& url, const QString& name, bool folder, bool engineShows);

  WebBrowser& browser_;
  // The files links lately led to, with whether the documentation followed them.
  QHash<QString, bool> senders_;
  QStringList sendersOrder_;
  // Decisions waiting for the hook's word, by address.
  QHash<QString, std::function<void()>> waiting_;
};

}  // namespace dochost
