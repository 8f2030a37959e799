// Start URLs, file URL parsing and the "inside the documentation folder" test.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <system_error>

#include "app/Paths.h"
#include "app/Text.h"
#include "tests/support/Fakes.h"

namespace dochost::testing {
namespace {

namespace fs = std::filesystem;

struct UrlCase {
  const char* name;
  std::u16string path;
  char16_t delim;
  std::u16string url;
};

const UrlCase kUrls[] = {
    {"PlainFolder", u"/media/dvd/index.htm", u'/', u"file:///media/dvd/index.htm"},
    {"RootFolder", u"/index.htm", u'/', u"file:///index.htm"},
    // Characters with a meaning in URLs must not cut the path short.
    {"SpaceHashPercentQuery", u"/m/My Docs #1 100% ?/index.htm", u'/',
     u"file:///m/My%20Docs%20%231%20100%25%20%3F/index.htm"},
    {"NonAscii", u"/m/Handb\u00fccher/index.htm", u'/', u"file:///m/Handb%C3%BCcher/index.htm"},
    {"WindowsDrive", u"E:\\Docs\\index.htm", u'\\', u"file:///E:/Docs/index.htm"},
    {"WindowsDriveRoot", u"E:\\index.htm", u'\\', u"file:///E:/index.htm"},
    {"WindowsShare", u"\\\\server\\share\\index.htm", u'\\', u"file://server/share/index.htm"},
};

class FileUrlTest : public ::testing::TestWithParam<UrlCase> {};

TEST_P(FileUrlTest, BuildsAUrlThatNamesExactlyThePath) {
  EXPECT_EQ(ToUtf8(FileUrlFromPath(GetParam().path, GetParam().delim)), ToUtf8(GetParam().url));
}

TEST_P(FileUrlTest, UrlLeadsBackToThePath) {
  const auto path = PathFromFileUrl(GetParam().url, GetParam().delim);
  ASSERT_TRUE(path.has_value());
  EXPECT_EQ(ToUtf8(*path), ToUtf8(GetParam().path));
}

INSTANTIATE_TEST_SUITE_P(Paths, FileUrlTest, ::testing::ValuesIn(kUrls),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Paths, NonFileUrlsHaveNoPath) {
  for (const char16_t* url : {u"http://example.com/x", u"about:blank", u"", u"file:/", u"fil"})
    EXPECT_FALSE(PathFromFileUrl(url, u'/').has_value()) << ToUtf8(url);
  EXPECT_FALSE(PathFromFileUrl(u"file://otherhost/x", u'/').has_value());
}

TEST(Paths, QueryAndFragmentAreNotPartOfThePath) {
  EXPECT_EQ(PathFromFileUrl(u"file:///d/page.htm?x=1#top", u'/'), u"/d/page.htm");
}

TEST(Paths, InsideFolderResolvesDots) {
  TempFolder docs;
  fs::create_directories(docs.path() / "sub");
  fs::create_directories(docs.path().string() + "-sibling");
  const std::u16string f = docs.u16();

  struct {
    std::u16string path;
    bool inside;
  } cases[] = {
      {f, true},
      {f + u"sub/x.txt", true},
      {f + u"missing/deeper/file", true},
      {f + u"sub/../x", true},
      {f + u"..", false},
      {f + u"sub/../../x", false},
      {docs.path().u16string() + u"-sibling/x", false},
      {u"/etc/passwd", false},
      // Text with no file name form (a lone surrogate) is refused, not thrown.
      {f + u"sub/x\xD800", false},
      {f + u"\xDC00/../x", false},
      // A NUL would cut the path short where the system reads it.
      {f + std::u16string(u"a\0b", 3), false},
  };
  for (const auto& c : cases) EXPECT_EQ(IsInsideFolder(c.path, f), c.inside) << ToUtf8(c.path);
  fs::remove(docs.path().string() + "-sibling");
}

TEST(Paths, InsideFolderResolvesLinks) {
  TempFolder docs;
  TempFolder outside;
  fs::create_directories(docs.path() / "sub");
  // Not every system lets a test create a symbolic link (Windows without the privilege, Wine).
  std::error_code noLink;
  fs::create_directory_symlink(outside.path(), docs.path() / "out", noLink);
  if (!noLink) fs::create_directory_symlink(docs.path() / "sub", docs.path() / "in", noLink);
  if (noLink) GTEST_SKIP() << "no symbolic links here: " << noLink.message();
  const std::u16string f = docs.u16();

  struct {
    std::u16string path;
    bool inside;
  } cases[] = {
      {f + u"in/x", true},
      {f + u"out/x", false},
      {f + u"out", false},
  };
  for (const auto& c : cases) EXPECT_EQ(IsInsideFolder(c.path, f), c.inside) << ToUtf8(c.path);
}

}  // namespace
}  // namespace dochost::testing
