/*
 * Judges the page's address to show or hide the bar, and sets its text and buttons to match. A
 * change of the page's URL runs pageChanged, which clears the frame state and calls decide, at
 * once or, for an empty document, after a script has reported the origin. An accepted frame
 * navigation instead records a web address and schedules lookAtFrames, which may call decide with
 * that address. Script results arrive later, so both callbacks first check that the page's URL is
 * still the one they asked about.
 */
#include "platform/qt/DocumentationUrl.h"
#include "platform/qt/WebBar.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QWebEngineHistory>
#include <QWebEnginePage>
#include <QWebEngineScript>
#include <QWebEngineView>
#include <vector>

#include "app/NavigationPolicy.h"
#include "app/WebPages.h"
#include "platform/qt/PageScripts.h"
#include "platform/qt/QtText.h"
#include "platform/qt/WebPage.h"

namespace dochost {

// `language` is kept by reference and read each time the bar shows, so it must outlive the bar;
// the button captions are taken once, here.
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
  // With its width hint ignored, a long address cannot force the bar wider; the label takes what
  // the buttons leave.
  place_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
  auto* layout = new QHBoxLayout(this);
  layout->setContentsMargins(8, 2, 8, 2);
  layout->addWidget(place_, 1);
  layout->addWidget(back_);
  layout->addWidget(browser_);
  connect(back_, &QPushButton::clicked, this, &WebBar::backToDocumentation);
  connect(browser_, &QPushButton::clicked, this, [this] {
    if (openInBrowser) openInBrowser(QUrl(shownAddress_));
  });
  connect(view_->page(), &QWebEnginePage::urlChanged, this, &WebBar::pageChanged);
  connect(page(), &WebPage::navigationDecided, this,
          [this](const QUrl& url, bool isMainFrame, bool accepted) {
            if (isMainFrame || !accepted) return;
            // A frame goes elsewhere: once its document is there, the frames are looked at.
            if (BrowserCanOpen(AddressOf(url))) lastWebFrame_ = url;
            // Two looks, after 500 ms and 2000 ms, so that a document missed by the first can
            // still be found by the second.
            for (const int ms : {kFrameLookMs, 4 * kFrameLookMs})
              QTimer::singleShot(ms, this, &WebBar::lookAtFrames);
          });
  hide();
}

WebPage* WebBar::page() const {
  return static_cast<WebPage*>(view_->page());
}

void WebBar::lookAtFrames() {
  // A bar already showing for the top page itself stays as it is; the frames matter only while the
  // bar is hidden or shows for one of them.
  if (!frameShown_ && isVisible()) return;
  // The frames' areas, read from the top document in the host's script world; one whose
  // document cannot be read from there is of another origin.
  static const QString script = ScriptFile(u"web-frames.js");
  page()->runInHostWorld(script,
                         [this, top = view_->page()->url()](const QVariant& result) {
                           if (view_->page()->url() != top) return;
                           const QVariantList areas = result.toList();
                           const bool reads = ReadsWebFrame(areas.value(0).toDouble(),
                                                            areas.value(1).toDouble()) &&
                                              !lastWebFrame_.isEmpty();
                           if (reads) {
                             frameShown_ = true;
                             decide(lastWebFrame_, AddressOf(lastWebFrame_));
                           } else if (frameShown_) {
                             frameShown_ = false;
                             hide();
                           }
                         });
}

void WebBar::pageChanged(const QUrl& url) {
  frameShown_ = false;
  lastWebFrame_.clear();
  const std::u16string address = AddressOf(url);
  if (!IsEmptyDocument(address)) {
    decide(url, address);
    return;
  }
  // What an empty document shows is what the page that made it wrote: the engine knows whose
  // it is, and the page's own scripts cannot change that.
  hide();
  page()->runInHostWorld(QStringLiteral("self.origin"), [this, url](const QVariant& origin) {
    if (view_->page()->url() != url) return;
    decide(url, ShownAddress(AddressOf(url), ToU16(origin.toString())));
  });
}

void WebBar::decide(const QUrl& url, const std::u16string& address) {
  const bool documentation = IsDocumentation(this->documentation, url);
  if (!ShowsWebBar(address, documentation)) {
    hide();
    return;
  }
  const QString where = FromU16(WhereTheReaderIs(address));
  place_->setText(FromU16(HostTextWith(language_, THostText::OutsideDocumentation, ToU16(where))));
  place_->setToolTip(where);
  browser_->setVisible(BrowserCanOpen(address));
  // The browser button opens this full address, while the label and tooltip carry only what
  // WhereTheReaderIs returns.
  shownAddress_ = FromU16(address);
  show();
}

void WebBar::backToDocumentation() {
  QWebEngineHistory* history = view_->page()->history();
  const QList<QWebEngineHistoryItem> items = history->items();
  std::vector<bool> documentation;
  for (const QWebEngineHistoryItem& item : items)
    documentation.push_back(IsDocumentation(this->documentation, item.url()));
  // The flags follow the order of `items`, so the result indexes that list directly; when it is
  // negative, the start page is shown instead, if a callback for it is set.
  const int entry = DocumentationEntryBefore(documentation, history->currentItemIndex());
  if (entry >= 0) {
    history->goToItem(items.at(entry));
  } else if (showStartPage) {
    showStartPage();
  }
}

}  // namespace dochost
