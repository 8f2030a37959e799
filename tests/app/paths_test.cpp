// Start URLs, file URL parsing and the "inside the documentation folder" test.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <system_error>
#include <type_traits>

#include "app/Paths.h"
#include "base/Text.h"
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
  const fs::path notYetOutside = outside.path() / "not-yet";
  const fs::path outsideFromDocs = fs::path("..") / outside.path().filename();
  // Not every system lets a test create a symbolic link (Windows without the privilege, Wine).
  std::error_code noLink;
  const auto link = [&](const fs::path& target, const char* name) {
    if (!noLink) fs::create_directory_symlink(target, docs.path() / name, noLink);
  };
  link(outside.path(), "out");
  link(docs.path() / "sub", "in");
  // Links whose targets do not exist (yet) still lead there once someone creates them.
  link(notYetOutside, "dangling");
  link(outsideFromDocs / "not-yet", "dangling-relative");
  link(notYetOutside / "deeper", "dangling-deeper");
  link(docs.path() / "not-yet", "later");
  link(fs::path("sub") / "not-yet", "later-relative");
  link("out", "chain");
  link("dangling-relative", "chain-dangling");
  link("loop-b", "loop-a");
  link("loop-a", "loop-b");
  link("self", "self");
  if (noLink) GTEST_SKIP() << "no symbolic links here: " << noLink.message();
  const std::u16string f = docs.u16();

  struct {
    std::u16string path;
    bool inside;
  } cases[] = {
      {f + u"in/x", true},
      {f + u"out/x", false},
      {f + u"out", false},
      // ".." after a link leaves where the link leads, not the folder the link sits in.
      {f + u"out/../x", false},
      {f + u"out/../" + docs.path().filename().u16string() + u"/x", true},
      {f + u"in/../x", true},
      {f + u"dangling/x", false},
      {f + u"dangling", false},
      {f + u"dangling/", false},
      {f + u"dangling-relative/x", false},
      {f + u"dangling-relative", false},
      {f + u"dangling-deeper/../x", false},
      {f + u"dangling/../../" + docs.path().filename().u16string() + u"/x", true},
      {f + u"later/x", true},
      {f + u"later", true},
      {f + u"later-relative/x", true},
      {f + u"chain/x", false},
      {f + u"chain-dangling/x", false},
      {f + u"chain-dangling", false},
      // A loop resolves to nothing, so it is never inside.
      {f + u"loop-a/x", false},
      {f + u"loop-b", false},
      {f + u"self", false},
  };
  for (const auto& c : cases) EXPECT_EQ(IsInsideFolder(c.path, f), c.inside) << ToUtf8(c.path);

  // The folder goes through the same resolution, even when it is named through a link.
  EXPECT_TRUE(IsInsideFolder(f + u"sub/x", f + u"in/"));
  EXPECT_FALSE(IsInsideFolder(f + u"x", f + u"in/"));
  EXPECT_TRUE(IsInsideFolder(notYetOutside.u16string() + u"/x", f + u"dangling/"));
  EXPECT_FALSE(IsInsideFolder(f + u"x", f + u"loop-a/"));
}

