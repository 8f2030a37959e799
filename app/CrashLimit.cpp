#include "app/CrashLimit.h"

#include "app/NavigationPolicy.h"

namespace dochost {

bool TCrashLimit::Crashed(std::int64_t nowMs) {
  crashes_.push_back(nowMs);
  while (!crashes_.empty() && nowMs - crashes_.front() > kWindowMs) crashes_.pop_front();
  if (static_cast<int>(crashes_.size()) < kLimit) return false;
  crashes_.clear();
  return true;
}

TAfterRendererStop AfterRendererStop(TCrashLimit& limit, bool normalEnd, bool hostPageShown,
                                     std::int64_t nowMs) {
  if (normalEnd) return TAfterRendererStop::Nothing;
  if (hostPageShown) return TAfterRendererStop::HostPageAgain;
  return limit.Crashed(nowMs) ? TAfterRendererStop::GiveUp : TAfterRendererStop::PageAgain;
}

bool ShowsCrashedPageAtItsAddress(std::u16string_view scheme) {
  return EngineLoadsScheme(scheme) && scheme != u"data";
}

}  // namespace dochost
