/*
 * Pairs reports of one key from opposite sides: Arrive takes the waiting partner and returns what
 * that one carried, or queues the report and sets a timer.
 */
#include "app/PairedReports.h"

#include <algorithm>
#include <utility>

namespace dochost {

std::optional<bool> TPairedReports::Arrive(TSide side, const std::u16string& key, bool carries,
                                           std::function<void()> givenUp) {
  const auto other = std::find_if(waiting_.begin(), waiting_.end(), [&](const TWaiting& report) {
    return report.side != side && report.key == key;
  });
  if (other != waiting_.end()) {
    const bool carried = other->carries;
    waiting_.erase(other);
    return carried;
  }
  const std::uint64_t id = next_++;
  waiting_.push_back({side, key, carries, id});
  // Pairing does not cancel this timer; the id, unlike the key, cannot hit a newer report.
  clock_.RunLater(waitMs_, [this, id, givenUp = std::move(givenUp)] {
    const auto report = std::find_if(waiting_.begin(), waiting_.end(),
                                     [id](const TWaiting& waiting) { return waiting.id == id; });
    if (report == waiting_.end()) return;
    // Removed first, so a givenUp that calls Arrive no longer meets this report.
    waiting_.erase(report);
    if (givenUp) givenUp();
  });
  return std::nullopt;
}

}  // namespace dochost
