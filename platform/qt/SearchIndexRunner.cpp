#include "platform/qt/SearchIndexRunner.h"

#include <QtDebug>
#include <QtGlobal>
#include <atomic>
#include <exception>
#include <mutex>
#include <string>
#include <thread>

#include "platform/qt/QtText.h"
#include "search/PageSource.h"
#include "search/SearchIndex.h"

namespace dochost {

namespace {

// Progress is told every this many pages, and after the last.
constexpr std::size_t kProgressStep = 25;

}  // namespace

struct SearchIndexRunner::Shared {
  std::mutex mutex;
  // Null once the runner is gone: the thread then tells no one.
  SearchIndexRunner* runner = nullptr;
  std::atomic<bool> cancel{false};
};

SearchIndexRunner::SearchIndexRunner(QObject* parent) : QObject(parent) {}

SearchIndexRunner::~SearchIndexRunner() {
  if (!shared_) return;
  std::lock_guard lock(shared_->mutex);
  shared_->runner = nullptr;
  shared_->cancel = true;
}

void SearchIndexRunner::start(std::unique_ptr<search::TPageSource> source) {
  index_ = std::make_shared<search::TSearchIndex>();
  shared_ = std::make_shared<Shared>();
  shared_->runner = this;
  // The thread holds the index and what it shares with the runner, and is not joined: a page
  // that takes long to read must not hold the window up as it closes. What it tells the runner
  // is queued to the runner's thread while the runner is there.
  std::thread([shared = shared_, index = index_, source = std::move(source)] {
    search::TBuildEvents events;
    events.cancel = &shared->cancel;
    events.progress = [shared](std::size_t done, std::size_t total) {
      if (done % kProgressStep != 0 && done != total) return;
      std::lock_guard lock(shared->mutex);
      if (SearchIndexRunner* runner = shared->runner)
        QMetaObject::invokeMethod(
            runner, [runner, done, total] { emit runner->progress(done, total); },
            Qt::QueuedConnection);
    };
    // Reported on standard error, not in the host's log, once per page.
    events.skipped = [](const std::u16string& page, const std::u16string& reason) {
      qWarning("%s", qUtf8Printable(FromU16(search::LeftOutLine(page, reason))));
    };
    try {
      index->Build(*source, events);
    } catch (const std::exception& error) {
      qWarning("Search: the index could not be built: %s", error.what());
    }
    std::lock_guard lock(shared->mutex);
    if (SearchIndexRunner* runner = shared->runner)
      QMetaObject::invokeMethod(
          runner, [runner] { emit runner->built(); }, Qt::QueuedConnection);
  }).detach();
}

}  // namespace dochost
