#pragma once

// Two reports of one navigation, in either order: the engine's, which names no sender, and the
// page-side code's, which does (a frame a document wrote with a command as its src; a link to a
// file outside the folder). Whichever comes first waits for the other a while, through the
// browser control's clock; after that it is given up.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "app/Platform.h"

namespace dochost {

class TPairedReports {
 public:
  enum class TSide { Engine, Page };

  // Both reports of a navigation leave the page together: the other one is long overdue after
  // this.
  static constexpr int kWaitMs = 1500;

  explicit TPairedReports(TTMSFMXWebBrowser& clock, int waitMs = kWaitMs)
      : clock_(clock), waitMs_(waitMs) {}

  // The report of `side` for `key`, carrying `carries` (whether the documentation sent it, for
  // a page's report). When the other side's report for the key waits, it is taken and what it
  // carries returned; otherwise this one waits, and `givenUp` runs if the other does not come in
  // time.
  std::optional<bool> Arrive(TSide side, const std::u16string& key, bool carries,
                             std::function<void()> givenUp = nullptr);

 private:
  struct TWaiting {
    TSide side;
    std::u16string key;
    bool carries;
    std::uint64_t id;
  };

  TTMSFMXWebBrowser& clock_;
  int waitMs_;
  std::vector<TWaiting> waiting_;
  std::uint64_t next_ = 0;
};

}  // namespace dochost
