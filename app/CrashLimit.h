#pragma once

// When to stop showing a crashed page again: a page whose renderer keeps crashing would only
// loop, so after `limit` crashes within `windowMs` the host gives up on it.

#include <cstdint>
#include <deque>

namespace dochost {

class TCrashLimit {
 public:
  static constexpr int kLimit = 3;
  static constexpr std::int64_t kWindowMs = 10000;

  // Counts a crash at `nowMs` (a steady clock); true when it is the last one allowed, after
  // which the count starts afresh.
  bool Crashed(std::int64_t nowMs);

 private:
  std::deque<std::int64_t> crashes_;
};

}  // namespace dochost
