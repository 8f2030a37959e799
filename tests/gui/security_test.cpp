// Only the documentation's own pages reach the host's services, whatever a framed web page
// or a file from outside the folder tries; new windows never replace the documentation.

#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>
#include <QWebEngineView>
#include <filesystem>
#include <fstream>

#include "app/Paths.h"
#include "app/Text.h"
#include "platform/qt/PopupWindow.h"
#include "tests/gui/Harness.h"

namespace dochost::testing {
namespace {

namespace fs = std::filesystem;

std::string DumpLog(Host& host) {
  std::string out;
  for (const auto& line : host.log()) out += "\n  " + ToUtf8(line);
  return out;
}

class SecurityHost : public Host {
 public:
  SecurityHost() : Host("security") {}

  std::u16string docs() const { return folder().u16string() + u"/"; }

  bool onStartPage() {
    return waitForScript(
        "location.pathname.endsWith('/index.htm') && typeof setLanguage === 'function' && "
        "document.readyState === 'complete'");
  }
  bool frame(const QString& url) {
    eval(QStringLiteral("frame('%1'); true").arg(url));
    return waitForScript("window.frameReady === true");
  }
  void click(QPoint at) {
    QTest::mouseClick(window().browser().view()->focusProxy(), Qt::LeftButton, {}, at);
  }
  // Still the documentation, still answering: the start page asks for the language.
  bool stillAnswers() {
    if (!onStartPage()) return false;
    eval("window.languages = []; location.href = 'getlanguage://'; true");
    return waitForScript("window.languages.length === 1");
  }
  int linesStartingWith(std::u16string_view start) {
    int n = 0;
    for (const auto& line : log()) n += line.rfind(start, 0) == 0;
    return n;
  }
};

// What a web page framed by the documentation tries.
struct HostileCase {
  const char* name;
  const char* action;        // told to the framed page; null for none
  bool clickMail;            // the reader clicks its mail link, which targets the top page
  bool killRenderer;         // then the renderer dies, the page is shown again, and it retries
  std::u16string_view seen;  // a log line that shows the attempt was refused
};

const HostileCase kHostileCases[] = {
    {"BlankPopupWrittenByScriptNeitherCrashesNorReplacesTheTop", "popup", false, false,
     u"Refused a new window from no page: about:blank"},
    {"RelayThroughAPopupAndForgedMessagesGetNothing", "relay", false, true,
     u"Refused a new window from no page: about:blank"},
    {"TopNavigationToACommandOnAClick", "armtopnav", true, false,
     u"Refused command from no page: not a page of the documentation folder"},
    {"MailLinkTargetingTheTopPage", nullptr, true, false,
     u"Refused to hand to the desktop: mailto:web@example.com"},
    // The popup's opener cannot see the documentation above it, so it vouches for nothing.
    {"PopupOfAWebAddress", "openweb", false, false, u"Refused a new window from no page: http"},
    {"PopupOfACommand", "opencmd", false, false,
     u"Refused command from no page: not a page of the documentation folder"},
};

class HostileFrameTest : public ::testing::TestWithParam<HostileCase> {};

TEST_P(HostileFrameTest, FramedWebPageGetsNoService) {
  const HostileCase& c = GetParam();
  LocalWebServer server(FixturePath("security-web"));
  SecurityHost host;
  ASSERT_TRUE(host.show());
  const int rounds = c.killRenderer ? 2 : 1;
  for (int round = 0; round < rounds; ++round) {
    if (round > 0) {
      ASSERT_TRUE(host.killRenderer());
      ASSERT_TRUE(host.onStartPage());
    }
    ASSERT_TRUE(host.frame(server.url("hostile.htm")));
    if (c.action) host.eval(QStringLiteral("tell('%1'); true").arg(c.action));
    if (c.clickMail) host.click(QPoint(100, 300));
    ASSERT_TRUE(WaitFor([&] { return host.linesStartingWith(c.seen) > round; }, 10000))
        << ToUtf8(c.seen) << DumpLog(host);
  }
  WaitFor([] { return false; }, 500);
  EXPECT_TRUE(host.system().opened.empty());
  EXPECT_TRUE(host.window().windowTitle().isEmpty());
  EXPECT_TRUE(host.stillAnswers());
}

INSTANTIATE_TEST_SUITE_P(Security, HostileFrameTest, ::testing::ValuesIn(kHostileCases),
                         [](const auto& info) { return std::string(info.param.name); });

// A command or desktop link that a documentation page opens in a new window is carried out;
// a page it opens so shows in a pop-up of its own, and the documentation stays.
struct NewWindowCase {
  const char* name;
  const char* script;  // run in the start page; the test then clicks the link if it was pointed
  std::u16string_view opened;  // what the desktop gets ($F = folder), or empty
  const char* shown;           // the page a pop-up then shows, or null for none
};

const NewWindowCase kNewWindowCases[] = {
    {"ScriptOpensACommand", "window.open('openfolder://readme.txt'); true", u"$Freadme.txt",
     nullptr},
    {"BlankTargetCommandLinkKeepsItsText", "point('openfolder://ReadMe.TXT', '_blank'); true",
     u"$FReadMe.TXT", nullptr},
    {"ScriptOpensAPage", "window.open('sub/page2.htm'); true", u"", "sub/page2.htm"},
    {"BlankTargetLinkToAPage", "point('sub/page2.htm', '_blank'); true", u"", "sub/page2.htm"},
    {"BlankTargetMailLink", "point('mailto:support@example.com', '_blank'); true",
     u"mailto:support@example.com", nullptr},
};

class NewWindowTest : public ::testing::TestWithParam<NewWindowCase> {};

TEST_P(NewWindowTest, DocumentationsNewWindowsNeverReplaceIt) {
  const NewWindowCase& c = GetParam();
  SecurityHost host;
  ASSERT_TRUE(host.show());
  host.eval(c.script);
  if (host.eval("document.getElementById('link').getAttribute('href') !== '#'").toBool())
    host.click(QPoint(20, 20));
  std::u16string opened(c.opened);
  if (opened.rfind(u"$F", 0) == 0) opened = host.docs() + opened.substr(2);
  if (!opened.empty()) {
    ASSERT_TRUE(WaitFor([&] { return !host.system().opened.empty(); })) << DumpLog(host);
    EXPECT_EQ(ToUtf8(host.system().opened[0]), ToUtf8(opened));
  }
  if (c.shown) {
    PopupWindow* popup = nullptr;
    ASSERT_TRUE(WaitFor([&] {
      for (QWidget* widget : QApplication::topLevelWidgets())
        if ((popup = qobject_cast<PopupWindow*>(widget)) && popup->isVisible()) return true;
      return false;
    }));
    ASSERT_TRUE(
        WaitFor([&] { return popup->browser().page()->url().toString().endsWith(c.shown); }));
  } else {
    WaitFor([] { return false; }, 500);
  }
  EXPECT_TRUE(host.eval("location.pathname").toString().endsWith("/index.htm"));
  WaitFor([] { return false; }, 300);
  EXPECT_LE(host.system().opened.size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(Security, NewWindowTest, ::testing::ValuesIn(kNewWindowCases),
                         [](const auto& info) { return std::string(info.param.name); });

// A file page from outside the folder, framed by the documentation, would share its origin
// and could drive the top page's script: it is never loaded.
struct ForeignFileCase {
  const char* name;
  bool throughLink;  // reached through a symbolic link in the folder that leads out
};

class ForeignFileTest : public ::testing::TestWithParam<ForeignFileCase> {};

TEST_P(ForeignFileTest, FileFromOutsideIsNeitherLoadedNorHeard) {
  TempFolder outside;
  std::ofstream(outside.path() / "foreign.htm")
      << "<script>top.location.href = 'openbrowser://example.com/foreign';"
         "top.eval(\"location.href = 'changetitle://Foreign'\");</script>";
  SecurityHost host;
  std::u16string url = FileUrlFromPath((outside.path() / "foreign.htm").u16string(), u'/');
  if (GetParam().throughLink) {
    fs::create_directory_symlink(outside.path(), host.folder() / "manual");
    url = FileUrlFromPath((host.folder() / "manual" / "foreign.htm").u16string(), u'/');
  }
  ASSERT_TRUE(host.show());
  host.eval(QStringLiteral("frame('%1'); true").arg(QString::fromStdU16String(url)));
  ASSERT_TRUE(WaitFor([&] {
    return host.logged(u"Refused to load a file outside the documentation folder: " + url);
  }));
  WaitFor([] { return false; }, 500);
  EXPECT_TRUE(host.system().opened.empty());
  EXPECT_TRUE(host.window().windowTitle().isEmpty());
  EXPECT_TRUE(host.stillAnswers());
}

INSTANTIATE_TEST_SUITE_P(Security, ForeignFileTest,
                         ::testing::Values(ForeignFileCase{"OutsideTheFolder", false},
                                           ForeignFileCase{"ThroughALinkLeavingIt", true}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace dochost::testing
