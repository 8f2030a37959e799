#pragma once

#include <QElapsedTimer>
#include <QHash>
#include <QIcon>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <QVariant>
#include <QWebEnginePage>

#include "app/CrashLimit.h"
#include "app/HostText.h"
#include "app/Platform.h"

class QWebChannel;
class QWebEngineLoadingInfo;
class QWebEngineProfile;
class QWebEngineView;
class QWidget;

namespace dochost {

class PageDialogs;

// Receives the navigations the page-side hook stops, over the page's web channel.
class NavigationEndpoint : public QObject {
  Q_OBJECT
 public:
  explicit NavigationEndpoint(QObject* parent) : QObject(parent) {}
  // `kind` is "navigate" for a navigation the hook stopped, "open" for a link that would
  // open a new window, "frame" for a frame a document wrote with a command as its src (its
  // navigation goes on in the engine, which refuses it), "file" for a link to a file of this computer that a document follows
  // (not stopped), "web" for a link to the web stopped for the reader's browser, "print" for
  // a document's window.print(); `sources` are the documents from the sender up to the top
  // (and on through a pop-up's opener); `features` are what window.open asked of a new window.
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

class WebPage : public QWebEnginePage {
  Q_OBJECT
 public:
  using QWebEnginePage::QWebEnginePage;
  // Who shows the page's dialogs; without it the page gets none.
  void setDialogs(PageDialogs* dialogs) { dialogs_ = dialogs; }
  PageDialogs* dialogs() const { return dialogs_; }

 signals:
  // `linkClicked` is true for a link followed (the engine counts a page script's navigation
  // as one too).
  void navigationRequested(const QUrl& url, bool linkClicked, bool isMainFrame, bool* accept);
  // The engine stopped navigations of a frame that went beyond its limit; `source` is what
  // the engine names as their source.
  void navigationsThrottled(const QString& source);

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
};

// The browser control: a web view that reports every navigation before it happens, with a
// cancel flag, and runs script in the page.
class WebBrowser : public QObject, public TTMSFMXWebBrowser {
  Q_OBJECT
 public:
  WebBrowser(QWebEngineProfile* profile, QWidget* parent);

  QWebEngineView* view() const { return view_; }
  WebPage* page() const { return page_; }

  void Navigate(const std::u16string& url) override;
  void ExecuteJavascript(const std::u16string& script) override;
  void RunLater(int milliseconds, std::function<void()> action) override;

  // The language of the host's own pages.
  void setLanguage(const THostLanguage& language) { language_ = &language; }
  // Loads the page shown afresh; on one of the host's own pages, tries the documentation page
  // it stands for again.
  void reload();
  // The short name of the host's own page on screen ("page-not-found", "page-keeps-stopping"),
  // or empty while a page of the documentation or the web is shown.
  QString hostPageShown() const;

 signals:
  // The icon the start page names (<link rel="icon">), once the engine has it. Other pages'
  // icons are not reported: a web page shown in the window cannot dress up as the manual.
  void startPageIconChanged(const QIcon& icon);
  // A document followed a link to a file of this computer (the hook does not stop it);
  // `sources` are the documents from it up to the top.
  void fileLinkFollowed(const QString& url, const QStringList& sources);
  // The hook stopped a documentation page's link to the web, for the reader's browser (see
  // WebLinksMarkScript).
  void webLinkStopped(const QString& url, const QStringList& sources);
  // A document called window.print(); `sources` are the documents from it up to the top, as
  // the hook read them, and empty when it could not.
  void printRequested(const QStringList& sources);
  // The handler let a page's new window open: it is shown in a pop-up window of its own.
  void popupRequested(const QString& url, const QString& features);

 private:
  bool navigationRequested(const QUrl& url, bool linkClicked, bool isMainFrame);
  void relayed(const QString& kind, const QString& url, const QStringList& sources,
               const QString& features);
  void loadingChanged(const QWebEngineLoadingInfo& info);
  void rendererTerminated(QWebEnginePage::RenderProcessTerminationStatus status);
  // Shows one of the host's own pages in place of `retry`, the page it stands for.
  void showHostPage(const QString& name, const QString& html, const QUrl& retry);
  void diagnostic(const QString& line);

  QWebEngineView* view_;
  WebPage* page_;
  QWebChannel* channel_;
  const THostLanguage* language_ = &HostLanguage(u"ENWW");
  // The host's own pages shown so far, by their data: address, which is what the history
  // holds: their short name and the documentation page each stands for.
  struct HostPage {
    QString name;
    QUrl retry;
  };
  QHash<QUrl, HostPage> hostPages_;
  // The host's page on screen, and the one it is loading itself.
  QUrl hostPageShown_;
  QUrl hostPageLoading_;
  QUrl startUrl_;
  // When the page's renderer stopped, within the last few seconds.
  TCrashLimit crashLimit_;
  QElapsedTimer clock_;
};

}  // namespace dochost
