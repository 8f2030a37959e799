#pragma once

#include <QObject>
#include <QStringList>
#include <QUrl>
#include <functional>

#include "app/WebPages.h"

namespace dochost {

class WebBrowser;

// Carries out the publisher's choice, one line in the start page, that the documentation's
// links to the web open in the reader's browser: reads it when the start page first loads, and
// from then on marks every top document for the page-side hook, which stops such links in
// documentation pages and relays them here.
class WebLinkHandOff : public QObject {
  Q_OBJECT
 public:
  // `startPage` is the documentation's start page; `folderUrl` the documentation folder's
  // address, ending with '/'.
  WebLinkHandOff(WebBrowser& browser, QUrl startPage, QString folderUrl, QObject* parent);

  // Decides on a link the hook stopped and carries it out (the window's bridge logs it).
  std::function<void(const QString& url, const QStringList& sources, TWebLinks choice)> handOff;

  TWebLinks choice() const { return choice_; }
  // The start page has been read, and the choice is in force.
  bool decided() const { return decided_; }

 signals:
  void choiceRead(TWebLinks choice);

 private:
  void startPageLoaded();

  WebBrowser& browser_;
  QUrl startPage_;
  QString folderUrl_;
  TWebLinks choice_ = TWebLinks::Window;
  bool reading_ = false;
  bool decided_ = false;
};

}  // namespace dochost
