// Who speaks for the documentation: its pages, links resolved, and the chains of documents
// behind a request that it vouches for.

#include "app/Documentation.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string_view>
#include <system_error>

#include "app/Paths.h"
#include "base/Text.h"
#include "tests/support/Fakes.h"

namespace dochost::testing {
namespace {

namespace fs = std::filesystem;

// Gives each test two temporary folders: one that plays the documentation, holding an index.htm,
// and one outside it, reached from the first through a link named escape.
class DocumentationTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::ofstream(docs.path() / "index.htm") << "x";
    // With an error_code, create_directory_symlink reports a refusal instead of throwing, so on a
    // system that forbids links the other cases still run.
    std::error_code noLink;
    fs::create_directory_symlink(outside.path(), docs.path() / "escape", noLink);
    symlinks = !noLink;
  }
  // $F stands for the folder's file URL, without the '/' that follows it.
  std::u16string Url(std::u16string_view text) const {
    std::u16string out(text);
    const std::u16string folder = FileUrlFromPath(docs.path().u16string(), kNativeDelim);
    // Each search starts again at the front, so the loop ends only if the folder's URL holds no $F
    // itself. Text without $F, such as about:blank, comes back unchanged.
    for (auto at = out.find(u"$F"); at != std::u16string::npos; at = out.find(u"$F"))
      out.replace(at, 2, folder);
    return out;
  }

  TempFolder docs;
  TempFolder outside;
  bool symlinks = false;
  // Must stay below docs: members are built in order of declaration, and this one takes its path
  // from docs. It is built before SetUp adds the page and the link.
  TDocumentation documentation{docs.u16(), kNativeDelim};
};

TEST_F(DocumentationTest, ChainsItVouchesFor) {
  const struct {
    const char* name;
    std::vector<std::u16string_view> chain;  // from the sender up to the top
    std::u16string_view top;                 // the top the control shows; empty: the chain's last
    std::u16string_view foreign;             // empty: vouched for
  } cases[] = {
      {"TopPage", {u"$F/index.htm"}, {}, {}},
      {"FrameOfTheDocumentation", {u"$F/nav.htm", u"$F/index.htm"}, {}, {}},
      {"EmptyFrameCountsAsItsParent", {u"about:blank", u"$F/index.htm"}, {}, {}},
      {"SrcdocFrameCountsAsItsParent", {u"about:srcdoc", u"$F/index.htm"}, {}, {}},
      {"PopupThroughItsOpener", {u"$F/help.htm", u"$F/index.htm"}, u"$F/help.htm", {}},
      {"WrittenPopupThroughItsOpener", {u"about:blank", u"$F/index.htm"}, u"about:blank", {}},
      {"NoSender", {}, u"$F/index.htm", u"no page"},
      {"EmptyDocumentOfNobody", {u"about:blank"}, {}, u"no page"},
      {"WebPage", {u"https://example.com/"}, {}, u"https://example.com/"},
      {"DocumentationFramedByTheWeb", {u"$F/index.htm", u"https://example.com/"}, {},
       u"https://example.com/"},
      {"WebFrameInTheDocumentation", {u"https://example.com/", u"$F/index.htm"}, {},
       u"https://example.com/"},
      {"TopTheControlShowsDisagrees", {u"$F/index.htm"}, u"https://example.com/",
       u"https://example.com/"},
      {"FileBesideTheFolder", {u"$F/../other/page.htm"}, {}, u"$F/../other/page.htm"},
      {"SiblingWithTheSamePrefix", {u"$F-other/page.htm"}, {}, u"$F-other/page.htm"},
      {"ThroughALinkLeavingIt", {u"$F/escape/page.htm"}, {}, u"$F/escape/page.htm"},
  };
  for (const auto& c : cases) {
    if (std::string_view(c.name) == "ThroughALinkLeavingIt" && !symlinks) continue;
    std::vector<std::u16string> chain;
    for (const auto document : c.chain) chain.push_back(Url(document));
    // For {nav.htm, index.htm} without a top of its own, the top becomes index.htm. The popup
    // cases name theirs, because there the chain runs on to the opener, which is not the popup's
    // top.
    const std::u16string top = c.top.empty() ? (chain.empty() ? u"" : chain.back()) : Url(c.top);
    std::u16string foreign;
    EXPECT_EQ(documentation.Vouches(chain, top, &foreign), c.foreign.empty()) << c.name;
    // A refusal must also name the culprit: the first or a later document of the chain, the
    // disagreeing top, or "no page" when no document can be named.
    if (!c.foreign.empty()) {
      EXPECT_EQ(ToUtf8(foreign), ToUtf8(Url(c.foreign))) << c.name;
    }
  }
}

TEST_F(DocumentationTest, PagesAreFilesInsideTheFolderByTheirBytes) {
  EXPECT_TRUE(documentation.IsPage(Url(u"$F/index.htm")));
  // Neither sub nor missing.htm exists: a page is judged by where its address lies, not by whether
  // the file is there, and the fragment does not count against it.
  EXPECT_TRUE(documentation.IsPage(Url(u"$F/sub/missing.htm#x")));
  // The escapes are the UTF-8 bytes of U+FFFD, the replacement character. The address lies under
  // the folder and is still refused.
  EXPECT_FALSE(documentation.IsPage(Url(u"$F/%EF%BF%BD/page.htm")));
  EXPECT_FALSE(documentation.IsPage(u"https://example.com/index.htm"));
  EXPECT_FALSE(documentation.IsPage(u"about:blank"));
  if (symlinks) {
    EXPECT_FALSE(documentation.IsPage(Url(u"$F/escape/page.htm")));
  }
}

}  // namespace
}  // namespace dochost::testing