// File names are bytes on Linux: a name that is not UTF-8 is checked as the very bytes the
// engine opens, never as text in which the byte became a replacement character.
TEST(Paths, FileUrlOfANameThatIsNotUtf8IsCheckedOnItsBytes) {
  if constexpr (!std::is_same_v<fs::path::value_type, char>) {
    GTEST_SKIP() << "file names are UTF-16 here";
  } else {
    TempFolder docs;
    TempFolder outside;
    std::ofstream(outside.path() / "foreign.htm") << "x";
    // A link named with the byte 0xFF that leads out, and a Latin-1 name ("caf\xE9.htm") that
    // is a page of the folder.
    fs::create_directory_symlink(outside.path(), docs.path() / "\xFF");
    std::ofstream(docs.path() / "caf\xE9.htm") << "x";
    const TResolvedFolder folder(docs.u16());
    const std::u16string base = FileUrlFromPath(docs.u16(), u'/');
    struct {
      std::u16string url;
      bool inside;
    } cases[] = {
        {base + u"%FF/foreign.htm", false},
        {base + u"%ff/foreign.htm", false},
        {base + u"%FF", false},
        {base + u"caf%E9.htm", true},
        {base + u"caf%C3%A9.htm", true},  // another name, missing, but inside
    };
    for (const auto& c : cases) {
      const auto path = FilePathFromFileUrl(c.url, u'/');
      ASSERT_TRUE(path.has_value()) << ToUtf8(c.url);
      EXPECT_EQ(folder.Contains(*path), c.inside) << ToUtf8(c.url);
    }
    // No text names these files: the text form of the URL has no path at all.
    EXPECT_FALSE(PathFromFileUrl(base + u"%FF/foreign.htm", u'/').has_value());
    EXPECT_FALSE(PathFromFileUrl(base + u"caf%E9.htm", u'/').has_value());
    EXPECT_FALSE(FilePathFromFileUrl(base + u"x\xD800.htm", u'/').has_value());
    // What a lossy conversion leaves of the byte: the file opened may be another.
    EXPECT_FALSE(FilePathFromFileUrl(base + u"%EF%BF%BD/foreign.htm", u'/').has_value());
    EXPECT_FALSE(FilePathFromFileUrl(base + u"\xFFFD/foreign.htm", u'/').has_value());
    EXPECT_FALSE(FilePathFromFileUrl(u"http://example.com/%FF", u'/').has_value());
  }
}

struct FolderCase {
  const char* name;
  std::u16string executable;
  char16_t delim;
  std::u16string delimiters;
  std::u16string folder;
};

const FolderCase kFolders[] = {
    {"LinuxFolder", u"/media/dvd/dochost", u'/', u"/", u"/media/dvd/"},
    {"LinuxRoot", u"/dochost", u'/', u"/", u"/"},
    {"WindowsFolder", u"E:\\Docs\\dochost.exe", u'\\', u"\\:", u"E:\\Docs\\"},
    {"WindowsDriveRootNoDoubledSeparator", u"E:\\dochost.exe", u'\\', u"\\:", u"E:\\"},
    {"WindowsDriveRelative", u"E:dochost.exe", u'\\', u"\\:", u"E:\\"},
};

class ExecutableFolderTest : public ::testing::TestWithParam<FolderCase> {};

TEST_P(ExecutableFolderTest, EndsWithExactlyOneSeparator) {
  FakeSystem system;
  system.params = {GetParam().executable};
  system.delim = GetParam().delim;
  system.delimiters = GetParam().delimiters;
  EXPECT_EQ(ExecutableFolder(system), GetParam().folder);
}

INSTANTIATE_TEST_SUITE_P(Paths, ExecutableFolderTest, ::testing::ValuesIn(kFolders),
                         [](const auto& info) { return std::string(info.param.name); });

// The documentation folder's address is the start page's up to its last '/', as the engine
// writes it: the folder's own characters and escapes stay as they are.
TEST(Paths, FolderUrlIsThePagesAddressUpToItsLastSlash) {
  const struct {
    const char* name;
    std::u16string_view page;
    std::u16string_view folder;
  } cases[] = {
      {"StartPage", u"file:///media/dvd/index.htm", u"file:///media/dvd/"},
      {"EscapedFolder", u"file:///media/My%20Docs/%C3%BC/index.htm",
       u"file:///media/My%20Docs/%C3%BC/"},
      {"Root", u"file:///index.htm", u"file:///"},
      {"Share", u"file://server/share/index.htm", u"file://server/share/"},
      {"AlreadyAFolder", u"file:///media/dvd/", u"file:///media/dvd/"},
      {"NoSlash", u"index.htm", u""},
  };
  for (const auto& c : cases) EXPECT_EQ(ToUtf8(FolderUrl(c.page)), ToUtf8(c.folder)) << c.name;
}

}  // namespace
}  // namespace dochost::testing
