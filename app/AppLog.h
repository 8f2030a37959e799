#pragma once

#include <string>
#include <vector>

namespace dochost {

// The diagnostic log: plain lines, appended in order, kept in memory for the whole run and
// written to log.txt only when the host was started with "-log".
class TAppLog {
 public:
  void Add(std::u16string line) { lines_.push_back(std::move(line)); }
  const std::vector<std::u16string>& Lines() const { return lines_; }

 private:
  std::vector<std::u16string> lines_;
};

}  // namespace dochost
