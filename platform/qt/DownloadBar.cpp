/*
 * Builds a one-row bar that starts hidden and is reused: each tell() replaces the message and
 * address, then shows it. Both buttons hide it, but only the browser button passes the stored
 * address on.
 */
#include "platform/qt/DownloadBar.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QToolButton>

#include "app/ShownFileName.h"
#include "platform/qt/QtText.h"

namespace dochost {

DownloadBar::DownloadBar(QWidget* parent, const THostLanguage& language)
    : QFrame(parent),
      language_(language),
      message_(new QLabel(this)),
      browser_(new QPushButton(FromU16(language[THostText::OpenInBrowser]), this)),
      close_(new QToolButton(this)) {
  setObjectName(QStringLiteral("downloadBar"));
  setFrameShape(QFrame::StyledPanel);
  setAutoFillBackground(true);
  // The name is the page's: shown as text, never as markup.
  message_->setTextFormat(Qt::PlainText);
  // Ignored keeps the text's own width out of the layout, so a long name cannot force the bar
  // wider.
  message_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
  close_->setIcon(style()->standardIcon(QStyle::SP_TitleBarCloseButton));
  close_->setAutoRaise(true);
  close_->setAccessibleName(FromU16(language[THostText::Close]));
  close_->setToolTip(FromU16(language[THostText::Close]));
  auto* layout = new QHBoxLayout(this);
  layout->setContentsMargins(8, 2, 8, 2);
  layout->addWidget(message_, 1);
  layout->addWidget(browser_);
  layout->addWidget(close_);
  connect(browser_, &QPushButton::clicked, this, [this] {
    hide();
    // The callback is set from outside and may be empty; calling an empty std::function would
    // throw.
    if (openInBrowser) openInBrowser(url_);
  });
  connect(close_, &QToolButton::clicked, this, &QWidget::hide);
  hide();
}

void DownloadBar::tell(const QString& name, const QUrl& url, bool offerBrowser) {
  // Read only when the button is clicked, so a later tell() replaces an address not yet opened.
  url_ = url;
  // The name is the page's: shown as a file name only, so that the bar says the host's words.
  message_->setText(FromU16(
      HostTextWith(language_, THostText::NotDownloadedHere, ShownFileName(ToU16(name)))));
  message_->setToolTip(url.toString(QUrl::FullyEncoded));
  browser_->setVisible(offerBrowser);
  show();
}

}  // namespace dochost
