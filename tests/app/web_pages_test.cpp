#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "app/WebPages.h"
#include "base/Text.h"

namespace dochost::testing {
namespace {

struct ChoiceCase {
  const char* name;
  const char16_t* content;
  TWebLinks platformDefault;
  TWebLinks choice;
};

const ChoiceCase kChoices[] = {
    {"Browser", u"browser", TWebLinks::Window, TWebLinks::Browser},
    {"AnyCaseAndSpaces", u"  Browser\n", TWebLinks::Window, TWebLinks::Browser},
    {"Window", u"window", TWebLinks::Browser, TWebLinks::Window},
    {"WindowInAnyCaseAndSpaces", u"\tWINDOW ", TWebLinks::Browser, TWebLinks::Window},
    {"WindowWhereItIsTheDefault", u"window", TWebLinks::Window, TWebLinks::Window},
    {"NoMetaElementWhereTheBrowserIsTheDefault", u"", TWebLinks::Browser, TWebLinks::Browser},
    {"NoMetaElementWhereTheWindowIsTheDefault", u"", TWebLinks::Window, TWebLinks::Window},
    {"AnythingElse", u"browsers", TWebLinks::Browser, TWebLinks::Browser},
    {"AnythingElseWhereTheWindowIsTheDefault", u"windows", TWebLinks::Window, TWebLinks::Window},
};

class WebLinksChoiceTest : public ::testing::TestWithParam<ChoiceCase> {};

TEST_P(WebLinksChoiceTest, PublisherChoiceReadFromTheMetaElement) {
  EXPECT_EQ(WebLinksChoice(GetParam().content, GetParam().platformDefault), GetParam().choice);
}

INSTANTIATE_TEST_SUITE_P(WebPages, WebLinksChoiceTest, ::testing::ValuesIn(kChoices),
                         [](const auto& info) { return std::string(info.param.name); });

struct HandOffCase {
  const char* name;
  const char16_t* url;
  bool fromDocumentation;
  TWebLinks choice;
  bool browser;
};

const HandOffCase kHandOffs[] = {
    {"WebLinkOfTheDocumentationWhenChosen", u"https://example.com/", true, TWebLinks::Browser,
     true},
    {"PlainHttp", u"http://example.com/a?b#c", true, TWebLinks::Browser, true},
    {"UpperCaseScheme", u"HTTPS://example.com/", true, TWebLinks::Browser, true},
    {"NotChosen", u"https://example.com/", true, TWebLinks::Window, false},
    // A web page's own links stay in the window: it gets no hand-off.
    {"LinkOnAWebPage", u"https://example.com/", false, TWebLinks::Browser, false},
    {"DocumentationPage", u"file:///dvd/page.htm", true, TWebLinks::Browser, false},
    {"FtpIsNotTheWeb", u"ftp://example.com/", true, TWebLinks::Browser, false},
    {"OtherScheme", u"vscode://file/x", true, TWebLinks::Browser, false},
};

class WebLinkHandOffTest : public ::testing::TestWithParam<HandOffCase> {};

TEST_P(WebLinkHandOffTest, OnlyTheDocumentationsWebLinksGoToTheBrowserAndOnlyWhenChosen) {
  const HandOffCase& c = GetParam();
  EXPECT_EQ(OpensWebLinkInBrowser(c.url, c.fromDocumentation, c.choice), c.browser);
}

INSTANTIATE_TEST_SUITE_P(WebPages, WebLinkHandOffTest, ::testing::ValuesIn(kHandOffs),
                         [](const auto& info) { return std::string(info.param.name); });

// A web address taking a window's top document without the documentation's hand-off.
struct TopWebCase {
  const char* name;
  TWebLinks choice;
  int readerInputAgeMs;
  TTopWebNavigation result;
};

const TopWebCase kTopWebCases[] = {
    {"WebPagesInTheWindow", TWebLinks::Window, -1, TTopWebNavigation::Load},
    {"ReaderJustClicked", TWebLinks::Browser, 40, TTopWebNavigation::Browser},
    {"ReaderClickedAMomentAgo", TWebLinks::Browser, kReaderActionMs, TTopWebNavigation::Browser},
    {"ReaderClickedLongAgo", TWebLinks::Browser, kReaderActionMs + 1, TTopWebNavigation::Refuse},
    {"ReaderNeverClicked", TWebLinks::Browser, -1, TTopWebNavigation::Refuse},
};

class TopWebNavigationTest : public ::testing::TestWithParam<TopWebCase> {};

TEST_P(TopWebNavigationTest, WebPageTakesTheWindowOnlyAsTheReaderAsks) {
  const TopWebCase& c = GetParam();
  EXPECT_EQ(TopWebNavigation(c.choice, c.readerInputAgeMs), c.result);
}

INSTANTIATE_TEST_SUITE_P(WebPages, TopWebNavigationTest, ::testing::ValuesIn(kTopWebCases),
                         [](const auto& info) { return std::string(info.param.name); });

struct BarCase {
  const char* name;
  const char16_t* top;
  bool documentation;
  bool shows;
  const char16_t* where;  // what the bar names
  bool browser;           // "Open in your browser" is offered
};

const BarCase kBars[] = {
    {"DocumentationPage", u"file:///dvd/index.htm", true, false, u"file:///dvd/index.htm", false},
    {"WebPage", u"https://docs.example.com/guide/intro.html?x=1#y", false, true,
     u"docs.example.com", true},
    {"WebPageWithPortAndUser", u"http://user:secret@Example.COM:8080/", false, true,
     u"example.com:8080", true},
    {"FileOutsideTheDocumentation", u"file:///media/dvd/Drivers/readme.htm", false, true,
     u"file:///media/dvd/Drivers/readme.htm", false},
    {"HostsOwnPage", u"data:text/html;base64,PGgxPg==", false, false,
     u"data:text/html;base64,PGgxPg==", false},
    {"NothingYet", u"about:blank", false, false, u"about:blank", false},
    {"Empty", u"", false, false, u"", false},
};

class WebBarTest : public ::testing::TestWithParam<BarCase> {};

TEST_P(WebBarTest, BarShowsWhileTheTopPageIsNotDocumentation) {
  const BarCase& c = GetParam();
  EXPECT_EQ(ShowsWebBar(c.top, c.documentation), c.shows);
  EXPECT_EQ(ToUtf8(WhereTheReaderIs(c.top)), ToUtf8(c.where));
  EXPECT_EQ(BrowserCanOpen(c.top), c.browser);
}

INSTANTIATE_TEST_SUITE_P(WebPages, WebBarTest, ::testing::ValuesIn(kBars),
                         [](const auto& info) { return std::string(info.param.name); });

// A frame layout whose content frame follows a web link shows the web page nearly whole: the
// bar shows for it; a small embedded frame (a video, a map) is part of the documentation page.
TEST(WebPages, WebPageInTheFrameTheReaderReadsHasTheBar) {
  const struct {
    double page, frame;
    bool reads;
  } cases[] = {
      {1000, 1000, true}, {1000, 600, true}, {1000, 500, false},
      {1000, 120, false}, {1000, 0, false},  {0, 0, false},
  };
  for (const auto& c : cases)
    EXPECT_EQ(ReadsWebFrame(c.page, c.frame), c.reads) << c.page << " " << c.frame;
}

// An empty document is judged by the page that made it: a web page's written page gets the bar,
// named after that page's site; the documentation's (a print view, a pop-up it wrote) does not.
TEST(WebPages, EmptyDocumentIsShownAsThePageThatMadeIt) {
  const struct {
    const char16_t* url;
    const char16_t* origin;
    const char16_t* shown;
    bool bar;
  } cases[] = {
      {u"about:blank", u"https://licence.example", u"https://licence.example/", true},
      {u"about:blank#x", u"http://127.0.0.1:8080", u"http://127.0.0.1:8080/", true},
      {u"about:srcdoc", u"https://licence.example", u"https://licence.example/", true},
      {u"about:blank", u"file://", u"about:blank", false},
      {u"about:blank", u"null", u"about:blank", false},
      {u"about:blank", u"", u"about:blank", false},
      {u"https://docs.example.com/", u"https://docs.example.com", u"https://docs.example.com/",
       true},
  };
  for (const auto& c : cases) {
    const std::u16string shown = ShownAddress(c.url, c.origin);
    EXPECT_EQ(ToUtf8(shown), ToUtf8(c.shown)) << ToUtf8(c.url) << " " << ToUtf8(c.origin);
    EXPECT_EQ(ShowsWebBar(shown, false), c.bar) << ToUtf8(c.url) << " " << ToUtf8(c.origin);
  }
  EXPECT_EQ(ToUtf8(WhereTheReaderIs(ShownAddress(u"about:blank", u"https://licence.example"))),
            "licence.example");
}

struct BackCase {
  const char* name;
  std::vector<bool> documentation;
  int current;
  int entry;
};

const BackCase kBacks[] = {
    {"OneWebPageAfterTheManual", {true, true, false}, 2, 1},
    {"SeveralWebPages", {true, false, false, false}, 3, 0},
    {"WentBackAlreadyAndForwardIsKept", {true, false, false, true}, 2, 0},
    {"NoDocumentationBefore", {false, false}, 1, -1},
    {"FirstEntry", {false}, 0, -1},
    {"CurrentBeyondTheList", {true, false}, 5, 0},
};

class BackToDocumentationTest : public ::testing::TestWithParam<BackCase> {};

TEST_P(BackToDocumentationTest, GoesToTheLastDocumentationPageBefore) {
  EXPECT_EQ(DocumentationEntryBefore(GetParam().documentation, GetParam().current),
            GetParam().entry);
}

INSTANTIATE_TEST_SUITE_P(WebPages, BackToDocumentationTest, ::testing::ValuesIn(kBacks),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(WebPages, OnlyTheStartPageGivesTheWindowItsIcon) {
  const std::u16string_view start = u"file:///media/dvd/index.htm";
  const struct {
    const char* name;
    std::u16string_view page;
    bool takes;
  } cases[] = {
      {"StartPage", u"file:///media/dvd/index.htm", true},
      {"StartPageAtAnAnchor", u"file:///media/dvd/index.htm#chapter2", true},
      {"StartPageWithAQuery", u"file:///media/dvd/index.htm?x=1", false},
      {"OtherDocumentationPage", u"file:///media/dvd/ch01.htm", false},
      {"WebPage", u"https://example.com/", false},
      {"WebPageNamingTheStartPageInItsFragment",
       u"https://example.com/#file:///media/dvd/index.htm", false},
      {"NoPageYet", u"", false},
  };
  for (const auto& c : cases) EXPECT_EQ(TakesPageIcon(c.page, start), c.takes) << c.name;
}

}  // namespace
}  // namespace dochost::testing
