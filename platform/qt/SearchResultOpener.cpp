#include "platform/qt/SearchResultOpener.h"

#include <QPointer>
#include <QTimer>
#include <QVariant>
#include <QWebEnginePage>
#include <QWebEngineScript>
#include <QWebEngineView>
#include <memory>

#include "app/SearchResults.h"
#include "platform/qt/FindBar.h"
#include "platform/qt/PageScripts.h"
#include "platform/qt/QtText.h"
#include "platform/qt/WebPage.h"

namespace dochost {

namespace {

// How often, and how many times, the opener looks whether an opened page has loaded.
constexpr int kLoadPollMs = 100;
constexpr int kLoadPollAttempts = 100;

// What the window's page says of its frames, in the host's own script world: whether it is in
// quirks mode, and the ids of its frame and iframe elements in document order.
const QString kStartPageScript = QStringLiteral(
    "[document.compatMode === 'BackCompat',"
    " Array.prototype.map.call(document.querySelectorAll('iframe, frame'),"
    "   function (frame) { return frame.id; })]");

// Opens a page in the window's frame at `frame` (in the order kStartPageScript lists them), or
// in the window when there is none there. The frame element's load event says when the page
// is there; the frame's own document is out of reach from the start page.
QString OpenScript(const QUrl& url, int frame) {
  static const QString script = ScriptFile(u"search-open.js");
  return FillScript(script, {{u"url", JsonString(url.toString(QUrl::FullyEncoded))},
                             {u"frame", QString::number(frame)}});
}

}  // namespace

SearchResultOpener::SearchResultOpener(QWebEngineView* view, FindBar& findBar, QObject* parent)
    : QObject(parent), view_(view), findBar_(findBar) {}

WebPage* SearchResultOpener::page() const {
  return static_cast<WebPage*>(view_->page());
}

void SearchResultOpener::open(const QUrl& url, const QString& word) {
  const int opening = ++opening_;
  QPointer<SearchResultOpener> self(this);
  page()->runInHostWorld(kStartPageScript, [self, url, word, opening](const QVariant& startPage) {
    if (self && self->opening_ == opening) self->load(url, word, startPage, opening);
  });
}

void SearchResultOpener::load(const QUrl& url, const QString& word, const QVariant& startPage,
                              int opening) {
  const QVariantList said = startPage.toList();
  TStartPage page;
  page.Quirks = said.value(0).toBool();
  for (const QVariant& id : said.value(1).toList()) page.FrameIds.push_back(ToU16(id.toString()));
  const std::optional<std::size_t> frame = SearchResultFrame(page);
  QPointer<SearchResultOpener> self(this);
  this->page()->runInHostWorld(OpenScript(url, frame ? static_cast<int>(*frame) : -1),
                         [self, url, word, opening](const QVariant& inFrame) {
                           if (!self || self->opening_ != opening) return;
                           emit self->opened(url, inFrame.toBool());
                           self->findOnPage(word, inFrame.toBool(), 0);
                         });
}

void SearchResultOpener::findOnPage(const QString& word, bool inFrame, int attempt) {
  // The window's own page: searched once it has loaded. A frame: once its load event came.
  const int opening = opening_;
  QPointer<SearchResultOpener> self(this);
  const auto find = [self, word] { self->findBar_.openWith(word); };
  if (!inFrame) {
    auto connection = std::make_shared<QMetaObject::Connection>();
    *connection = connect(view_->page(), &QWebEnginePage::loadFinished, this,
                          [self, connection, find, opening](bool ok) {
                            QObject::disconnect(*connection);
                            if (self && ok && self->opening_ == opening) find();
                          });
    return;
  }
  if (attempt >= kLoadPollAttempts) return;
  page()->runInHostWorld(QStringLiteral("window.dochostSearchLoaded === true"),
                         [self, word, attempt, opening, find](const QVariant& loaded) {
                           if (!self || self->opening_ != opening) return;
                           if (loaded.toBool()) {
                             find();
                             return;
                           }
                           QTimer::singleShot(kLoadPollMs, self, [self, word, attempt] {
                             if (self) self->findOnPage(word, true, attempt + 1);
                           });
                         });
}

}  // namespace dochost
