#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "app/Paths.h"

namespace dochost::search {

// Where the index reads the documentation from. Pages are named by their path relative to
// the documentation folder, with '/' between folders.
class TPageSource {
 public:
  virtual ~TPageSource() = default;
  // Every page to index (.htm and .html files).
  virtual std::vector<std::u16string> Pages() = 0;
  // Pages left out of the list, with why, once Pages() has listed them: a name that is not
  // UTF-8, as "ch\xFF.htm", so that the reader can find the file; a named pipe, a device or a
  // link leading nowhere or out of the folder in place of a page.
  virtual std::vector<std::pair<std::u16string, std::u16string>> LeftOut() { return {}; }
  // The page's bytes, or nothing when it cannot be read, with why in `problem`. Called from
  // several threads at once.
  virtual std::optional<std::string> Read(const std::u16string& page, std::u16string& problem) = 0;
};

// Pages larger than this are not read: no page a person reads is near it, and the index
// would need many times its size.
inline constexpr std::size_t kMaxPageBytes = 32 * 1024 * 1024;

// The pages of a folder on disk. Only files inside the folder once links are resolved are
// listed and read: a link in the documentation that leads elsewhere is not followed.
class TFolderPageSource : public TPageSource {
 public:
  explicit TFolderPageSource(const std::u16string& folder);
  std::vector<std::u16string> Pages() override;
  std::vector<std::pair<std::u16string, std::u16string>> LeftOut() override { return leftOut_; }
  std::optional<std::string> Read(const std::u16string& page, std::u16string& problem) override;

 private:
  std::u16string folder_;
  TResolvedFolder resolved_;
  std::vector<std::pair<std::u16string, std::u16string>> leftOut_;
};

// The line standard error gets for a page left out, as "Search: left out en/a.htm: it is not a
// file": the page's name with its control characters escaped (EscapeControls), so that a name
// can neither move the reader's terminal nor break the line.
std::u16string LeftOutLine(std::u16string_view page, std::u16string_view reason);

// Whether a file name ends in .htm or .html, in any case.
bool IsPageName(std::u16string_view name);

}  // namespace dochost::search
