#include "platform/qt/SearchQueryRunner.h"

#include <QtDebug>
#include <condition_variable>
#include <exception>
#include <mutex>
#include <optional>
#include <thread>
#include <utility>

namespace dochost {

struct SearchQueryRunner::Shared {
  struct Request {
    std::uint64_t number;
    std::u16string query;
    std::u16string readingPage;
    std::size_t offset;
    std::size_t count;
  };
  std::mutex mutex;
  std::condition_variable changed;
  // Null once the runner is gone: the thread then ends, telling no one.
  SearchQueryRunner* runner = nullptr;
  // The newest request not yet begun.
  std::optional<Request> next;
  // Requests up to this number are not answered.
  std::uint64_t forgotten = 0;
  std::shared_ptr<search::TSearchIndex> index;
};

SearchQueryRunner::SearchQueryRunner(std::shared_ptr<search::TSearchIndex> index, QObject* parent)
    : QObject(parent), shared_(std::make_shared<Shared>()) {
  shared_->runner = this;
  shared_->index = std::move(index);
  // The thread holds the index and what it shares with the runner, and is not joined: a query
  // that waits for a page being added must not hold the window up as it closes.
  std::thread([shared = shared_] {
    std::unique_lock lock(shared->mutex);
    for (;;) {
      shared->changed.wait(lock, [&] { return !shared->runner || shared->next; });
      if (!shared->runner) return;
      Shared::Request request = std::move(*shared->next);
      shared->next.reset();
      lock.unlock();
      search::TSearchResults results;
      try {
        const std::u16string language = shared->index->LanguageOf(request.readingPage);
        results = shared->index->Find(request.query, language, request.offset, request.count);
      } catch (const std::exception& error) {
        qWarning("Search: the query could not be answered: %s", error.what());
      }
      lock.lock();
      SearchQueryRunner* runner = shared->runner;
      if (!runner) return;
      // A newer request asked meanwhile makes this answer one nobody waits for.
      if (shared->next || request.number <= shared->forgotten) continue;
      QMetaObject::invokeMethod(
          runner,
          [runner, number = request.number, results = std::move(results)] {
            if (runner->answered) runner->answered(number, results);
          },
          Qt::QueuedConnection);
    }
  }).detach();
}

SearchQueryRunner::~SearchQueryRunner() {
  std::lock_guard lock(shared_->mutex);
  shared_->runner = nullptr;
  shared_->next.reset();
  shared_->changed.notify_all();
}

std::uint64_t SearchQueryRunner::ask(std::u16string query, std::u16string readingPage,
                                     std::size_t offset, std::size_t count) {
  std::lock_guard lock(shared_->mutex);
  shared_->next = Shared::Request{++asked_, std::move(query), std::move(readingPage), offset, count};
  shared_->changed.notify_all();
  return asked_;
}

void SearchQueryRunner::forget() {
  std::lock_guard lock(shared_->mutex);
  shared_->next.reset();
  shared_->forgotten = asked_;
}

}  // namespace dochost
