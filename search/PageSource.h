#pragma once

#include <optional>
#include <string>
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
  // The page's bytes, or nothing when it cannot be read.
  virtual std::optional<std::string> Read(const std::u16string& page) = 0;
};

// The pages of a folder on disk. Only files inside the folder once links are resolved are
// listed and read: a link in the documentation that leads elsewhere is not followed.
class TFolderPageSource : public TPageSource {
 public:
  explicit TFolderPageSource(const std::u16string& folder);
  std::vector<std::u16string> Pages() override;
  std::optional<std::string> Read(const std::u16string& page) override;

 private:
  std::u16string folder_;
  TResolvedFolder resolved_;
};

// Whether a file name ends in .htm or .html, in any case.
bool IsPageName(std::u16string_view name);

}  // namespace dochost::search
