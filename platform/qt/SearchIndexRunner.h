#pragma once

#include <QObject>
#include <cstddef>
#include <memory>

namespace dochost {

namespace search {
class TPageSource;
class TSearchIndex;
}  // namespace search

// Builds the search index on a thread of its own and tells the GUI thread how far it got; the
// thread may outlive the runner.
class SearchIndexRunner : public QObject {
  Q_OBJECT
 public:
  explicit SearchIndexRunner(QObject* parent);
  // Never waits for the thread: a build still running is told to stop and left to end alone,
  // telling no one.
  ~SearchIndexRunner() override;

  // Starts building from `source`; the index answers with the pages read so far meanwhile.
  void start(std::unique_ptr<search::TPageSource> source);
  // The index being built or built; null until started.
  const std::shared_ptr<search::TSearchIndex>& index() const { return index_; }

 signals:
  // Every few pages, and after the last.
  void progress(std::size_t done, std::size_t total);
  // The build ended, whole or not.
  void built();

 private:
  // What the runner shares with the thread.
  struct Shared;
  std::shared_ptr<search::TSearchIndex> index_;
  std::shared_ptr<Shared> shared_;
};

}  // namespace dochost
