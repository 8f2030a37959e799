#include "platform/qt/WebPage.h"

#include <QWebEngineScript>

#include "platform/qt/PageDialogs.h"

#include <QCoreApplication>

namespace dochost {

WebPage::~WebPage() {
  *alive_ = false;
}

void WebPage::runInHostWorld(const QString& script,
                             std::function<void(const QVariant& result)> done) {
  runJavaScript(script, QWebEngineScript::ApplicationWorld,
                [alive = alive_, done = std::move(done)](const QVariant& result) {
                  if (*alive) done(result);
                });
}

QWebEnginePage* WebPage::createWindow(WebWindowType) {
  QWebEnginePage* page = nullptr;
  emit newWindowRequested(&page);
  return page;
}

void WebPage::javaScriptConsoleMessage(JavaScriptConsoleMessageLevel, const QString& message, int,
                                       const QString& source) {
  // The engine's own words when it drops a frame's navigations (at most once per frame in ten
  // seconds): a command sent by one of them never reaches the host.
  if (message.startsWith(
          QLatin1String("Throttling navigation to prevent the browser from hanging")))
    emit navigationsThrottled(source);
  if (message.startsWith(QLatin1String("Unsafe attempt to initiate navigation for frame")) &&
      message.contains(QLatin1String("is targeting its top-level window")))
    emit windowNavigationBlocked(source);
}

void WebPage::javaScriptAlert(const QUrl& origin, const QString& text) {
  if (dialogs_) dialogs_->alert(origin, text);
}

bool WebPage::javaScriptConfirm(const QUrl& origin, const QString& text) {
  // The engine asks its question before leaving a page through here, in its own words.
  const QString leaving = QCoreApplication::translate(
      "QWebEnginePage",
      "Are you sure you want to leave this page? Changes that you made may not be saved.");
  if (text == leaving) return !dialogs_ || dialogs_->confirmLeaving(origin, text);
  return dialogs_ && dialogs_->confirm(origin, text);
}

bool WebPage::javaScriptPrompt(const QUrl& origin, const QString& text, const QString& defaultValue,
                               QString* result) {
  return dialogs_ && dialogs_->prompt(origin, text, defaultValue, result);
}

bool WebPage::acceptNavigationRequest(const QUrl& url, NavigationType, bool isMainFrame) {
  const bool accepted = decide && decide(url, isMainFrame);
  emit navigationDecided(url, isMainFrame, accepted);
  return accepted;
}

}  // namespace dochost
