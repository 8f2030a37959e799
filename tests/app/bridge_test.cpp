// The command bridge: what each navigation a page makes does, through recording fakes.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <system_error>

#include "app/Main.h"
#include "app/Paths.h"
#include "app/Text.h"
#include "tests/support/Fakes.h"

namespace dochost::testing {
namespace {

namespace fs = std::filesystem;

// Replaces "$F" with the documentation folder (ending with '/').
std::u16string Expand(std::u16string_view text, const std::u16string& folder) {
  std::u16string out(text);
  for (auto at = out.find(u"$F"); at != std::u16string::npos; at = out.find(u"$F"))
    out.replace(at, 2, folder);
  return out;
}

class BridgeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    fs::create_directories(docs.path() / "Manuals");
    std::ofstream(docs.path() / "index.htm") << "<p>start</p>";
    std::ofstream(docs.path() / "Manuals" / "Guide.pdf") << "%PDF";
    // Not every system lets a test create a symbolic link (Windows without the privilege,
    // Wine): the cases that need one are skipped there.
    std::error_code noLink;
    fs::create_directory_symlink(outside.path(), docs.path() / "escape", noLink);
    symlinks = !noLink;
    system.delim = kNativeDelim;
    system.delimiters = NativeFolderDelimiters();
    system.params = {docs.u16() + u"dochost"};
    form.FormCreate();
  }

  // Sends one navigation as a page of the documentation folder would.
  TTMSFMXCustomWebBrowserBeforeNavigateParams Send(const std::u16string& url,
                                                   std::u16string source = u"$F/index.htm") {
    TTMSFMXCustomWebBrowserBeforeNavigateParams params;
    params.URL = url;
    params.SourceURL = Expand(source, DocsUrl());
    params.TopURL = DocsUrl() + u"/index.htm";
    browser.OnBeforeNavigate(params);
    return params;
  }

  // The documentation folder as the file URL the browser control reports for its pages,
  // without the '/' that would follow.
  std::u16string DocsUrl() const { return FileUrlFromPath(docs.path().u16string(), kNativeDelim); }

  std::vector<std::u16string> LogAfterReceived() const {
    const auto& lines = form.AppLog().Lines();
    return std::vector<std::u16string>(lines.begin() + 1, lines.end());
  }

  TempFolder docs;
  TempFolder outside;
  bool symlinks = false;  // docs/escape links to outside
  FakeApplication application;
  FakeWindow window;
  FakeBrowser browser;
  FakeSystem system;
  FakeLocale locale;
  TForm1 form{application, window, browser, system, locale};
};

struct CommandCase {
  const char* name;
  std::u16string_view url;
  std::vector<std::u16string_view> opened;   // what the shell is asked to open ($F = folder)
  std::optional<std::u16string_view> title;  // caption and application title afterwards
  std::vector<std::u16string_view> scripts;  // script run in the page
  bool cancel;                               // navigation stopped
};

const CommandCase kCommandCases[] = {
    {"OpenFolderPassesSeparatorsUnchanged",
     u"openfolder://Manuals/Guide.pdf",
     {u"$FManuals/Guide.pdf"},
     {},
     {},
     true},
    {"OpenFolderAloneOpensTheFolderItself", u"openfolder://", {u"$F"}, {}, {}, true},
    {"OpenFolderDoesNotDecodeEscapes",
     u"openfolder://Read%20Me.txt",
     {u"$FRead%20Me.txt"},
     {},
     {},
     true},
    {"OpenBrowserPrefixesHttp",
     u"openbrowser://www.example.com/support?id=7",
     {u"http://www.example.com/support?id=7"},
     {},
     {},
     true},
    {"ChangeTitleDecodesPlusAndUtf8",
     u"changetitle://User+Guide%20%C3%A9dition",
     {},
     u"User Guide \u00e9dition",
     {},
     true},
    {"ChangeTitleEmptyClearsTitle", u"changetitle://", {}, u"", {}, true},
    {"CloseMenuIsOnlyCancelled", u"changeclosemenu://whatever", {}, {}, {}, true},
    {"GetLanguageCallsSetLanguage", u"getlanguage://", {}, {}, {u"setLanguage(\"ENWW\")"}, true},
    {"PrefixAfterOtherTextStillCounts",
     u"file:///E:/x/getlanguage://",
     {},
     {},
     {u"setLanguage(\"ENWW\")"},
     true},
    // Both commands run; each argument is cut from the whole URL.
    {"TwoPrefixesRunBothCommands",
     u"openfolder://changetitle://X",
     {u"$Fchangetitle://X"},
     u"hangetitle://X",
     {},
     true},
    {"OrdinaryLinkLoads", u"file:///somewhere/page2.htm", {}, {}, {}, false},
    {"WebAddressLoads", u"https://www.example.com/", {}, {}, {}, false},
    {"PrefixesAreCaseSensitive", u"OPENFOLDER://Manuals", {}, {}, {}, false},
};

