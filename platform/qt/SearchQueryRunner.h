#pragma once

#include <QObject>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "search/SearchIndex.h"

namespace dochost {

// Answers the search panel's queries on a thread of its own, so that the window never waits
// for the index: one query at a time, the newest asked replacing any not yet begun, each answer
// told to the GUI thread. The thread may outlive the runner.
class SearchQueryRunner : public QObject {
  Q_OBJECT
 public:
  SearchQueryRunner(std::shared_ptr<search::TSearchIndex> index, QObject* parent);
  // Never waits for the thread: a query being answered is left to end alone, telling no one.
  ~SearchQueryRunner() override;

  // Asks for the results of `query` from the `offset`th on, at most `count`, the pages in the
  // language of `readingPage` (the page the reader is on, relative to the documentation
  // folder; empty for none) first. Returns the request's number, which its answer carries.
  std::uint64_t ask(std::u16string query, std::u16string readingPage, std::size_t offset,
                    std::size_t count);
  // Forgets the requests asked so far: none of them is answered.
  void forget();

  // Called on the GUI thread with a request's number and its results.
  std::function<void(std::uint64_t number, const search::TSearchResults& results)> answered;

 private:
  // What the runner shares with the thread.
  struct Shared;
  std::shared_ptr<Shared> shared_;
  std::uint64_t asked_ = 0;
};

}  // namespace dochost
