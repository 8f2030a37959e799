#pragma once

#include <QFrame>
#include <QUrl>
#include <functional>
#include <string>

#include "app/HostText.h"

class QLabel;
class QPushButton;
class QWebEngineView;

namespace dochost {

class TDocumentation;

class WebPage;

// The host's thin bar above the page while the window shows a page that is not documentation
// (a web page, a file beside the folder): where the reader is, a way back to the documentation
// and, for a web address, a way to the reader's browser. It keeps the reader from being trapped
// in the web with no back button.
class WebBar : public QFrame {
  Q_OBJECT
 public:
  WebBar(QWebEngineView* view, QWidget* parent, const THostLanguage& language);

  // Whether an address is a page of the documentation.
  const TDocumentation* documentation = nullptr;
  // Hands the address to the reader's browser (the window logs it, as every hand-off).
  std::function<void(const QUrl& url)> openInBrowser;
  // Shows the documentation's start page, when no documentation page is in the history.
  std::function<void()> showStartPage;

  QLabel* place() const { return place_; }
  QPushButton* backButton() const { return back_; }
  QPushButton* browserButton() const { return browser_; }

  // Goes back to the last documentation page in the history.
  void backToDocumentation();

 private:
  void pageChanged(const QUrl& url);
  // Shows or hides the bar for the document at `url`, judged as `address` (ShownAddress).
  void decide(const QUrl& url, const std::u16string& address);
  // Shows the bar for a web page in the frame the reader reads (ReadsWebFrame), or hides the
  // bar it showed for one that is gone.
  void lookAtFrames();
  // The view's page: always the host's own.
  WebPage* page() const;
  // How long after a frame's navigation its new document is looked for first.
  static constexpr int kFrameLookMs = 500;

  QWebEngineView* view_;
  const THostLanguage& language_;
  QLabel* place_;
  QPushButton* back_;
  QPushButton* browser_;
  // What the bar names, which "Open in your browser" opens.
  QString shownAddress_;
  // The last web address a frame of the top document went to, and whether the bar shows for it.
  QUrl lastWebFrame_;
  bool frameShown_ = false;
};

}  // namespace dochost
