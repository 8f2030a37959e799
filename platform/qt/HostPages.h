#pragma once

#include <QHash>
#include <QObject>
#include <QString>
#include <QUrl>
#include <functional>

#include "app/HostPages.h"
#include "app/HostText.h"

class QWebEngineLoadingInfo;
class QWebEnginePage;

namespace dochost {

// Writes the host's own message pages in the reader's language, shows them in the browser's
// page in place of a page that cannot be shown, and knows which one is on screen and which page
// each stands for.
class HostPages : public QObject {
  Q_OBJECT
 public:
  // `diagnostic` writes a line to the log.
  HostPages(QWebEnginePage* page, std::function<void(const QString& line)> diagnostic,
            QObject* parent);

  void setLanguage(const THostLanguage& language) { language_ = &language; }

  // The short name of the page on screen ("page-not-found", "page-keeps-stopping"), or empty
  // while a page of the documentation or the web is shown.
  QString shown() const;
  bool isShown() const { return !shown_.isEmpty(); }

  // For every navigation of the window's page: true when it goes to one of the host's pages,
  // which is then the one on screen.
  bool navigating(const QUrl& url);
  // The window's page went on to a page that is not the host's.
  void left() { shown_.clear(); }

  // What the history entry at `url` is to the reader's way back and forward.
  THistoryEntry entryKind(const QUrl& url) const;
  // Loads the page the one on screen stands for; false when none is on screen.
  bool retry();
  // Shows the page on screen again, once the engine is back (its renderer stopped).
  void showAgain();
  // Shows the page saying that `retry`, the page it stands for, keeps stopping.
  void showKeepsStopping(const QUrl& retry);

 private:
  void loadingChanged(const QWebEngineLoadingInfo& info);
  void show(const QString& name, const QString& html, const QUrl& retry);

  QWebEnginePage* page_;
  std::function<void(const QString& line)> diagnostic_;
  const THostLanguage* language_ = &HostLanguage(u"ENWW");
  // The host's own pages shown so far, by their data: address, which is what the history
  // holds: their short name and the documentation page each stands for.
  struct Page {
    QString name;
    QUrl retry;
  };
  QHash<QUrl, Page> pages_;
  // The page on screen, and the one the host is loading itself.
  QUrl shown_;
  QUrl loading_;
};

}  // namespace dochost
