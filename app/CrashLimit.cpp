/*
 * Decides what follows when the page's renderer stops, and words the log line for it.
 * AfterRendererStop settles the outcome and feeds the crash counter only for a crash that may
 * count; the counter keeps its times between calls, so one TCrashLimit has to live as long as the
 * window it watches. The outcome then goes to RendererStopLine, while ShowsCrashedPageAtItsAddress
 * settles where a page that is shown again comes back.
 */
#include "app/CrashLimit.h"

#include "app/NavigationPolicy.h"
#include "base/Text.h"

namespace dochost {

// Keeps a sliding window of crash times, oldest first. Only the front is tested for age, so times
// must not run backwards between calls. A crash exactly kWindowMs old still counts: crashes at 0,
// 4000 and 10000 ms give true at the third, while 0, 4000 and 10001 drop the first and give false.
bool TCrashLimit::Crashed(std::int64_t nowMs) {
  // Added before the old times are dropped; its own age is 0, so the loop below stops at it at the
  // latest.
  crashes_.push_back(nowMs);
  while (!crashes_.empty() && nowMs - crashes_.front() > kWindowMs) crashes_.pop_front();
  if (static_cast<int>(crashes_.size()) < kLimit) return false;
  // Without this, a crash soon after giving up would find the old ones still in the window and
  // give up again at once, so a retry by the reader would get no fresh attempts.
  crashes_.clear();
  return true;
}

// The order of the tests matters because Crashed changes the counter: a normal end and a crash of
// the host's own page return before it is called, and so use up none of the page's allowed
// crashes.
TAfterRendererStop AfterRendererStop(TCrashLimit& limit, bool normalEnd, bool hostPageShown,
                                     std::int64_t nowMs) {
  if (normalEnd) return TAfterRendererStop::Nothing;
  if (hostPageShown) return TAfterRendererStop::HostPageAgain;
  return limit.Crashed(nowMs) ? TAfterRendererStop::GiveUp : TAfterRendererStop::PageAgain;
}

// The comparison is exact, so a scheme in upper case would slip past the data: test.
bool ShowsCrashedPageAtItsAddress(std::u16string_view scheme) {
  return EngineLoadsScheme(scheme) && scheme != u"data";
}

// The verb comes from how the renderer ended, the rest from what followed. HostPageAgain and
// PageAgain share the last ending.
std::u16string RendererStopLine(TRendererEnd end, TAfterRendererStop after) {
  if (after == TAfterRendererStop::Nothing) return {};
  std::u16string line = u"The page's renderer ";
  line += end == TRendererEnd::Crashed  ? u"crashed"
          : end == TRendererEnd::Killed ? u"was killed"
                                        : u"stopped";
  // The numbers come from the limit's own constants, so the log follows them when they change:
  // "crashed 3 times within 10 seconds; not reloading". The division drops any part of a second.
  if (after == TAfterRendererStop::GiveUp)
    return line + u" " + ToDecimal(TCrashLimit::kLimit) + u" times within " +
           ToDecimal(TCrashLimit::kWindowMs / 1000) + u" seconds; not reloading";
  return line + u"; showing the page again";
}

}  // namespace dochost
