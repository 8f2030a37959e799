// The command bridge: what each navigation a page makes does, through recording fakes.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <optional>
#include <system_error>
#include <type_traits>

#include "app/Main.h"
#include "app/NavigationPolicy.h"
#include "app/Paths.h"
#include "base/Text.h"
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
    // Where file names are bytes, a link whose name is the byte 0xFF (no UTF-8) leads out too.
    if constexpr (std::is_same_v<fs::path::value_type, char>)
      if (symlinks) fs::create_directory_symlink(outside.path(), docs.path() / "\xFF");
    system.delim = kNativeDelim;
    system.delimiters = NativeFolderDelimiters();
    system.params = {docs.u16() + u"dochost"};
    form.FormCreate();
  }

  // Sends one navigation as the browser control reports it: by default stopped in the
  // documentation's start page. `chain` lists the documents from the sender up to the top
  // ($F = file://folder); the top shown is the chain's last unless given.
  TTMSFMXCustomWebBrowserBeforeNavigateParams Send(
      const std::u16string& url, std::vector<std::u16string_view> chain = {u"$F/index.htm"},
      std::optional<std::u16string_view> top = {}, bool newWindow = false) {
    TTMSFMXCustomWebBrowserBeforeNavigateParams params;
    params.URL = url;
    for (auto source : chain) params.SourceChain.push_back(Expand(source, DocsUrl()));
    params.TopURL = top ? Expand(*top, DocsUrl())
                        : (chain.empty() ? std::u16string() : params.SourceChain.back());
    params.NewWindow = newWindow;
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

TEST_F(BridgeTest, LanguageAnswerGoesToThePageThatAsked) {
  // A pop-up's page asks: its own top page gets the answer, not the window's.
  FakeBrowser popup;
  TTMSFMXCustomWebBrowserBeforeNavigateParams params;
  params.URL = u"getlanguage://";
  params.SourceChain = {DocsUrl() + u"/help.htm", DocsUrl() + u"/index.htm"};
  params.TopURL = DocsUrl() + u"/help.htm";
  params.Sender = &popup;
  browser.OnBeforeNavigate(params);
  EXPECT_EQ(popup.scripts, std::vector<std::u16string>{u"setLanguage(\"ENWW\")"});
  EXPECT_TRUE(browser.scripts.empty());
  Send(u"getlanguage://");
  EXPECT_EQ(browser.scripts, std::vector<std::u16string>{u"setLanguage(\"ENWW\")"});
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

// Who sent a navigation: the documents from the sender up to the top as the control's
// page-side code read them, and the top as the control itself knows it.
struct SenderCase {
  const char* name;
  std::vector<std::u16string_view> chain;  // $F = file://folder
  std::optional<std::u16string_view> top;  // the chain's last unless given
  bool documentation;                      // services are given
  std::u16string_view named;               // the document a refusal names
};

const SenderCase kSenders[] = {
    {"StartPage", {u"$F/index.htm"}, {}, true, u""},
    {"SubfolderPage", {u"$F/de/seite.htm"}, {}, true, u""},
    {"DocumentationFrameInDocumentationTop", {u"$F/de/seite.htm", u"$F/index.htm"}, {}, true, u""},
    {"WebPage", {u"http://127.0.0.1:8000/evil.htm"}, {}, false, u"http://127.0.0.1:8000/evil.htm"},
    {"NoPageBehindIt", {}, {}, false, u"no page"},
    {"LocalFileOutsideTheFolder",
     {u"file:///tmp/elsewhere/page.htm"},
     {},
     false,
     u"file:///tmp/elsewhere/page.htm"},
    {"SiblingFolderWithSamePrefix", {u"$F-other/page.htm"}, {}, false, u"$F-other/page.htm"},
    // Empty documents count as the document that made them.
    {"InlineFrameOfTheDocumentation", {u"about:srcdoc", u"$F/index.htm"}, {}, true, u""},
    {"BlankFrameOfTheDocumentation",
     {u"about:blank", u"$F/de/seite.htm", u"$F/index.htm"},
     {},
     true,
     u""},
    {"BlankFrameOfAWebPage",
     {u"about:blank", u"http://127.0.0.1/frameset.htm", u"$F/index.htm"},
     {},
     false,
     u"http://127.0.0.1/frameset.htm"},
    {"BlankWithNothingBehindIt", {u"about:blank"}, {}, false, u"no page"},
    {"BlankBelowABlankOfNobody", {u"about:blank", u"about:blank"}, {}, false, u"no page"},
    // A pop-up's chain goes on with its opener's.
    {"PopupWrittenByTheDocumentation",
     {u"about:blank", u"$F/index.htm"},
     u"about:blank",
     true,
     u""},
    {"DocumentationPopup", {u"$F/de/seite.htm", u"$F/index.htm"}, u"$F/de/seite.htm", true, u""},
    {"PopupOfAWebPage",
     {u"about:blank", u"http://127.0.0.1/evil.htm"},
     u"about:blank",
     false,
     u"http://127.0.0.1/evil.htm"},
    {"DocumentationFrameBelowAWebPage",
     {u"$F/de/seite.htm", u"http://127.0.0.1/frameset.htm", u"$F/index.htm"},
     {},
     false,
     u"http://127.0.0.1/frameset.htm"},
    // The chain says documentation, but the control shows something else on top.
    {"ChainDisagreesWithTheTopShown",
     {u"$F/index.htm"},
     u"http://127.0.0.1/frameset.htm",
     false,
     u"http://127.0.0.1/frameset.htm"},
    {"NothingShownOnTop", {u"$F/index.htm"}, u"", false, u"no page"},
    // The byte would turn into a replacement character as text, naming a missing file inside.
    {"PageThroughALinkNamedWithAByteThatIsNotUtf8",
     {u"$F/%FF/page.htm"},
     {},
     false,
     u"$F/%FF/page.htm"},
    {"TopThroughALinkNamedWithAByteThatIsNotUtf8",
     {u"$F/index.htm"},
     u"$F/%FF/page.htm",
     false,
     u"$F/%FF/page.htm"},
};

class SenderTest : public BridgeTest, public ::testing::WithParamInterface<SenderCase> {
 protected:
  void SetUp() override {
    BridgeTest::SetUp();
    fs::create_directories(docs.path() / "de");
  }
};

TEST_P(SenderTest, CommandsOnlyFromTheDocumentationUpToTheTop) {
  const SenderCase& c = GetParam();
  for (const char16_t* url : {u"openfolder://Manuals/Guide.pdf", u"openbrowser://example.com",
                              u"changetitle://Pwned", u"getlanguage://", u"changeclosemenu://"}) {
    const auto params = Send(url, c.chain, c.top);
    EXPECT_TRUE(params.Cancel) << ToUtf8(url);
  }
  if (c.documentation) {
    EXPECT_EQ(system.opened.size(), 2u);
    EXPECT_EQ(window.caption, u"Pwned");
    EXPECT_EQ(browser.scripts.size(), 1u);
    return;
  }
  EXPECT_TRUE(system.opened.empty());
  EXPECT_TRUE(browser.scripts.empty());
  EXPECT_EQ(window.caption, u"");
  const auto lines = form.AppLog().Lines();
  ASSERT_EQ(lines.size(), 10u);  // a received and a refused line each
  EXPECT_EQ(lines[1], u"Refused command from " + Expand(c.named, DocsUrl()) +
                          u": not a page of the documentation folder");
}

TEST_P(SenderTest, DesktopLinksOnTheSameTerms) {
  const SenderCase& c = GetParam();
  const std::u16string url = u"mailto:support@example.com?subject=Guide";
  const auto params = Send(url, c.chain, c.top);
  EXPECT_TRUE(params.Cancel);
  EXPECT_EQ(system.opened,
            c.documentation ? std::vector<std::u16string>{url} : std::vector<std::u16string>{});
  EXPECT_EQ(LogAfterReceived(),
            std::vector<std::u16string>{(c.documentation ? u"Opened with the desktop: "
                                                         : u"Refused to hand to the desktop: ") +
                                        url});
}

TEST_P(SenderTest, NewWindowsOpenAsPopupsOnlyForTheDocumentation) {
  const SenderCase& c = GetParam();
  const auto params = Send(u"https://www.example.com/", c.chain, c.top, true);
  EXPECT_TRUE(params.Cancel);
  // The page shown stays: a pop-up never replaces it.
  EXPECT_TRUE(browser.navigated.empty());
  EXPECT_EQ(params.Popup, c.documentation);
  if (c.documentation) {
    EXPECT_TRUE(LogAfterReceived().empty());
  } else {
    EXPECT_EQ(LogAfterReceived(), std::vector<std::u16string>{u"Refused a new window from " +
                                                              Expand(c.named, DocsUrl()) +
                                                              u": https://www.example.com/"});
  }
}

TEST_P(SenderTest, ScriptPrintOnTheSameTerms) {
  const SenderCase& c = GetParam();
  std::vector<std::u16string> sources;
  for (auto source : c.chain) sources.push_back(Expand(source, DocsUrl()));
  const std::u16string top =
      c.top ? Expand(*c.top, DocsUrl()) : (sources.empty() ? std::u16string() : sources.back());
  EXPECT_EQ(form.ScriptMayPrint(sources, top), c.documentation);
  if (c.documentation) {
    EXPECT_TRUE(form.AppLog().Lines().empty());
  } else {
    EXPECT_EQ(form.AppLog().Lines(),
              std::vector<std::u16string>{u"Refused to print for " + Expand(c.named, DocsUrl()) +
                                          u": not a page of the documentation folder"});
  }
}

INSTANTIATE_TEST_SUITE_P(Bridge, SenderTest, ::testing::ValuesIn(kSenders),
                         [](const auto& info) { return std::string(info.param.name); });

// A linked file the engine does not show, as the window reports it: the desktop gets the
// documentation's own path, everything else is logged and left to the window.
TEST_F(BridgeTest, LinkedFileHandOffsAreLoggedAsEveryHandOff) {
  const std::u16string guide = DocsUrl() + u"/Manuals/Guide.pdf";
  TLinkedFile file;
  file.url = guide;
  file.documentation = true;
  file.engineShows = false;
  file.fromDocumentation = true;
  EXPECT_EQ(form.LinkedFile(file), TLinkedFileDestination::Desktop);
  EXPECT_EQ(system.opened,
            std::vector<std::u16string>{docs.u16() + u"Manuals" + kNativeDelim + u"Guide.pdf"});
  file.fromDocumentation = false;
  EXPECT_EQ(form.LinkedFile(file), TLinkedFileDestination::Refuse);
  const std::u16string web = u"https://example.com/tool.zip";
  TLinkedFile download;
  download.url = web;
  download.engineShows = false;
  EXPECT_EQ(form.LinkedFile(download), TLinkedFileDestination::OfferBrowser);
  EXPECT_EQ(system.opened.size(), 1u);
  EXPECT_EQ(form.AppLog().Lines(),
            (std::vector<std::u16string>{u"Opened with the desktop: " + guide,
                                         u"Refused to hand to the desktop: " + guide,
                                         u"Not downloaded: " + web}));
}

TEST_F(BridgeTest, BrowserButtonHandsOverOnlyWebAddresses) {
  form.OpenInBrowser(u"https://example.com/tool.zip");
  form.OpenInBrowser(u"file:///etc/passwd");
  form.OpenInBrowser(u"javascript:alert(1)");
  EXPECT_EQ(system.opened, std::vector<std::u16string>{u"https://example.com/tool.zip"});
  EXPECT_EQ(form.AppLog().Lines(),
            (std::vector<std::u16string>{u"Opened with the desktop: https://example.com/tool.zip",
                                         u"Refused to hand to the desktop: file:///etc/passwd",
                                         u"Refused to hand to the desktop: javascript:alert(1)"}));
}

TEST_F(BridgeTest, CommandInANewWindowRunsAsACommand) {
  // window.open('openfolder://...') or a command link with target="_blank".
  const auto params = Send(u"openfolder://Manuals/Guide.pdf", {u"$F/index.htm"}, {}, true);
  EXPECT_TRUE(params.Cancel);
  EXPECT_FALSE(params.Popup);
  EXPECT_EQ(system.opened, std::vector<std::u16string>{docs.u16() + u"Manuals/Guide.pdf"});
  EXPECT_TRUE(browser.navigated.empty());
}

struct DesktopLinkCase {
  const char* name;
  std::u16string_view url;
  bool opened;  // handed to the desktop when a documentation page follows it
};

const DesktopLinkCase kDesktopLinks[] = {
    {"Mailto", u"mailto:support@example.com?subject=Guide", true},
    {"Tel", u"tel:+49-30-1234", true},
    {"SchemeInCapitals", u"MAILTO:support@example.com", true},
    // Neither loaded nor handed to the desktop: the engine's handler refuses other schemes.
    {"OtherScheme", u"ssh://example.com/", false},
    {"SchemeOnlyStartsAlike", u"mailtox:x@example.com", false},
};

class DesktopLinkTest : public BridgeTest, public ::testing::WithParamInterface<DesktopLinkCase> {};

TEST_P(DesktopLinkTest, OnlyMailAndPhoneLinksReachTheDesktop) {
  const std::u16string url(GetParam().url);
  Send(url);
  EXPECT_EQ(system.opened,
            GetParam().opened ? std::vector<std::u16string>{url} : std::vector<std::u16string>{});
}

INSTANTIATE_TEST_SUITE_P(Bridge, DesktopLinkTest, ::testing::ValuesIn(kDesktopLinks),
                         [](const auto& info) { return std::string(info.param.name); });

// What the engine may load: of the local files only the documentation's own, whoever asks. A
// file outside the folder is never shown: a frame keeps what it had; the window goes on only to
// be refused the file (and shows the host's page saying why), or, for a page the reader's
// browser could show, waits for the page-side report of who led there, which none sends here.
struct LoadCase {
  const char* name;
  std::u16string_view url;  // $F = file://folder
  bool inFrame;
  std::u16string_view shown;  // the top page shown
  bool goesOn;
  bool refused = true;
};

const LoadCase kLoads[] = {
    {"DocumentationPage", u"$F/Manuals/page.htm", false, u"$F/index.htm", true, false},
    {"DocumentationPageInAFrame", u"$F/Manuals/page.htm", true, u"$F/index.htm", true, false},
    {"StartPageWithQueryAndFragment", u"$F/index.htm?x=1#top", false, u"$F/index.htm", true,
     false},
    {"DocumentationPageFromAnywhere", u"$F/index.htm", false, u"file:///etc/x.htm", true, false},
    {"PageBesideTheFolder", u"$F/../Drivers/readme.htm", false, u"$F/index.htm", false},
    {"FileOutsideTheFolder", u"file:///etc/passwd", false, u"$F/index.htm", true},
    {"FolderOutsideTheFolder", u"file:///usr/share/", false, u"$F/index.htm", true},
    {"PageBesideTheFolderInAFrame", u"$F/../Drivers/readme.htm", true, u"$F/index.htm", false},
    {"FileOutsideInAFrame", u"file:///etc/passwd", true, u"$F/index.htm", false},
    {"FolderOutsideInAFrame", u"file:///usr/share/", true, u"$F/index.htm", false},
    {"SiblingFolderWithSamePrefixInAFrame", u"$F-other/page.htm", true, u"$F/index.htm", false},
    {"FileOnAnotherHostInAFrame", u"file://server/share/page.htm", true, u"$F/index.htm", false},
    {"ThroughALinkLeavingTheFolderInAFrame", u"$F/escape/page.htm", true, u"$F/index.htm", false},
    {"ThroughALinkLeavingTheFolder", u"$F/escape/page.htm", false, u"$F/index.htm", false},
    {"NameNotUtf8InAFrame", u"$F/%FF/page.htm", true, u"$F/index.htm", false},
    {"NameWithAReplacementCharacterInAFrame", u"$F/%EF%BF%BD/page.htm", true, u"$F/index.htm",
     false},
    {"OutsideFileFromAnOutsideFile", u"file:///etc/passwd", false, u"$F/../Drivers/readme.htm",
     true},
    {"OutsideFileFromAWebPage", u"file:///etc/passwd", false, u"https://www.example.com/", true},
    {"WebAddress", u"https://www.example.com/", false, u"$F/index.htm", true, false},
    {"HostsOwnMessagePage", u"data:text/html,<p>x</p>", false, u"$F/index.htm", true, false},
};

class LoadTest : public BridgeTest, public ::testing::WithParamInterface<LoadCase> {};

TEST_P(LoadTest, OnlyTheDocumentationsOwnFilesAreShown) {
  const LoadCase& c = GetParam();
  if (std::u16string_view(c.url).find(u"escape") != std::u16string_view::npos && !symlinks)
    GTEST_SKIP() << "no symbolic links here";
  const std::u16string url = Expand(c.url, DocsUrl());
  // Reported by the engine, with no sender it can vouch for.
  TTMSFMXCustomWebBrowserBeforeNavigateParams params;
  params.URL = url;
  params.TopURL = Expand(c.shown, DocsUrl());
  params.MainFrame = !c.inFrame;
  browser.OnBeforeNavigate(params);
  EXPECT_EQ(params.Cancel, !c.goesOn);
  browser.RunPending();
  EXPECT_EQ(LogAfterReceived(),
            c.refused ? std::vector<std::u16string>{
                            u"Refused to load a file outside the documentation folder: " + url}
                      : std::vector<std::u16string>{});
  EXPECT_TRUE(system.opened.empty());
}

INSTANTIATE_TEST_SUITE_P(Bridge, LoadTest, ::testing::ValuesIn(kLoads),
                         [](const auto& info) { return std::string(info.param.name); });

// A page beside the documentation folder that the documentation led to goes to the reader's
// browser: the engine's report of the navigation (no sender) and the page-side report (the
// sender) meet, in either order; neither alone hands anything over.
struct OutsideLinkCase {
  const char* name;
  std::u16string_view url;              // $F = file://folder
  bool engineReports;                   // the engine's report of the navigation comes
  bool pageReportsFirst;                // the page-side report comes before the engine's
  std::vector<std::u16string_view> chain;  // the page-side report's sender; empty: none comes
  bool opened;
};

const OutsideLinkCase kOutsideLinks[] = {
    {"EngineThenPage", u"$F/../Drivers/readme.htm", true, false, {u"$F/index.htm"}, true},
    {"PageThenEngine", u"$F/../Drivers/readme.htm", true, true, {u"$F/index.htm"}, true},
    {"FromADocumentationFrame", u"$F/../Drivers/readme.htm#setup", true, true,
     {u"$F/nav.htm", u"$F/index.htm"}, true},
    {"PdfBesideTheFolder", u"$F/../Drivers/manual.pdf", true, false, {u"$F/index.htm"}, true},
    {"FromAWebPage", u"$F/../Drivers/readme.htm", true, false, {u"https://example.com/"}, false},
    {"FromADocumentationPageFramedByTheWeb", u"$F/../Drivers/readme.htm", true, true,
     {u"$F/index.htm", u"https://example.com/"}, false},
    {"EngineAlone", u"$F/../Drivers/readme.htm", true, false, {}, false},
    {"PageAloneNavigatesNowhere", u"$F/../Drivers/readme.htm", false, true, {u"$F/index.htm"},
     false},
    {"ProgramBesideTheFolder", u"$F/../Drivers/setup.exe", true, false, {u"$F/index.htm"}, false},
};

class OutsideLinkTest : public BridgeTest, public ::testing::WithParamInterface<OutsideLinkCase> {
 protected:
  void EngineReport(const std::u16string& url) {
    TTMSFMXCustomWebBrowserBeforeNavigateParams params;
    params.URL = url;
    params.TopURL = DocsUrl() + u"/index.htm";
    browser.OnBeforeNavigate(params);
    EXPECT_TRUE(params.Cancel || !IsBrowserPage(url));
  }
  void PageReport(const std::u16string& url) {
    TTMSFMXCustomWebBrowserBeforeNavigateParams params;
    params.URL = url;
    for (auto source : GetParam().chain) params.SourceChain.push_back(Expand(source, DocsUrl()));
    params.TopURL = params.SourceChain.back();
    params.FileLink = true;
    browser.OnBeforeNavigate(params);
  }
};

TEST_P(OutsideLinkTest, GoesToTheBrowserOnlyWhenTheDocumentationLedThere) {
  const OutsideLinkCase& c = GetParam();
  const std::u16string url = Expand(c.url, DocsUrl());
  const bool pageReports = !c.chain.empty();
  if (pageReports && c.pageReportsFirst) PageReport(url);
  if (c.engineReports) EngineReport(url);
  if (pageReports && !c.pageReportsFirst) PageReport(url);
  browser.RunPending();
  const std::u16string withoutFragment = url.substr(0, url.find(u'#'));
  EXPECT_EQ(system.opened, c.opened ? std::vector<std::u16string>{*PathFromFileUrl(
                                          withoutFragment, kNativeDelim)}
                                    : std::vector<std::u16string>{});
  std::vector<std::u16string> expected;
  if (c.engineReports) expected.push_back(u"Received command: " + url);
  if (c.opened) {
    expected.push_back(u"Opened with the desktop: " + url);
  } else if (c.engineReports) {
    expected.push_back(u"Refused to load a file outside the documentation folder: " + url);
  }
  EXPECT_EQ(form.AppLog().Lines(), expected);
  EXPECT_TRUE(browser.later.empty());
}

INSTANTIATE_TEST_SUITE_P(Bridge, OutsideLinkTest, ::testing::ValuesIn(kOutsideLinks),
                         [](const auto& info) { return std::string(info.param.name); });

// A new window for a file beside the folder is never opened: a page goes to the reader's
// browser at once, the documentation having asked for it.
TEST_F(BridgeTest, NewWindowForAFileBesideTheFolderOpensNoWindow) {
  const std::u16string page = DocsUrl() + u"/../Drivers/readme.htm";
  auto params = Send(page, {u"$F/index.htm"}, {}, true);
  EXPECT_TRUE(params.Cancel);
  EXPECT_FALSE(params.Popup);
  EXPECT_EQ(system.opened, std::vector<std::u16string>{*PathFromFileUrl(page, kNativeDelim)});
  const std::u16string program = DocsUrl() + u"/../Drivers/setup.exe";
  params = Send(program, {u"$F/index.htm"}, {}, true);
  EXPECT_TRUE(params.Cancel);
  EXPECT_FALSE(params.Popup);
  EXPECT_EQ(system.opened.size(), 1u);
  EXPECT_EQ(form.AppLog().Lines().back(),
            u"Refused to load a file outside the documentation folder: " + program);
}

// What the engine may read for a page: files only inside the documentation folder, links
// resolved; a refused read is logged once, one of a navigation not at all (the navigation is).
TEST_F(BridgeTest, EngineReadsOnlyTheDocumentationsFiles) {
  const struct {
    std::u16string_view url;
    bool navigation;
    bool reads;
  } cases[] = {
      {u"$F/index.htm", false, true},
      {u"$F/Manuals/Guide.pdf", true, true},
      {u"$F/Manuals/", false, true},
      {u"file:///etc/passwd", false, false},
      {u"file:///etc/passwd", false, false},
      {u"$F/../secret/id_ed25519", false, false},
      {u"$F-other/page.htm", false, false},
      {u"$F/escape/secret.txt", false, !symlinks},
      {u"file:///etc/hostname", true, false},
      {u"https://www.example.com/x.js", false, true},
      {u"data:text/html,x", true, true},
  };
  std::vector<std::u16string> refused;
  for (const auto& c : cases) {
    const std::u16string url = Expand(c.url, DocsUrl());
    if (url.find(u"escape") != std::u16string::npos && !symlinks) continue;
    EXPECT_EQ(form.EngineMayRead(url, c.navigation), c.reads) << ToUtf8(url);
    const std::u16string line = u"Refused to read a file outside the documentation folder: " + url;
    if (!c.reads && !c.navigation &&
        std::find(refused.begin(), refused.end(), line) == refused.end())
      refused.push_back(line);
  }
  EXPECT_EQ(form.AppLog().Lines(), refused);
}

// A frame written with a command as its src is reported twice: by the engine, without a
// sender, and by the page-side code, with the document that wrote it. The command runs once,
// from the second; the first alone is refused, once it is clear no second comes.
struct WrittenFrameCase {
  const char* name;
  // The reports in order: "engine:URL", or "page:URL" from the start page, or "web:URL" from
  // a web page framed by it.
  std::vector<std::u16string_view> reports;
  std::u16string_view caption;
  int refusedAtOnce;
  int refusedInTheEnd;
};

const WrittenFrameCase kWrittenFrames[] = {
    {"PageReportFirst", {u"page:changetitle://A", u"engine:changetitle://A"}, u"A", 0, 0},
    {"EngineReportFirst", {u"engine:changetitle://A", u"page:changetitle://A"}, u"A", 0, 0},
    {"EngineReportAloneIsRefused", {u"engine:changetitle://A"}, u"", 0, 1},
    {"WebPagesFrameStaysRefused", {u"web:changetitle://A", u"engine:changetitle://A"}, u"", 1, 2},
    {"OtherCommandsDoNotPair",
     {u"engine:changetitle://A", u"page:changetitle://B"}, u"B", 0, 1},
    {"EachReportPairsOnce",
     {u"engine:changetitle://A", u"engine:changetitle://A", u"page:changetitle://A"}, u"A", 0,
     1},
};

class WrittenFrameTest : public BridgeTest,
                         public ::testing::WithParamInterface<WrittenFrameCase> {};

TEST_P(WrittenFrameTest, CommandRunsOnceFromTheDocumentThatWroteTheFrame) {
  const WrittenFrameCase& c = GetParam();
  const auto refused = [&] {
    int n = 0;
    for (const auto& line : form.AppLog().Lines()) n += line.rfind(u"Refused command", 0) == 0;
    return n;
  };
  for (const std::u16string_view report : c.reports) {
    const auto colon = report.find(u':');
    const std::u16string_view who = report.substr(0, colon);
    TTMSFMXCustomWebBrowserBeforeNavigateParams params;
    params.URL = std::u16string(report.substr(colon + 1));
    params.TopURL = DocsUrl() + u"/index.htm";
    params.MainFrame = false;
    if (who == u"web") params.SourceChain.push_back(u"http://example.com/framed.htm");
    if (who != u"engine") {
      params.SourceChain.push_back(params.TopURL);
      params.FrameWritten = true;
    }
    browser.OnBeforeNavigate(params);
    EXPECT_TRUE(params.Cancel || who != u"engine");
  }
  EXPECT_EQ(refused(), c.refusedAtOnce);
  browser.RunPending();
  EXPECT_EQ(ToUtf8(window.caption), ToUtf8(c.caption));
  EXPECT_EQ(refused(), c.refusedInTheEnd);
}

INSTANTIATE_TEST_SUITE_P(Bridge, WrittenFrameTest, ::testing::ValuesIn(kWrittenFrames),
                         [](const auto& info) { return std::string(info.param.name); });

// What the system could not hand over is logged after the command's own lines, for every
// way a target reaches the desktop.
struct ShellFailureCase {
  const char16_t* url;
  const char16_t* target;  // $F = the documentation folder
};

const ShellFailureCase kShellFailures[] = {
    {u"openfolder://Manuals/Guide.pdf", u"$FManuals/Guide.pdf"},
    {u"openbrowser://www.example.com/support", u"http://www.example.com/support"},
    {u"mailto:support@example.com", u"mailto:support@example.com"},
};

class ShellFailureTest : public BridgeTest,
                         public ::testing::WithParamInterface<ShellFailureCase> {};

TEST_P(ShellFailureTest, FailedHandOverIsLoggedWithTheReason) {
  system.shellProblem = u"xdg-open was not found on PATH";
  Send(GetParam().url);
  const std::u16string target = Expand(GetParam().target, docs.u16());
  ASSERT_EQ(system.opened, std::vector<std::u16string>{target});
  EXPECT_EQ(form.AppLog().Lines().back(),
            u"Could not open " + target + u": xdg-open was not found on PATH");
}

INSTANTIATE_TEST_SUITE_P(Bridge, ShellFailureTest, ::testing::ValuesIn(kShellFailures));

TEST_F(BridgeTest, SuccessfulHandOverAddsNoLine) {
  Send(u"openbrowser://www.example.com/support");
  EXPECT_EQ(LogAfterReceived(), std::vector<std::u16string>{});
}

TEST_F(BridgeTest, HugeUrlsAreLoggedCut) {
  // A page controls URL lengths: a megabyte-long refused command costs a short log line.
  const std::u16string url = u"openbrowser://" + std::u16string(1000000, u'a');
  Send(url, {u"http://127.0.0.1/evil.htm"});
  const auto lines = form.AppLog().Lines();
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0],
            u"Received command: " + url.substr(0, kLoggedUrlLength) + u"… (1000014 characters)");
}

