/*
 * Asks the start page for its web-links setting once, then acts on the answer. When that page has
 * loaded, a script reads a meta element; the answer arrives later in a callback, which stores the
 * choice and, for Browser, installs the marking script. Links reported by the browser go to
 * handOff with the choice held at that moment, which is Window until the answer is in.
 */
#include "platform/qt/WebLinkHandOff.h"

#include <QWebEngineScript>

#include "platform/qt/NavigationHook.h"
#include "platform/qt/PageScripts.h"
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
                               QObject* parent)
    : QObject(parent),
      browser_(browser),
      startPage_(std::move(startPage)),
      folderUrl_(std::move(folderUrl)) {
  connect(browser_.page(), &QWebEnginePage::loadFinished, this, [this](bool ok) {
    // A failed load leaves reading_ false, so a later good one is still read; after that, reloads
    // of the start page are ignored and the script is not installed twice.
    if (ok && !reading_ && browser_.page()->url().adjusted(QUrl::RemoveFragment) == startPage_)
      startPageLoaded();
  });
  connect(&browser_, &WebBrowser::webLinkStopped, this,
          [this](const QString& url, const QStringList& sources) {
            if (handOff) handOff(url, sources, choice_);
          });
}

void WebLinkHandOff::startPageLoaded() {
  reading_ = true;
  browser_.page()->runJavaScript(
      MetaScript(), QWebEngineScript::ApplicationWorld, [this](const QVariant& content) {
        choice_ = WebLinksChoice(ToU16(content.toString()));
        if (choice_ == TWebLinks::Browser) {
          const QString mark = WebLinksMarkScript(folderUrl_);
          // Every top document from now on, and the one shown already.
          RunInEveryDocument(*browser_.page(), QStringLiteral("dochost-web-links"),
                             QWebEngineScript::ApplicationWorld, false, mark);
          browser_.page()->runJavaScript(mark, QWebEngineScript::ApplicationWorld);
        }
        // Set before the signal, so that a slot asking decided() already gets true.
        decided_ = true;
        emit choiceRead(choice_);
      });
}

}  // namespace dochost
