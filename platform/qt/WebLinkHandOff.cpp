#include "platform/qt/WebLinkHandOff.h"

#include <QWebEngineScript>

#include "platform/qt/QtText.h"
#include "platform/qt/WebBrowser.h"

namespace dochost {

namespace {

// The content of the start page's meta element that holds the choice; read in the host's
// script world.
QString MetaScript() {
  return QStringLiteral(
             "(function () { const m = document.querySelector('meta[name=\"%1\"]'); "
             "return m ? String(m.getAttribute('content') || '') : ''; })()")
      .arg(FromU16(kWebLinksMetaName));
}

}  // namespace

WebLinkHandOff::WebLinkHandOff(WebBrowser& browser, QUrl startPage, QString folderUrl,
                               TWebLinks platformDefault, QObject* parent)
    : QObject(parent),
      browser_(browser),
      startPage_(std::move(startPage)),
      folderUrl_(std::move(folderUrl)),
      platformDefault_(platformDefault),
      choice_(platformDefault) {
  // In force from the first document on, the start page's own included.
  if (choice_ == TWebLinks::Browser) browser_.setWebLinksToBrowser(folderUrl_);
  connect(browser_.page(), &QWebEnginePage::loadFinished, this, [this](bool ok) {
    if (ok && !reading_ && browser_.page()->url().adjusted(QUrl::RemoveFragment) == startPage_)
      startPageLoaded();
  });
}

void WebLinkHandOff::startPageLoaded() {
  reading_ = true;
  browser_.page()->runInHostWorld(MetaScript(), [this](const QVariant& content) {
    choice_ = WebLinksChoice(ToU16(content.toString()), platformDefault_);
    browser_.setWebLinksToBrowser(choice_ == TWebLinks::Browser ? folderUrl_ : QString());
    decided_ = true;
    emit choiceRead(choice_);
  });
}

}  // namespace dochost