TEST_F(BridgeTest, StartPageIsAFileUrlOfTheExecutableFolder) {
  form.FormShow();
  ASSERT_EQ(browser.navigated.size(), 1u);
  EXPECT_EQ(browser.navigated[0], DocsUrl() + u"/index.htm");
}

TEST_F(BridgeTest, MenuIsDetachedAtCreation) {
  EXPECT_EQ(form.MainMenu(), nullptr);
}

// Every request a browser control makes goes to one place, which answers what the control
// carries out.
struct RequestCase {
  const char* name;
  std::optional<TPageReport> report;
  std::u16string_view url;                 // $F = file://folder
  std::vector<std::u16string_view> chain;  // the sender up to the top
  bool load, popup, print;
  std::u16string_view printFrame;           // the frame that prints, $F = file://folder
  std::vector<std::u16string_view> opened;  // what the shell is asked to open
};

const RequestCase kRequests[] = {
    {"EngineLoadsADocumentationPage",
     std::nullopt,
     u"$F/Manuals/page.htm",
     {},
     true,
     false,
     false,
     {},
     {}},
    {"EngineNeverLoadsAFileOutside",
     std::nullopt,
     u"file:///etc/x.htm",
     {},
     false,
     false,
     false,
     {},
     {}},
    {"EngineNeverLoadsACommand", std::nullopt, u"changetitle://X", {}, false, false, false, {}, {}},
    {"CommandFromTheDocumentation",
     TPageReport::Navigate,
     u"openbrowser://example.com",
     {u"$F/index.htm"},
     false,
     false,
     false,
     {},
     {u"http://example.com"}},
    {"NewWindowOfTheDocumentation",
     TPageReport::NewWindow,
     u"$F/help.htm",
     {u"$F/index.htm"},
     false,
     true,
     false,
     {},
     {}},
    {"NewWindowOfAWebPage",
     TPageReport::NewWindow,
     u"$F/help.htm",
     {u"https://example.com/"},
     false,
     false,
     false,
     {},
     {}},
    {"WebLinkOfTheDocumentation",
     TPageReport::WebLink,
     u"https://example.com/",
     {u"$F/index.htm"},
     false,
     false,
     false,
     {},
     {u"https://example.com/"}},
    {"WebLinkOfAWebPage",
     TPageReport::WebLink,
     u"https://example.com/",
     {u"https://other.example/"},
     false,
     false,
     false,
     {},
     {}},
    {"PrintOfTheTopPage",
     TPageReport::Print,
     u"$F/index.htm",
     {u"$F/index.htm"},
     false,
     false,
     true,
     {},
     {}},
    {"PrintOfAFrame",
     TPageReport::Print,
     u"$F/nav.htm",
     {u"$F/nav.htm", u"$F/index.htm"},
     false,
     false,
     true,
     u"$F/nav.htm",
     {}},
    {"PrintOfAWebFrame",
     TPageReport::Print,
     u"https://example.com/",
     {u"https://example.com/", u"$F/index.htm"},
     false,
     false,
     false,
     {},
     {}},
};

