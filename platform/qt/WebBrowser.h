#pragma once

#include <QElapsedTimer>
#include <QIcon>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QUrl>

#include "app/HostText.h"
#include "app/Platform.h"
#include "platform/qt/WebPage.h"

class QWebChannel;
class QWebEngineProfile;
class QWebEngineView;
class QWidget;

namespace dochost {

class HostPages;
class TForm1;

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

  // The language of the host's own pages and bars.
  void setLanguage(const THostLanguage& language);
  const THostLanguage& language() const { return *language_; }
  // The window's form, which decides for this control's pages and its pop-ups'.
  void setForm(TForm1* form) { form_ = form; }
  TForm1* form() const { return form_; }
  // Loads the page shown afresh; on one of the host's own pages, tries the documentation page
  // it stands for again.
  void reload();
  // The reader's Back (`step` -1) or Forward (+1); from one of the host's own pages, to a page
  // of its own (HistoryStep), never to the failed load it stands for.
  void stepHistory(int step);
  // The short name of the host's own page on screen ("page-not-found", "page-keeps-stopping"),
  // or empty while a page of the documentation or the web is shown.
  QString hostPageShown() const;
  // Has the hook hand the web links of documents inside `folderUrl` (the documentation
  // folder's address, ending with '/') to the host, for the reader's browser, in every top
  // document from now on and in the one shown; an empty folder lets them load again.
  void setWebLinksToBrowser(const QString& folderUrl);
  QString webLinksToBrowser() const { return webLinksFolder_; }

 signals:
  // The icon the start page names (<link rel="icon">), once the engine has it. Other pages'
  // icons are not reported: a web page shown in the window cannot dress up as the manual.
  void startPageIconChanged(const QIcon& icon);
  // A document's window.print() is to be carried out: `frame` is the frame whose document
  // prints, empty for the top document.
  void printDecided(const QUrl& frame);
  // The handler let a page's new window open: it is shown in a pop-up window of its own.
  void popupRequested(const QString& url, const QString& features);

 private:
  bool navigationRequested(const QUrl& url, bool isMainFrame);
  // What the page-side hook reported, by its kind.
  void reported(TPageReport kind, const QString& url, const QStringList& sources,
                const QString& features);
  void diagnostic(const QString& line);
  bool eventFilter(QObject* watched, QEvent* event) override;

  QWebEngineView* view_;
  WebPage* page_;
  QWebChannel* channel_;
  HostPages* hostPages_;
  QUrl startUrl_;
  const THostLanguage* language_ = &HostLanguage(u"ENWW");
  TForm1* form_ = nullptr;
  QString webLinksFolder_;
  // Since the reader's last click or key press in the view.
  QElapsedTimer readerInput_;
};

}  // namespace dochost
