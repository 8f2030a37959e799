/*
 * Bounds a log with a head that fills once and a tail that slides, and shortens long URLs.
 */
#include "base/AppLog.h"

#include "base/Text.h"

namespace dochost {

void TAppLog::Add(std::u16string line) {
  if (head_.size() < kHeadLines) {
    head_.push_back(std::move(line));
    return;
  }
  tail_.push_back(std::move(line));
  // The head never changes once full; past the limit the tail drops its oldest line, and the count
  // keeps Added() exact.
  if (tail_.size() > kTailLines) {
    tail_.pop_front();
    ++leftOut_;
  }
}

std::vector<std::u16string> TAppLog::Lines() const {
  std::vector<std::u16string> lines;
  lines.reserve(head_.size() + tail_.size() + (leftOut_ ? 1 : 0));
  lines.insert(lines.end(), head_.begin(), head_.end());
  if (leftOut_) lines.push_back(u"\u2026 (" + ToDecimal(leftOut_) + u" lines left out)");
  lines.insert(lines.end(), tail_.begin(), tail_.end());
  return lines;
}

std::u16string LoggedUrl(std::u16string_view url) {
  if (url.size() <= kLoggedUrlLength) return std::u16string(url);
  std::size_t cut = kLoggedUrlLength;
  // Never between the two halves of a surrogate pair.
  if (url[cut - 1] >= 0xD800 && url[cut - 1] <= 0xDBFF) --cut;
  // The length counts UTF-16 units, so a surrogate pair adds two.
  return std::u16string(url.substr(0, cut)) + u"\u2026 (" + ToDecimal(url.size()) + u" characters)";
}

}  // namespace dochost
