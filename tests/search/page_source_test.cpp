// Which files of a documentation folder are read: pages only, and none reached through a link
// that leads out of the folder.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "search/PageSource.h"
#include "tests/support/Fakes.h"

namespace dochost::search {
namespace {

namespace fs = std::filesystem;
using dochost::testing::TempFolder;

void Write(const fs::path& path, const std::string& text) {
  fs::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary) << text;
}

TEST(FolderPageSource, ListsPagesInSubfoldersButNotOtherFiles) {
  TempFolder docs;
  Write(docs.path() / "index.htm", "<p>a</p>");
  Write(docs.path() / "de" / "Setup.HTML", "<p>b</p>");
  Write(docs.path() / "files" / "notes.txt", "c");
  Write(docs.path() / "style.css", "d");
  fs::create_directories(docs.path() / "folder.htm");
  TFolderPageSource source(docs.u16());
  EXPECT_EQ(source.Pages(), (std::vector<std::u16string>{u"de/Setup.HTML", u"index.htm"}));
  EXPECT_EQ(source.Read(u"de/Setup.HTML"), std::optional<std::string>("<p>b</p>"));
}

TEST(FolderPageSource, LinksLeadingOutOfTheFolderAreNotFollowed) {
  TempFolder docs, outside;
  Write(outside.path() / "secret.htm", "<p>secret</p>");
  Write(docs.path() / "inside.htm", "<p>inside</p>");
  fs::create_symlink(outside.path() / "secret.htm", docs.path() / "linked.htm");
  fs::create_directory_symlink(outside.path(), docs.path() / "linked-folder");
  fs::create_symlink(docs.path() / "inside.htm", docs.path() / "alias.htm");
  TFolderPageSource source(docs.u16());
  EXPECT_EQ(source.Pages(), (std::vector<std::u16string>{u"alias.htm", u"inside.htm"}));
  EXPECT_EQ(source.Read(u"linked.htm"), std::nullopt);
  EXPECT_EQ(source.Read(u"../" + outside.path().filename().u16string() + u"/secret.htm"),
            std::nullopt);
  EXPECT_EQ(source.Read(u"linked-folder/secret.htm"), std::nullopt);
}

}  // namespace
}  // namespace dochost::search
