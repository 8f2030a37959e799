// What the host's page for a file the engine could not load says of it.

#include <gtest/gtest.h>

#include <optional>

#include "app/HostPages.h"

namespace dochost::testing {
namespace {

TEST(HostPages, OnlyAFileThatCannotBeReadGetsTheHostsPageNamingWhy) {
  const struct {
    const char* name;
    bool outsideFolder;
    bool exists;
    bool readableFile;
    std::optional<THostText> says;
  } cases[] = {
      {"MissingFile", false, false, false, THostText::FileMissing},
      // A file that cannot be read, or a folder of that name.
      {"UnreadableFileOrFolder", false, true, false, THostText::FileUnreadable},
      // The engine failed for some other reason; its own page says which.
      {"ReadableFile", false, true, true, std::nullopt},
      // Refused by the host, whatever the file is: a program, an archive, a folder beside the
      // documentation.
      {"ReadableFileOutsideTheFolder", true, true, true, THostText::FileOutsideFolder},
      {"FolderOutsideTheFolder", true, true, false, THostText::FileOutsideFolder},
  };
  for (const auto& c : cases)
    EXPECT_EQ(FileNotOpened(c.outsideFolder, c.exists, c.readableFile), c.says) << c.name;
}

}  // namespace
}  // namespace dochost::testing
