#pragma once

#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariant>

namespace dochost {

// Receives what the page-side hook reports over the page's web channel: the navigations it
// stops, the file links followed and the documents' calls to print.
class NavigationEndpoint : public QObject {
  Q_OBJECT
 public:
  explicit NavigationEndpoint(QObject* parent) : QObject(parent) {}
  // `kind` is "navigate" for a navigation the hook stopped, "open" for a link that would
  // open a new window, "frame" for a frame a document wrote with a command as its src (its
  // navigation goes on in the engine, which refuses it), "file" for a link to a file of this
  // computer that a document follows (not stopped), "web" for a link to the web stopped for the
  // reader's browser, "print" for a document's window.print(); `sources` are the documents from the
  // sender up to the top (and on through a pop-up's opener); `features` are what window.open asked
  // of a new window.
  Q_INVOKABLE void navigate(const QString& kind, const QString& url, const QVariant& sources,
                            const QVariant& features);

 signals:
  // `kind` is "navigate", "open" or "frame".
  void navigationRequested(const QString& kind, const QString& url, const QStringList& sources,
                           const QString& features);
  void printRequested(const QStringList& sources);
  void fileLinkFollowed(const QString& url, const QStringList& sources);
  void webLinkStopped(const QString& url, const QStringList& sources);
};

}  // namespace dochost
