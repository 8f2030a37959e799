#pragma once

#include <QString>
#include <QUrl>
#include <QVariant>
#include <QWebEnginePage>
#include <functional>
#include <memory>

namespace dochost {

class PageDialogs;

// The browser control's page in the engine, which reports its navigations, new windows and the
// navigations the engine drops, and shows script dialogs only through the host's.
class WebPage : public QWebEnginePage {
  Q_OBJECT
 public:
  using QWebEnginePage::QWebEnginePage;
  ~WebPage() override;
  // Who shows the page's dialogs; without it the page gets none.
  void setDialogs(PageDialogs* dialogs) { dialogs_ = dialogs; }
  PageDialogs* dialogs() const { return dialogs_; }
  // Whether the engine may make a navigation of the window or one of its frames: one decider,
  // the browser control's; without it, none goes ahead.
  std::function<bool(const QUrl& url, bool isMainFrame)> decide;

  // Runs `script` in the top document, in the host's script world, and hands its result to
  // `done` once it comes, never while the page goes: the engine answers every call still
  // waiting then, with nothing, from within the page's destructor.
  void runInHostWorld(const QString& script, std::function<void(const QVariant& result)> done);

 signals:
  // The engine asked whether to navigate the window (`isMainFrame`) or a frame to `url`, and
  // `decide` answered `accepted`: for whatever follows a navigation, never deciding it.
  void navigationDecided(const QUrl& url, bool isMainFrame, bool accepted);
  // The engine stopped navigations of a frame that went beyond its limit; `source` is what
  // the engine names as their source.
  void navigationsThrottled(const QString& source);
  // The engine stopped a frame of another origin than the top document's from navigating the
  // window without the reader's click; `source` is what the engine names as that frame.
  void windowNavigationBlocked(const QString& source);

 protected:
  bool acceptNavigationRequest(const QUrl& url, NavigationType type, bool isMainFrame) override;
  // A new window gets the page of a pop-up that waits for the host's decision (see
  // PopupWindow); without one connected, none opens.
  QWebEnginePage* createWindow(WebWindowType) override;
  void javaScriptConsoleMessage(JavaScriptConsoleMessageLevel level, const QString& message,
                                int line, const QString& source) override;
  void javaScriptAlert(const QUrl& origin, const QString& text) override;
  bool javaScriptConfirm(const QUrl& origin, const QString& text) override;
  bool javaScriptPrompt(const QUrl& origin, const QString& text, const QString& defaultValue,
                        QString* result) override;

 signals:
  void newWindowRequested(QWebEnginePage** page);

 private:
  PageDialogs* dialogs_ = nullptr;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace dochost
