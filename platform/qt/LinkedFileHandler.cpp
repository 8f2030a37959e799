#include "platform/qt/DocumentationUrl.h"
#include "platform/qt/LinkedFileHandler.h"

#include <QFileInfo>
#include <QTimer>
#include <QWebEngineDownloadRequest>
#include <QWebEngineProfile>

#include "platform/qt/QtText.h"
#include "platform/qt/WebBrowser.h"
#include "platform/qt/WebPage.h"

namespace dochost {

namespace {

// The files links led to are remembered this many at a time.
constexpr int kRememberedLinks = 64;

// An address as both the hook and the engine report it.
QString Key(const QUrl& url) {
  return url.adjusted(QUrl::RemoveFragment).toString(QUrl::FullyEncoded);
}

}  // namespace

LinkedFileHandler::LinkedFileHandler(WebBrowser& browser, QObject* parent)
    : QObject(parent), browser_(browser) {
  connect(&browser_, &WebBrowser::fileLinkFollowed, this, &LinkedFileHandler::linkFollowed);
  connect(browser_.page()->profile(), &QWebEngineProfile::downloadRequested, this,
          &LinkedFileHandler::downloadRequested);
  // A folder of the documentation would be listed as a page: it goes where the rule says
  // instead. A folder outside it is shown as any file outside is, where the window lets it.
  connect(browser_.page(), &WebPage::navigationRequested, this,
          [this](const QUrl& url, bool, bool, bool* accept) {
            if (!*accept || !url.isLocalFile() || !QFileInfo(url.toLocalFile()).isDir()) return;
            if (!IsDocumentation(documentation, url)) return;
            *accept = false;
            decideWhenKnown(url, QFileInfo(url.toLocalFile()).fileName(), true, true);
          });
}

void LinkedFileHandler::linkFollowed(const QString& url, const QStringList& sources) {
  remember(Key(QUrl(url)), startedByDocumentation && startedByDocumentation(sources));
}

void LinkedFileHandler::remember(const QString& key, bool fromDocumentation) {
  senders_.insert(key, fromDocumentation);
  sendersOrder_.removeAll(key);
  sendersOrder_.append(key);
  while (sendersOrder_.size() > kRememberedLinks) senders_.remove(sendersOrder_.takeFirst());
  if (const auto waiting = waiting_.take(key)) waiting();
}

void LinkedFileHandler::followedByDocumentation(const QUrl& url) {
  remember(Key(url), true);
}

void LinkedFileHandler::downloadRequested(QWebEngineDownloadRequest* download) {
  if (download->page() != browser_.page()) return;
  // Nothing is ever written: the file goes to the desktop, or the reader is told.
  download->cancel();
  decideWhenKnown(download->url(), download->suggestedFileName(), false, false);
}

void LinkedFileHandler::decideWhenKnown(const QUrl& url, const QString& name, bool folder,
                                        bool engineShows) {
  const QString key = Key(url);
  // Only files of this computer need to know who linked them.
  if (!url.isLocalFile() || senders_.contains(key)) {
    decideNow(url, name, folder, engineShows);
    return;
  }
  auto decided = std::make_shared<bool>(false);
  auto decide = [this, url, name, folder, engineShows, decided] {
    if (*decided) return;
    *decided = true;
    decideNow(url, name, folder, engineShows);
  };
  waiting_.insert(key, decide);
  QTimer::singleShot(kSenderWaitMs, this, [this, key, decide] {
    waiting_.remove(key);
    decide();
  });
}

void LinkedFileHandler::decideNow(const QUrl& url, const QString& name, bool folder,
                                  bool engineShows) {
  const QString key = Key(url);
  const std::u16string address = ToU16(url.toString(QUrl::FullyEncoded));
  TLinkedFile file;
  file.url = address;
  file.documentation = IsDocumentation(documentation, url);
  file.folder = folder;
  file.engineShows = engineShows;
  file.fromDocumentation = senders_.value(key, false);
  const TLinkedFileDestination destination = decide ? decide(file) : TLinkedFileDestination::Refuse;
  if (tell && destination == TLinkedFileDestination::OfferBrowser) tell(name, url, true);
  if (tell && destination == TLinkedFileDestination::Tell) tell(name, url, false);
  if (handled) handled(destination);
}

}  // namespace dochost
