#pragma once

#include <cstddef>
#include <deque>
#include <string>
#include <string_view>
#include <vector>

namespace dochost {

// The diagnostic log: plain lines, appended in order, kept in memory for the whole run and
// written to log.txt only when the host was started with "-log".
//
// Pages decide how much gets logged, so the log is bounded: it keeps the first kHeadLines
// lines and the most recent kTailLines, and one line in between says how many were left out.
class TAppLog {
 public:
  static constexpr std::size_t kHeadLines = 10000;
  static constexpr std::size_t kTailLines = 100000;

  void Add(std::u16string line);
  // The lines as they will be written.
  std::vector<std::u16string> Lines() const;
  // The number of lines added in all, those left out included.
  std::size_t Added() const { return head_.size() + tail_.size() + leftOut_; }

 private:
  std::vector<std::u16string> head_;
  std::deque<std::u16string> tail_;
  std::size_t leftOut_ = 0;
};

// A page's URL as it stands in a log line: whole up to kLoggedUrlLength characters; a longer
// one is cut there and followed by "… (N characters)", N being its whole length.
inline constexpr std::size_t kLoggedUrlLength = 2000;
std::u16string LoggedUrl(std::u16string_view url);

}  // namespace dochost