class PageRequestTest : public BridgeTest, public ::testing::WithParamInterface<RequestCase> {};

TEST_P(PageRequestTest, OnePlaceAnswersEveryRequest) {
  const RequestCase& c = GetParam();
  form.SetWebLinks(TWebLinks::Browser);
  TPageRequest request;
  request.Report = c.report;
  request.URL = Expand(c.url, DocsUrl());
  for (const auto source : c.chain) request.SourceChain.push_back(Expand(source, DocsUrl()));
  request.TopURL =
      request.SourceChain.empty() ? DocsUrl() + u"/index.htm" : request.SourceChain.back();
  ASSERT_TRUE(browser.OnPageRequest);
  const TPageDecision decision = browser.OnPageRequest(request);
  EXPECT_EQ(decision.Load, c.load);
  EXPECT_EQ(decision.Popup, c.popup);
  EXPECT_EQ(decision.Print, c.print);
  EXPECT_EQ(ToUtf8(decision.PrintFrame), ToUtf8(Expand(c.printFrame, DocsUrl())));
  std::vector<std::u16string> opened;
  for (const auto target : c.opened) opened.push_back(Expand(target, DocsUrl()));
  EXPECT_EQ(system.opened, opened);
}

INSTANTIATE_TEST_SUITE_P(Bridge, PageRequestTest, ::testing::ValuesIn(kRequests),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace dochost::testing