class CommandTest : public BridgeTest, public ::testing::WithParamInterface<CommandCase> {};

TEST_P(CommandTest, CarriesOutExactlyTheCommandsInTheUrl) {
  const CommandCase& c = GetParam();
  const auto params = Send(std::u16string(c.url));

  std::vector<std::u16string> expectedOpened;
  for (auto o : c.opened) expectedOpened.push_back(Expand(o, docs.u16()));
  EXPECT_EQ(system.opened, expectedOpened);
  if (c.title) {
    EXPECT_EQ(window.caption, *c.title);
    EXPECT_EQ(application.title, *c.title);
  } else {
    EXPECT_EQ(window.caption, u"");
  }
  EXPECT_EQ(browser.scripts, std::vector<std::u16string>(c.scripts.begin(), c.scripts.end()));
  EXPECT_EQ(params.Cancel, c.cancel);
  EXPECT_EQ(form.AppLog().Lines().front(), u"Received command: " + std::u16string(c.url));
}

INSTANTIATE_TEST_SUITE_P(Bridge, CommandTest, ::testing::ValuesIn(kCommandCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(BridgeTest, GetLanguageLogsTheWholeDecisionInOrder) {
  locale.language = 1033;
  Send(u"getlanguage://");
  EXPECT_EQ(form.AppLog().Lines(), (std::vector<std::u16string>{
                                       u"Received command: getlanguage://",
                                       u"Language from GetUserDefaultUILanguage: 1033",
                                       u"Checking 1033 against 1031",
                                       u"Checking 1033 against 1033",
                                       u"Found en-US",
                                       u"Found ENWW in language utility.",
                                       u"Language from GetLocaleName: ENWW",
                                       u"Command to send to browser: setLanguage(\"ENWW\")",
                                   }));
}

TEST_F(BridgeTest, GetLanguageAnswersTheUsersLanguage) {
  locale.language = 1031;
  Send(u"getlanguage://");
  EXPECT_EQ(browser.scripts, std::vector<std::u16string>{u"setLanguage(\"DEWW\")"});
}

// An undecodable title changes nothing, says so, and stops the commands after it.
TEST_F(BridgeTest, UndecodableTitleKeepsTitleAndSkipsLaterCommands) {
  window.caption = u"Old";
  application.title = u"Old";
  for (const char16_t* url : {u"changetitle://%E9getlanguage://", u"changetitle://%4",
                              u"changetitle://%zz", u"changetitle://%"}) {
    const auto params = Send(url);
    EXPECT_TRUE(params.Cancel) << ToUtf8(url);
  }
  EXPECT_EQ(window.caption, u"Old");
  EXPECT_EQ(application.title, u"Old");
  EXPECT_TRUE(browser.scripts.empty());
  EXPECT_EQ(form.AppLog().Lines()[1],
            u"Title not changed: the text after the prefix is not valid URL encoding");
}

struct RefusedOpenCase {
  const char* name;
  std::u16string_view argument;
  bool throughLink = false;  // reaches outside through the symbolic link docs/escape
};

const RefusedOpenCase kRefusedOpens[] = {
    {"DotDotLeavesFolder", u"../../etc/passwd"},
    {"DotDotAfterSubfolder", u"Manuals/../../x"},
    {"SymlinkLeavesFolder", u"escape/secret.txt", true},
    {"SymlinkItselfPointsOut", u"escape", true},
    // Text with no file name form is refused, not thrown.
    {"LoneSurrogate", u"Manuals/\xD800"},
};

class RefusedOpenTest : public BridgeTest, public ::testing::WithParamInterface<RefusedOpenCase> {};

TEST_P(RefusedOpenTest, OpenFolderNeverLeavesTheDocumentationFolder) {
  if (GetParam().throughLink && !symlinks) GTEST_SKIP() << "no symbolic links here";
  const auto params = Send(u"openfolder://" + std::u16string(GetParam().argument));
  EXPECT_TRUE(system.opened.empty());
  EXPECT_TRUE(params.Cancel);
  EXPECT_EQ(LogAfterReceived(), std::vector<std::u16string>{
                                    u"Refused to open a path outside the documentation folder: " +
                                    docs.u16() + std::u16string(GetParam().argument)});
}

INSTANTIATE_TEST_SUITE_P(Bridge, RefusedOpenTest, ::testing::ValuesIn(kRefusedOpens),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(BridgeTest, AbsoluteLookingArgumentStaysInsideTheFolder) {
  // The argument is appended to the folder, so a leading '/' cannot reach the root.
  Send(u"openfolder:///etc/passwd");
  EXPECT_EQ(system.opened, std::vector<std::u16string>{docs.u16() + u"/etc/passwd"});
}

struct SourceCase {
  const char* name;
  std::u16string_view source;  // the document that sent the command ($F = file://folder)
};

const SourceCase kForeignSources[] = {
    {"WebPage", u"http://127.0.0.1:8000/evil.htm"},
    {"NoPageBehindIt", u""},
    {"LocalFileOutsideTheFolder", u"file:///tmp/elsewhere/page.htm"},
    {"SiblingFolderWithSamePrefix", u"$F-other/page.htm"},
    {"InlineFrame", u"about:srcdoc"},
};

class ForeignSourceTest : public BridgeTest, public ::testing::WithParamInterface<SourceCase> {};

TEST_P(ForeignSourceTest, CommandsFromOutsideTheDocumentationAreRefused) {
  for (const char16_t* url : {u"openfolder://Manuals/Guide.pdf", u"openbrowser://example.com",
                              u"changetitle://Pwned", u"getlanguage://", u"changeclosemenu://"}) {
    const auto params = Send(url, std::u16string(GetParam().source));
    EXPECT_TRUE(params.Cancel) << ToUtf8(url);
  }
  EXPECT_TRUE(system.opened.empty());
  EXPECT_TRUE(browser.scripts.empty());
  EXPECT_EQ(window.caption, u"");
  EXPECT_EQ(form.AppLog().Lines().size(), 10u);  // a received and a refused line each
}

INSTANTIATE_TEST_SUITE_P(Bridge, ForeignSourceTest, ::testing::ValuesIn(kForeignSources),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(BridgeTest, CommandFromAFrameWithAWebPageOnTopIsRefused) {
  TTMSFMXCustomWebBrowserBeforeNavigateParams params;
  params.URL = u"openfolder://Manuals/Guide.pdf";
  params.SourceURL = DocsUrl() + u"/index.htm";
  params.TopURL = u"http://127.0.0.1/frameset.htm";
  browser.OnBeforeNavigate(params);
  EXPECT_TRUE(system.opened.empty());
  EXPECT_TRUE(params.Cancel);
}

TEST_F(BridgeTest, CommandFromASubfolderPageIsHonoured) {
  fs::create_directories(docs.path() / "de");
  Send(u"openfolder://Manuals/Guide.pdf", u"$F/de/seite.htm");
  EXPECT_EQ(system.opened.size(), 1u);
}

// A mail or phone link the browser control reports.
struct ExternalLinkCase {
  const char* name;
  std::u16string_view url;
  std::u16string_view top;  // the top-level document shown ($F = file://folder)
  bool topFrame;            // the link replaces the top-level document
  bool opened;              // handed to the desktop
};

const ExternalLinkCase kExternalLinks[] = {
    {"MailtoFromADocumentationPage", u"mailto:support@example.com?subject=Guide", u"$F/index.htm",
     true, true},
    {"TelFromASubfolderPage", u"tel:+49-30-1234", u"$F/de/seite.htm", true, true},
    {"SchemeInCapitals", u"MAILTO:support@example.com", u"$F/index.htm", true, true},
    {"WebPageOnTop", u"mailto:x@example.com", u"http://127.0.0.1:8000/evil.htm", true, false},
    {"FileOutsideTheFolderOnTop", u"mailto:x@example.com", u"file:///tmp/elsewhere/a.htm", true,
     false},
    {"NoPageShown", u"mailto:x@example.com", u"", true, false},
    // A frame may hold a web page, whose script the engine reports like a click.
    {"LinkInsideAFrame", u"mailto:x@example.com", u"$F/index.htm", false, false},
    {"OtherScheme", u"ssh://example.com/", u"$F/index.htm", true, false},
    {"SchemeOnlyStartsAlike", u"mailtox:x@example.com", u"$F/index.htm", true, false},
};

class ExternalLinkTest : public BridgeTest,
                         public ::testing::WithParamInterface<ExternalLinkCase> {};

TEST_P(ExternalLinkTest, OnlyTheDocumentationsTopPageReachesTheDesktop) {
  const ExternalLinkCase& c = GetParam();
  fs::create_directories(docs.path() / "de");
  TExternalLinkParams params;
  params.URL = std::u16string(c.url);
  params.TopURL = Expand(c.top, DocsUrl());
  params.TopFrame = c.topFrame;
  browser.OnExternalLink(params);
  const std::u16string url(c.url);
  EXPECT_EQ(system.opened,
            c.opened ? std::vector<std::u16string>{url} : std::vector<std::u16string>{});
  EXPECT_EQ(
      form.AppLog().Lines(),
      std::vector<std::u16string>{
          (c.opened ? u"Opened with the desktop: " : u"Refused to hand to the desktop: ") + url});
}

INSTANTIATE_TEST_SUITE_P(Bridge, ExternalLinkTest, ::testing::ValuesIn(kExternalLinks),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(BridgeTest, StartPageIsAFileUrlOfTheExecutableFolder) {
  form.FormShow();
  ASSERT_EQ(browser.navigated.size(), 1u);
  EXPECT_EQ(browser.navigated[0], DocsUrl() + u"/index.htm");
}

TEST_F(BridgeTest, MenuIsDetachedAtCreation) {
  EXPECT_EQ(form.MainMenu(), nullptr);
}

}  // namespace
}  // namespace dochost::testing
