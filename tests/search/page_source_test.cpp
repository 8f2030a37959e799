// Which files of a documentation folder are read: pages only, and none reached through a link
// that leads out of the folder.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include <sys/stat.h>

#include "search/PageSource.h"
#include "tests/support/Fakes.h"

namespace dochost::search {
namespace {

namespace fs = std::filesystem;
using dochost::testing::TempFolder;

// Creates missing parent folders first, so a test can name a nested page directly. The file is
// closed on return, before any source looks at it.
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
  // A folder whose name ends like a page's must not be listed as one.
  fs::create_directories(docs.path() / "folder.htm");
  TFolderPageSource source(docs.u16());
  // Names are relative to the folder, use forward slashes and keep their case, and the extension
  // matches in either case. The list is expected in sorted order.
  EXPECT_EQ(source.Pages(), (std::vector<std::u16string>{u"de/Setup.HTML", u"index.htm"}));
  std::u16string problem;
  EXPECT_EQ(source.Read(u"de/Setup.HTML", problem), std::optional<std::string>("<p>b</p>"));
}

TEST(FolderPageSource, LinksLeadingOutOfTheFolderAreNotFollowed) {
  TempFolder docs, outside;
  Write(outside.path() / "secret.htm", "<p>secret</p>");
  Write(docs.path() / "inside.htm", "<p>inside</p>");
  fs::create_symlink(outside.path() / "secret.htm", docs.path() / "linked.htm");
  fs::create_directory_symlink(outside.path(), docs.path() / "linked-folder");
  fs::create_symlink(docs.path() / "inside.htm", docs.path() / "alias.htm");
  TFolderPageSource source(docs.u16());
  // What counts is where a link ends: alias.htm leads to a page inside and stays, while both links
  // to the other folder drop out.
  EXPECT_EQ(source.Pages(), (std::vector<std::u16string>{u"alias.htm", u"inside.htm"}));
  std::u16string problem;
  // Reading has to check for itself, because a name can be asked for that the listing never gave.
  EXPECT_EQ(source.Read(u"linked.htm", problem), std::nullopt);
  // Leaves the folder through its parent, with no link involved.
  EXPECT_EQ(source.Read(u"../" + outside.path().filename().u16string() + u"/secret.htm", problem),
            std::nullopt);
  EXPECT_EQ(source.Read(u"linked-folder/secret.htm", problem), std::nullopt);
}

// Files that are not pages a reader wrote, in place of pages: each is refused at once, with why,
// and never read whole.
TEST(FolderPageSource, PipeOrHugeFileInPlaceOfAPageHangsOrExhaustsMemory) {
  TempFolder docs;
  Write(docs.path() / "good.htm", "<p>good</p>");
  // Opening a pipe for reading normally blocks until a writer comes, and none ever does here, so a
  // source that simply opened it would hang this test.
  ASSERT_EQ(mkfifo((docs.path() / "pipe.htm").c_str(), 0600), 0);
  {
    // Sparse: 20 GB on the disk's books, nothing on the disk.
    std::ofstream(docs.path() / "sparse.htm", std::ios::binary) << "<p>";
  }
  // The ull suffix makes the product 64 bits wide; 21474836480 does not fit into 32.
  fs::resize_file(docs.path() / "sparse.htm", 20ull * 1024 * 1024 * 1024);
  { std::ofstream(docs.path() / "limit.htm", std::ios::binary) << "<p>"; }
  // One byte above the limit, the smallest size that has to be refused.
  fs::resize_file(docs.path() / "limit.htm", kMaxPageBytes + 1);
  TFolderPageSource source(docs.u16());
  struct Case {
    std::u16string page;
    std::u16string problem;
  };
  const Case cases[] = {
      {u"pipe.htm", u"it is not a file"},
      {u"sparse.htm", u"it is larger than 32 MiB"},
      {u"limit.htm", u"it is larger than 32 MiB"},
      {u"missing.htm", u"it cannot be read"},
  };
  for (const Case& c : cases) {
    std::u16string problem;
    EXPECT_EQ(source.Read(c.page, problem), std::nullopt) << c.page.size();
    EXPECT_EQ(problem, c.problem);
  }
  std::u16string problem;
  // The same source still reads an ordinary page after all the refusals.
  EXPECT_EQ(source.Read(u"good.htm", problem), std::optional<std::string>("<p>good</p>"));
}

TEST(FolderPageSource, NameThatIsNotUtf8StopsTheListing) {
  TempFolder docs;
  Write(docs.path() / "a.htm", "<p>a</p>");
  Write(docs.path() / "z.htm", "<p>z</p>");
  // Latin-1 names, as older media carry them: a page, and a folder holding one.
  Write(docs.path() / std::string("caf\xE9.htm"), "<p>cafe</p>");
  Write(docs.path() / std::string("d\xFF") / "inner.htm", "<p>inner</p>");
  TFolderPageSource source(docs.u16());
  // Names that cannot be converted do not end the listing; the pages around them are still found.
  EXPECT_EQ(source.Pages(), (std::vector<std::u16string>{u"a.htm", u"z.htm"}));
  // Sorted here because the order in which a folder's entries turn up is not fixed. The bad byte
  // is spelled out as \xE9 or \xFF, and for the badly named folder it is the page inside that is
  // reported.
  auto leftOut = source.LeftOut();
  std::sort(leftOut.begin(), leftOut.end());
  EXPECT_EQ(leftOut, (std::vector<std::pair<std::u16string, std::u16string>>{
                         {u"caf\\xE9.htm", u"its name is not UTF-8"},
                         {u"d\\xFF/inner.htm", u"its name is not UTF-8"}}));
}

// Entries named as pages that are not files of the folder are left out of the list, each
// with why, so that the publisher hears of every page the search left out.
TEST(FolderPageSource, PipeOrLinkInPlaceOfAPageIsLeftOutUnsaid) {
  TempFolder docs, outside;
  Write(docs.path() / "good.htm", "<p>good</p>");
  Write(outside.path() / "secret.htm", "<p>secret</p>");
  ASSERT_EQ(mkfifo((docs.path() / "pipe.htm").c_str(), 0600), 0);
  fs::create_symlink(docs.path() / "gone.htm", docs.path() / "dangling.htm");
  fs::create_symlink(outside.path() / "secret.htm", docs.path() / "linked.htm");
  fs::create_directories(docs.path() / "folder.htm");
  TFolderPageSource source(docs.u16());
  EXPECT_EQ(source.Pages(), std::vector<std::u16string>{u"good.htm"});
  auto leftOut = source.LeftOut();
  std::sort(leftOut.begin(), leftOut.end());
  EXPECT_EQ(leftOut, (std::vector<std::pair<std::u16string, std::u16string>>{
                         {u"dangling.htm", u"it cannot be read"},
                         {u"linked.htm", u"it leads out of the documentation folder"},
                         {u"pipe.htm", u"it is not a file"}}));
}

// The line standard error gets for a page left out: the name as one line of characters that
// show, whatever the file system allows in it.
TEST(FolderPageSource, LeftOutPagesNameMovesTheTerminal) {
  EXPECT_EQ(LeftOutLine(u"en/a\x1B]0;owned\x07\n\u202Eb.htm", u"it is not a file"),
            u"Search: left out en/a\\x1B]0;owned\\x07\\x0A\\u202Eb.htm: it is not a file");
  EXPECT_EQ(LeftOutLine(u"caf\\xE9.htm", u"its name is not UTF-8"),
            u"Search: left out caf\\xE9.htm: its name is not UTF-8");
}

}  // namespace
}  // namespace dochost::search
