#pragma once

// What the host does when the page's renderer stops: a crashed page is shown again (at its own
// address where it has one the engine loads, else at the start page), but one whose renderer
// keeps crashing would only loop, so after TCrashLimit::kLimit crashes within kWindowMs the host
// gives up on it and shows its own page; the host's own page is shown again whatever happens.

#include <cstdint>
#include <deque>
#include <string>
#include <string_view>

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

enum class TAfterRendererStop {
  Nothing,        // it ended as asked (the page was closed)
  HostPageAgain,  // the host's own page is shown again: it stays through any number of crashes
  PageAgain,      // the page is shown again
  GiveUp,         // it keeps crashing: the host's page says so instead of reloading
};

// What follows a stop of the page's renderer at `nowMs`: only a crash of a page of the
// documentation or the web (neither a normal end nor the host's own page) counts towards
// `limit`.
TAfterRendererStop AfterRendererStop(TCrashLimit& limit, bool normalEnd, bool hostPageShown,
                                     std::int64_t nowMs);

// Whether a crashed page is shown again at its own address (`scheme`, in lower case, is its
// scheme) rather than at the start page: not when the engine would not load it, nor for a
// data: page, whose address is no page of the documentation to go back to.
bool ShowsCrashedPageAtItsAddress(std::u16string_view scheme);

// How the page's renderer ended, as the log line says it.
enum class TRendererEnd { Crashed, Killed, Stopped };

// The log line for a stop of the page's renderer and what followed it ("The page's renderer
// crashed; showing the page again"); none for a normal end, which the host does nothing about.
std::u16string RendererStopLine(TRendererEnd end, TAfterRendererStop after);

}  // namespace dochost
