#include "tests/support/Fakes.h"

#include <stdlib.h>

namespace dochost::testing {

TempFolder::TempFolder() {
  std::string pattern = (std::filesystem::temp_directory_path() / "dochost-test-XXXXXX").string();
  path_ = std::filesystem::canonical(mkdtemp(pattern.data()));
}

TempFolder::~TempFolder() {
  std::error_code ignored;
  std::filesystem::permissions(path_, std::filesystem::perms::owner_all,
                               std::filesystem::perm_options::add, ignored);
  std::filesystem::remove_all(path_, ignored);
}

std::u16string TempFolder::u16() const {
  return path_.u16string() + u"/";
}

}  // namespace dochost::testing
