/*
 * Follows the view's address and shows or hides itself with each change, so no caller has to
 * switch it on. The callbacks that tell documentation from other pages and carry out the buttons'
 * work are tested at each use, so they may be set after construction or left empty.
 */
#include "platform/qt/WebBar.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QWebEngineHistory>
#include <QWebEnginePage>
#include <QWebEngineView>
#include <vector>

#include "app/WebPages.h"
#include "platform/qt/QtText.h"

namespace dochost {

WebBar::WebBar(QWebEngineView* view, QWidget* parent, const THostLanguage& language)
    : QFrame(parent),
      view_(view),
      language_(language),
      place_(new QLabel(this)),
      back_(new QPushButton(FromU16(language[THostText::BackToDocumentation]), this)),
      browser_(new QPushButton(FromU16(language[THostText::OpenInBrowser]), this)) {
  setObjectName(QStringLiteral("webBar"));
  setFrameShape(QFrame::StyledPanel);
  setAutoFillBackground(true);
  // The address is the page's: shown as text, never as markup.
  place_->setTextFormat(Qt::PlainText);
  place_->setTextInteractionFlags(Qt::TextSelectableByMouse);
  // The label's wish for width is ignored, so a long address cannot widen the window; the tooltip
  // set in pageChanged holds the place for when the label is cut off.
  place_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
  auto* layout = new QHBoxLayout(this);
  layout->setContentsMargins(8, 2, 8, 2);
  layout->addWidget(place_, 1);
  layout->addWidget(back_);
  layout->addWidget(browser_);
  connect(back_, &QPushButton::clicked, this, &WebBar::backToDocumentation);
  connect(browser_, &QPushButton::clicked, this, [this] {
    // The address is read at the click, so it is that of the page shown then.
    if (openInBrowser) openInBrowser(view_->page()->url());
  });
  connect(view_->page(), &QWebEnginePage::urlChanged, this, &WebBar::pageChanged);
  hide();
}

void WebBar::pageChanged(const QUrl& url) {
  const std::u16string address = ToU16(url.toString(QUrl::FullyEncoded));
  // Without the callback no page counts as documentation.
  const bool documentation = isDocumentation && isDocumentation(url);
  if (!ShowsWebBar(address, documentation)) {
    hide();
    return;
  }
  const QString where = FromU16(WhereTheReaderIs(address));
  place_->setText(FromU16(HostTextWith(language_, THostText::OutsideDocumentation, ToU16(where))));
  place_->setToolTip(where);
  browser_->setVisible(BrowserCanOpen(address));
  show();
}

void WebBar::backToDocumentation() {
  QWebEngineHistory* history = view_->page()->history();
  const QList<QWebEngineHistoryItem> items = history->items();
  std::vector<bool> documentation;
  // One flag per history entry, in the same order, so the index found below also fits items: a
  // documentation page followed by two web pages gives true, false, false.
  for (const QWebEngineHistoryItem& item : items)
    documentation.push_back(isDocumentation && isDocumentation(item.url()));
  const int entry = DocumentationEntryBefore(documentation, history->currentItemIndex());
  // Entry 0 is a valid target; only a negative result falls back to the start page.
  if (entry >= 0) {
    history->goToItem(items.at(entry));
  } else if (showStartPage) {
    showStartPage();
  }
}

}  // namespace dochost
