/*
 * Keeps recent crash times, oldest first, and reports when the window holds kLimit of them.
 */
#include "app/CrashLimit.h"

namespace dochost {

bool TCrashLimit::Crashed(std::int64_t nowMs) {
  crashes_.push_back(nowMs);
  while (!crashes_.empty() && nowMs - crashes_.front() > kWindowMs) crashes_.pop_front();
  // Crashes at 0, 5000 and 10000 reach the limit; with the third at 10001 the first has expired.
  if (static_cast<int>(crashes_.size()) < kLimit) return false;
  crashes_.clear();
  return true;
}

}  // namespace dochost
