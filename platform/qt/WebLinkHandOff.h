#pragma once

#include <QObject>
#include <QStringList>
#include <QUrl>
#include <functional>

#include "app/WebPages.h"

namespace dochost {

class WebBrowser;

// Where web pages the documentation leads to open on this platform when the start page does not
// choose: Linux's engine (Qt 6.4 WebEngine, Chromium 102 with security fixes to 108) is fit
// for the documentation, not for the web.
inline constexpr TWebLinks kPlatformWebLinks = TWebLinks::Browser;

// Carries out where the documentation's links to the web open: the platform's default, until
// the start page's one line chooses otherwise, read when it first loads. While they go to the
// reader's browser, every top document is marked for the page-side hook, which stops such links
// in documentation pages and relays them to the window's form.
class WebLinkHandOff : public QObject {
  Q_OBJECT
 public:
  // `startPage` is the documentation's start page; `folderUrl` the documentation folder's
  // address, ending with '/'.
  WebLinkHandOff(WebBrowser& browser, QUrl startPage, QString folderUrl,
                 TWebLinks platformDefault, QObject* parent);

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
  TWebLinks platformDefault_;
  TWebLinks choice_;
  bool reading_ = false;
  bool decided_ = false;
};

}  // namespace dochost
