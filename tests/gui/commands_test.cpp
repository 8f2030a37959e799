// Commands sent by real pages through the real browser: from script, from a link click and
// from a frame, with the shell recorded instead of run.

#include <gtest/gtest.h>

#include <QTest>
#include <QWebEngineView>
#include <QWindow>
#include <algorithm>

#include "base/Text.h"
#include "platform/qt/QtText.h"
#include "tests/gui/Harness.h"

namespace dochost::testing {
namespace {

namespace fs = std::filesystem;

// How a page sends a command.
enum class Via { Script, LinkClick, Frame };

// The result becomes the last part of a parameterized test's name, so the texts must differ from
// one another and hold only characters GoogleTest accepts there.
std::string ViaName(Via via) {
  switch (via) {
    case Via::Script:
      return "Script";
    case Via::LinkClick:
      return "LinkClick";
    case Via::Frame:
      return "Frame";
  }
  return {};
}

// The host on the "commands" fixture, plus the ways of sending a command. The tests rely on that
// page's own script: pointLink, frameGo and the array window.languages.
class CommandsHost : public Host {
 public:
  CommandsHost() : Host("commands") {}

  // Returns once the page's script or the click has been issued, not once the host has acted on
  // the command, so callers wait for the outcome themselves.
  void send(const QString& url, Via via) {
    switch (via) {
      case Via::Script:
        // A single arg() call leaves the escapes in the URL alone; a second one would take a %20
        // in it for a place marker. The closing true makes the script's result a plain boolean.
        eval(QStringLiteral("location.href = %1; true").arg(quoted(url)));
        break;
      case Via::LinkClick: {
        eval(QStringLiteral("pointLink(%1); true").arg(quoted(url)));
        // The web view takes its input through an inner widget, its focus proxy, so a click sent
        // to the view itself would not reach the page. The link has to lie under (20, 20) once
        // pointLink has run.
        QWidget* target = window().browser().view()->focusProxy();
        QTest::mouseClick(target, Qt::LeftButton, {}, QPoint(20, 20));
        break;
      }
      case Via::Frame:
        eval(QStringLiteral("frameGo(%1); true").arg(quoted(url)));
        break;
    }
  }

  static QString quoted(const QString& text) {
    QString out = text;
    // Backslashes go first: done second, the replacement would double the ones just added before
    // quotes. For example a'b becomes 'a\'b'. Line breaks are not escaped, so the text must not
    // hold any.
    out.replace("\\", "\\\\").replace("'", "\\'");
    return "'" + out + "'";
  }

