#pragma once

#include <QFrame>
#include <QUrl>
#include <functional>

#include "app/HostText.h"

class QLabel;
class QPushButton;
class QToolButton;

namespace dochost {

// Tells the reader, above the page, that a file a page offered was not downloaded here, with a
// button that opens its address in their browser where the browser can fetch it. Nothing is
// handed over unless the reader clicks it.
class DownloadBar : public QFrame {
  Q_OBJECT
 public:
  DownloadBar(QWidget* parent, const THostLanguage& language);

  // Hands the address to the reader's browser (the window logs it, as every hand-off).
  std::function<void(const QUrl& url)> openInBrowser;

  // Shows the bar for the file `name` at `url`, the name as app/ShownFileName makes it; with the
  // browser button when `offerBrowser`.
  void tell(const QString& name, const QUrl& url, bool offerBrowser);

  QLabel* message() const { return message_; }
  QPushButton* browserButton() const { return browser_; }

 private:
  const THostLanguage& language_;
  QLabel* message_;
  QPushButton* browser_;
  QToolButton* close_;
  QUrl url_;
};

}  // namespace dochost
