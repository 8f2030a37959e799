#include "platform/qt/HostPages.h"

#include <QFileInfo>
#include <QTimer>
#include <QWebEngineLoadingInfo>
#include <QWebEnginePage>

#include "app/HostPages.h"
#include "app/LogLines.h"
#include "platform/qt/QtText.h"

namespace dochost {

namespace {

const QString kPageNotFound = FromU16(HostPageName(THostPage::PageNotFound));
const QString kPageKeepsStopping = FromU16(HostPageName(THostPage::PageKeepsStopping));

// The engine's word for a request the host's read gate refused (FileReadGate): the only
// requests the host refuses that way are those for files outside the documentation folder.
bool RefusedByTheHost(const QWebEngineLoadingInfo& info) {
  constexpr int kBlockedByClient = -20;
  return info.errorDomain() == QWebEngineLoadingInfo::InternalErrorDomain &&
         info.errorCode() == kBlockedByClient;
}

}  // namespace

HostPages::HostPages(QWebEnginePage* page, std::function<void(const QString& line)> diagnostic,
                     QObject* parent)
    : QObject(parent), page_(page), diagnostic_(std::move(diagnostic)) {
  connect(page_, &QWebEnginePage::loadingChanged, this, &HostPages::loadingChanged);
}

QString HostPages::shown() const {
  return pages_.value(shown_).name;
}

bool HostPages::navigating(const QUrl& url) {
  const auto page = pages_.constFind(url);
  if (page == pages_.constEnd()) return false;
  // The host's own page, by its name: its address is the whole page.
  if (url != loading_) diagnostic_(FromU16(HostPageShownLine(ToU16(page->name))));
  loading_.clear();
  shown_ = url;
  return true;
}

THistoryEntry HostPages::entryKind(const QUrl& url) const {
  if (pages_.contains(url)) return THistoryEntry::HostPage;
  for (const Page& page : pages_)
    if (!page.retry.isEmpty() && page.retry == url) return THistoryEntry::FailedPage;
  return THistoryEntry::Page;
}

bool HostPages::retry() {
  const auto page = pages_.constFind(shown_);
  if (page == pages_.constEnd() || page->retry.isEmpty()) return false;
  page_->load(page->retry);
  return true;
}

void HostPages::showAgain() {
  const QUrl shown = shown_;
  QTimer::singleShot(0, this, [this, shown] {
    loading_ = shown;
    page_->load(shown);
  });
}

void HostPages::showKeepsStopping(const QUrl& retry) {
  show(kPageKeepsStopping, FromU16(KeepsStoppingPage(*language_)), retry);
}

void HostPages::loadingChanged(const QWebEngineLoadingInfo& info) {
  if (info.status() != QWebEngineLoadingInfo::LoadFailedStatus || !info.url().isLocalFile()) return;
  // A missing or unreadable page gets a page that says which file and where, rather than
  // the engine's bare error code.
  const QString path = info.url().toLocalFile();
  const QFileInfo file(path);
  const auto why = FileNotOpened(RefusedByTheHost(info), file.exists(), file.isFile() && file.isReadable());
  if (!why) return;
  show(kPageNotFound,
       FromU16(
           FileNotOpenedPage(*language_, ToU16(file.fileName()), ToU16(file.absolutePath()), *why)),
       info.url());
}

void HostPages::show(const QString& name, const QString& html, const QUrl& retry) {
  // Loaded by its own address rather than set as content: the history and the engine then
  // hold that address, which reloads this page, not a blank one.
  const QUrl url(QStringLiteral("data:text/html;charset=utf-8;base64,") +
                 QString::fromLatin1(html.toUtf8().toBase64()));
  pages_.insert(url, {name, retry});
  loading_ = url;
  page_->load(url);
}

}  // namespace dochost
