#pragma once

#include <QObject>
#include <QString>
#include <QUrl>

class QVariant;
class QWebEngineView;

namespace dochost {

class WebPage;

class FindBar;

// Loads a search result where the reader reads (app/SearchResults) and then finds its word on
// the page with the find bar.
class SearchResultOpener : public QObject {
  Q_OBJECT
 public:
  SearchResultOpener(QWebEngineView* view, FindBar& findBar, QObject* parent);

  // Opens `url` and marks `word` on it once it has loaded; a later result opened before that
  // takes its place.
  void open(const QUrl& url, const QString& word);

 signals:
  // The result's page was asked for: in the frame, or in the window when `inFrame` is false.
  void opened(const QUrl& url, bool inFrame);

 private:
  void load(const QUrl& url, const QString& word, const QVariant& startPage, int opening);
  void findOnPage(const QString& word, bool inFrame, int attempt);

  // The view's page: always the host's own.
  WebPage* page() const;
  QWebEngineView* view_;
  FindBar& findBar_;
  // Counts the results opened, so that a page still loading for an earlier one is not
  // searched for the later one's word.
  int opening_ = 0;
};

}  // namespace dochost