  // Ends with a slash, so a file name can be appended directly.
  std::u16string docs() const { return folder().u16string() + u"/"; }
};

class ViaTest : public ::testing::TestWithParam<Via> {};

// Runs all the commands on one page, each waited for before the next is sent. The shell's record
// grows through the test, hence one entry after the first command and two after the second.
TEST_P(ViaTest, EveryCommandIsCarriedOutAndTheNavigationStopped) {
  CommandsHost host;
  ASSERT_TRUE(host.show());
  const Via via = GetParam();

  host.send("openfolder://readme.txt", via);
  ASSERT_TRUE(WaitFor([&] { return host.system().opened.size() == 1; }));
  EXPECT_EQ(host.system().opened[0], host.docs() + u"readme.txt");

  host.send("openbrowser://www.example.com/support", via);
  ASSERT_TRUE(WaitFor([&] { return host.system().opened.size() == 2; }));
  EXPECT_EQ(host.system().opened[1], u"http://www.example.com/support");

  // Both ways of writing a space are covered, + and %20, and %C3%A9 is one character in two UTF-8
  // bytes.
  host.send("changetitle://User+Guide%20%C3%A9dition", via);
  // No title has been set before this command, so any text at all means it has arrived.
  ASSERT_TRUE(WaitFor([&] { return !host.window().windowTitle().isEmpty(); }));
  // The literal is split because a hex escape takes every hex digit that follows: unsplit, the d
  // of "dition" would become part of \xA9.
  EXPECT_EQ(host.window().windowTitle(), QString::fromUtf8("User Guide \xC3\xA9"
                                                           "dition"));
  EXPECT_EQ(host.application().title, u"User Guide \u00e9dition");

  host.send("getlanguage://", via);
  ASSERT_TRUE(host.waitForScript("window.languages.length === 1"));
  // ENWW belongs to 1033, the language Host uses when none is given.
  EXPECT_EQ(host.eval("window.languages[0]").toString(), "ENWW");

  host.send("changeclosemenu://", via);
  // The log line is the only trace of this command that is checked.
  ASSERT_TRUE(WaitFor([&] { return host.logged(u"Received command: changeclosemenu://"); }));

  // The page never left: every command navigation was stopped.
  EXPECT_TRUE(host.eval("location.href").toString().endsWith("/index.htm"));
  EXPECT_EQ(host.eval("typeof frameGo").toString(), "function");
}

INSTANTIATE_TEST_SUITE_P(Bridge, ViaTest,
                         ::testing::Values(Via::Script, Via::LinkClick, Via::Frame),
                         [](const auto& info) { return ViaName(info.param); });

// The URL text arrives exactly as the page wrote it.
struct ExactCase {
  const char* name;
  const char* url;
  std::u16string_view opened;  // relative to the documentation folder, or absolute
};

// $F stands for the documentation folder with its closing slash, which is known only at run time.
// The test replaces it, so $FRead%20Me.txt becomes the folder's path followed by Read%20Me.txt.
const ExactCase kExactCases[] = {
    {"HostPartKeepsItsCase", "openfolder://Manuals/Guide.pdf", u"$FManuals/Guide.pdf"},
    {"EscapesAreNotDecoded", "openfolder://Read%20Me.txt", u"$FRead%20Me.txt"},
    {"FolderAlone", "openfolder://", u"$F"},
    {"BrowserTextIsExact", "openbrowser://Example.com/A%20B?x=1", u"http://Example.com/A%20B?x=1"},
};

class ExactTest : public ::testing::TestWithParam<ExactCase> {};

TEST_P(ExactTest, ShellGetsThePagesTextUnchanged) {
  CommandsHost host;
  ASSERT_TRUE(host.show());
  host.send(GetParam().url, Via::Script);
  ASSERT_TRUE(WaitFor([&] { return host.system().opened.size() == 1; }));
  std::u16string expected(GetParam().opened);
  if (expected.rfind(u"$F", 0) == 0) expected = host.docs() + expected.substr(2);
  // Compared as UTF-8, which a failed check prints as readable text.
  EXPECT_EQ(ToUtf8(host.system().opened[0]), ToUtf8(expected));
}

INSTANTIATE_TEST_SUITE_P(Bridge, ExactTest, ::testing::ValuesIn(kExactCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Bridge, TitleWithSpaceAndUndecodableTitle) {
  CommandsHost host;
  ASSERT_TRUE(host.show());
  host.send("changetitle://Hello World", Via::Script);
  ASSERT_TRUE(WaitFor([&] { return host.window().windowTitle() == "Hello World"; }));
  // %E9 decodes to a byte that starts a longer UTF-8 sequence, with nothing after it. The empty
  // title sent next serves as the end mark: once it shows, the refusal is looked up in the log
  // without another wait.
  host.send("changetitle://%E9", Via::Script);
  host.send("changetitle://", Via::Script);
  ASSERT_TRUE(WaitFor([&] { return host.window().windowTitle().isEmpty(); }));
  EXPECT_TRUE(
      host.logged(u"Title not changed: the text after the prefix is not valid URL encoding"));
  EXPECT_TRUE(host.eval("location.href").toString().endsWith("/index.htm"));
}

// Titles reach the native window exactly as decoded: Qt must not read "[*]" as its
// "modified" placeholder.
struct TitleCase {
  const char* name;
  const char* url;
  const char* shown;
};

// Qt turns each pair of [*] in a run into one literal [*] and takes an odd one left over as the
// placeholder, so runs of one, two and three are different cases.
const TitleCase kTitleCases[] = {
    {"PlainWords", "changetitle://User+Guide", "User Guide"},
    {"PlaceholderInTheMiddle", "changetitle://Chapter[*]One", "Chapter[*]One"},
    {"PlaceholderAlone", "changetitle://[*]", "[*]"},
    {"DoubledPlaceholder", "changetitle://[*][*]", "[*][*]"},
    {"OddRunOfPlaceholders", "changetitle://a[*][*][*]b", "a[*][*][*]b"},
    {"EncodedPlaceholder", "changetitle://%5B*%5D+draft", "[*] draft"},
    {"PlaceholderInsideBrackets", "changetitle://[*[*]]", "[*[*]]"},
};

class TitleTest : public ::testing::TestWithParam<TitleCase> {};

TEST_P(TitleTest, NativeWindowShowsTheDecodedTitle) {
  CommandsHost host;
  ASSERT_TRUE(host.show());
  host.send(GetParam().url, Via::Script);
  const QString shown = QString::fromUtf8(GetParam().shown);
  ASSERT_TRUE(WaitFor([&] { return host.application().title == ToU16(shown); }));
  ASSERT_NE(host.window().windowHandle(), nullptr);
  // The native window holds the text after Qt has dealt with placeholders, whereas windowTitle()
  // returns it as it was set, so only this comparison shows a lost [*].
  EXPECT_EQ(host.window().windowHandle()->title().toStdString(), shown.toStdString());
}

INSTANTIATE_TEST_SUITE_P(Bridge, TitleTest, ::testing::ValuesIn(kTitleCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Bridge, LanguageRoundTripLogsExactlyTheDecision) {
  CommandsHost host;
  // Has to be in place before the page asks: the expected log shows the language being looked up
  // while the command is handled.
  host.locale().language = 1031;
  ASSERT_TRUE(host.show());
  host.send("getlanguage://", Via::Script);
  ASSERT_TRUE(host.waitForScript("window.languages.length === 1"));
  EXPECT_EQ(host.eval("window.languages[0]").toString(), "DEWW");
  // log() returns a new vector at each call, so one copy is kept for the whole search; iterators
  // from two calls would not belong together.
  const auto& log = host.log();
  const auto at = std::find(log.begin(), log.end(), u"Received command: getlanguage://");
  ASSERT_NE(at, log.end());
  // Compares everything up to the end of the log, so an extra line after the answer fails the test
  // as much as a missing one.
  EXPECT_EQ(std::vector<std::u16string>(at, log.end()),
            (std::vector<std::u16string>{
                u"Received command: getlanguage://",
                u"Language from GetUserDefaultUILanguage: 1031",
                u"Checking 1031 against 1031",
                u"Found de-DE",
                u"Found DEWW in language utility.",
                u"Language from GetLocaleName: DEWW",
                u"Command to send to browser: setLanguage(\"DEWW\")",
            }));
}

TEST(Bridge, OrdinaryLinksAreLoggedAndLoad) {
  CommandsHost host;
  ASSERT_TRUE(host.show());
  host.send("sub/page2.htm", Via::Script);
  // The null check comes first because the condition may also run in a page that has no marker,
  // while the new one is still loading.
  ASSERT_TRUE(
      host.waitForScript("document.getElementById('marker') !== null && "
                         "document.getElementById('marker').textContent === 'second page'"));
  bool found = false;
  // The folder is a different one for each host, so only the start and the end part of the logged
  // URL are looked for.
  for (const auto& line : host.log())
    found = found || (line.rfind(u"Received command: file:///", 0) == 0 &&
                      line.find(u"sub/page2.htm") != std::u16string::npos);
  EXPECT_TRUE(found);
}

// The log received changetitle://n0 to n(count - 1), each once, in order, and no other.
void ExpectTitlesReceivedInOrder(Host& host, std::size_t count) {
  std::vector<std::u16string> titles;
  for (const auto& line : host.log())
    if (line.rfind(u"Received command: changetitle://n", 0) == 0) titles.push_back(line);
  // With the count right and each entry matching its index, nothing can be missing, doubled or out
  // of order. The assertions leave this function at the first mismatch instead of reporting
  // thousands.
  ASSERT_EQ(titles.size(), count);
  for (std::size_t i = 0; i < titles.size(); ++i)
    ASSERT_EQ(titles[i], u"Received command: changetitle://n" + ToDecimal(i));
}

// The ways a page sends a command that the host takes before the engine sees a navigation:
// the engine's limit on a frame's navigations never applies to them, so none is lost.
struct BurstCase {
  const char* name;
  const char* send;  // script that sends the command `u`, with a frame `f` and a link `a`
};

const BurstCase kBurstCases[] = {
    {"WindowOpen", "window.open(u)"},
    {"FrameSrc", "f.src = u"},
    {"FrameSrcAttribute", "f.setAttribute('src', u)"},
    {"LinkClickedByScript", "a.href = u; a.click()"},
};

class BurstTest : public ::testing::TestWithParam<BurstCase> {};

TEST_P(BurstTest, TenThousandCommandsArriveCompleteAndInOrder) {
  CommandsHost host;
  ASSERT_TRUE(host.show());
  // The case's statement replaces %1 inside the loop, so all 10000 commands are sent by one script
  // without a pause between them.
  host.eval(QStringLiteral("var f = document.body.appendChild(document.createElement('iframe'));"
                           "var a = document.body.appendChild(document.createElement('a'));"
                           "for (var i = 0; i < 10000; i++) { var u = 'changetitle://n' + i; %1; }"
                           "true")
                .arg(GetParam().send));
  // n9999 is the last title sent, so the log is read only after it has taken effect. The limit is
  // 60 seconds instead of the usual 15 because of the number of commands.
  ASSERT_TRUE(WaitFor([&] { return host.window().windowTitle() == "n9999"; }, 60000));
  ExpectTitlesReceivedInOrder(host, 10000);
}

INSTANTIATE_TEST_SUITE_P(Bridge, BurstTest, ::testing::ValuesIn(kBurstCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Setting location is a navigation, which the engine counts before the host can see it: past
// 200 in ten seconds a frame's navigations are dropped. The first ones arrive in order, and
// the log says that others were lost rather than staying silent.
TEST(Bridge, NavigationsPastTheEnginesLimitAreReportedNotSilentlyLost) {
  CommandsHost host;
  ASSERT_TRUE(host.show());
  host.eval("for (var i = 0; i < 1000; i++) location.href = 'changetitle://n' + i; true");
  // Only the start of the line is matched; the number that follows is left open.
  ASSERT_TRUE(WaitFor([&] {
    return host.linesStartingWith(u"Navigations dropped by the engine (over 200 in 10 seconds "
                                  u"from one frame), commands among them lost: ") > 0;
  }));
  // Numbering starts at 0, so the last of the 200 navigations let through carries n199.
  ASSERT_TRUE(WaitFor([&] { return host.window().windowTitle() == "n199"; }));
  ExpectTitlesReceivedInOrder(host, 200);
}

// Pages from the web get nothing, whether on top or framed by the documentation.
TEST(Bridge, WebPageOnTopGetsNothing) {
  // Declared before the host and so destroyed after it: the server stays up as long as the browser
  // can ask it for pages.
  LocalWebServer server(FixturePath("web"));
  CommandsHost host;
  ASSERT_TRUE(host.show());
  host.send(server.url("evil.htm"), Via::Script);
  ASSERT_TRUE(
      host.waitForScript("document.getElementById('marker') !== null && "
                         "document.getElementById('marker').textContent === 'web page'"));
  host.eval("fire(); true");
  // Five refusals are expected from the one call of fire(), each with its own log line.
  ASSERT_TRUE(WaitFor([&] {
    int refused = 0;
    for (const auto& line : host.log()) refused += line.rfind(u"Refused command from http", 0) == 0;
    return refused == 5;
  }));
  // A condition that never holds makes this a plain wait of 300 ms with events processed, giving a
  // late effect time to show before the checks that nothing happened.
  WaitFor([] { return false; }, 300);
  EXPECT_TRUE(host.system().opened.empty());
  EXPECT_TRUE(host.window().windowTitle().isEmpty());
  EXPECT_FALSE(host.eval("window.leaked !== undefined").toBool());
}

TEST(Bridge, WebPageInAFrameGetsNothing) {
  LocalWebServer server(FixturePath("web"));
  CommandsHost host;
  ASSERT_TRUE(host.show());
  host.send("framing.htm", Via::Script);
  ASSERT_TRUE(host.waitForScript("document.title === 'frames a web page'"));
  // The documentation's page itself points its frame at the server, whose address is known only at
  // run time.
  host.eval(QStringLiteral("document.getElementById('web').src = '%1'; true")
                .arg(server.url("framed.htm")));
  // The frame cannot reach the documentation's top page, so its command goes to the engine,
  // with no page the host could credit; the forged message it posted first does nothing.
  ASSERT_TRUE(WaitFor([&] {
    return host.logged(u"Refused command from no page: not a page of the documentation folder");
  }));
  WaitFor([] { return false; }, 300);
  EXPECT_TRUE(host.system().opened.empty());
}

TEST(Bridge, UnknownSchemesAreNeverHandedToTheDesktop) {
  CommandsHost host;
  ASSERT_TRUE(host.show());
  host.send("ssh://example.com/", Via::LinkClick);
  host.send("smb://server/share", Via::Script);
  // Only the second command is waited for; the check of the shell's record after it covers both.
  ASSERT_TRUE(WaitFor([&] { return host.logged(u"Received command: smb://server/share"); }, 5000));
  EXPECT_TRUE(host.system().opened.empty());
  EXPECT_TRUE(host.eval("location.href").toString().endsWith("/index.htm"));
}

}  // namespace
}  // namespace dochost::testing
