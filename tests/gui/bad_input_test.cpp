// Bad input from pages, through the real window: each case ends soundly and the host keeps
// answering afterwards.

#include <gtest/gtest.h>

#include <functional>

#include "app/Paths.h"
#include "base/Text.h"
#include "tests/gui/Harness.h"

namespace dochost::testing {
namespace {

struct BadInputCase {
  const char* name;
  const char* script;  // run in the documentation's top page
  // Checks the outcome once the page has had time to act; `docs` ends with '/'.
  std::function<void(Host& host, const std::u16string& docs)> check;
};

bool AnyLogLineStartsWith(Host& host, std::u16string_view start) {
  return host.linesStartingWith(start) > 0;
}

const BadInputCase kCases[] = {
    {"TwoMegabyteUrl", "location.href = 'changetitle://' + 'a'.repeat(2 * 1024 * 1024); true",
     [](Host& host, const std::u16string&) {
       // Either the engine refuses a URL that long or the title is set: never a crash.
       EXPECT_TRUE(host.window().windowTitle().isEmpty() ||
                   host.window().windowTitle().size() > 1000000);
     }},
    {"TitleOf300000Characters", "location.href = 'changetitle://' + 'b'.repeat(300000); true",
     [](Host& host, const std::u16string&) {
       ASSERT_TRUE(WaitFor([&] { return host.window().windowTitle().size() == 300000; }));
     }},
    {"NulCrLfInArguments", "location.href = 'openfolder://a\\u0000b\\r\\nc.txt'; true",
     [](Host& host, const std::u16string& docs) {
       ASSERT_TRUE(WaitFor([&] { return host.system().opened.size() == 1; }));
       const std::u16string& target = host.system().opened[0];
       EXPECT_EQ(target.rfind(docs, 0), 0u);
       EXPECT_EQ(target.find_first_of(u"\r\n"), std::u16string::npos);
       EXPECT_EQ(target.find(u'\0'), std::u16string::npos);
     }},
    {"InvalidAndOverlongEscapes",
     "['%', '%4', '%zz', '%E9', '%C0%AF', '%F4%90%80%80'].forEach(function (e) {"
     "  location.href = 'changetitle://' + e; }); true",
     [](Host& host, const std::u16string&) {
       ASSERT_TRUE(WaitFor([&] {
         int n = 0;
         for (const auto& l : host.log()) n += l.rfind(u"Title not changed", 0) == 0;
         return n == 6;
       }));
       EXPECT_TRUE(host.window().windowTitle().isEmpty());
     }},
    {"DotDotOutOfTheFolder", "location.href = 'openfolder://../../../etc/passwd'; true",
     [](Host& host, const std::u16string&) {
       ASSERT_TRUE(WaitFor([&] { return AnyLogLineStartsWith(host, u"Refused to open"); }));
       EXPECT_TRUE(host.system().opened.empty());
     }},
    {"NameStartingWithDash", "location.href = 'openfolder://-rf'; true",
     [](Host& host, const std::u16string& docs) {
       // The shell gets an absolute path, never something an opener reads as an option.
       ASSERT_TRUE(WaitFor([&] { return host.system().opened.size() == 1; }));
       EXPECT_EQ(host.system().opened[0], docs + u"-rf");
     }},
    // A folder beside the documentation is never listed here: the host's page says why.
    {"FolderOutsideShowsTheHostsPage", "location.href = 'file:///usr/share/'; true",
     [](Host& host, const std::u16string&) {
       ASSERT_TRUE(WaitFor([&] {
         return host.window().browser().hostPageShown() == QLatin1String("page-not-found");
       })) << ToUtf8(host.log().back());
       EXPECT_TRUE(host.logged(
           u"Refused to load a file outside the documentation folder: file:///usr/share/"));
       EXPECT_TRUE(host.waitForScript(
           "document.body.innerText.indexOf('outside the documentation folder') >= 0"));
       EXPECT_TRUE(host.system().opened.empty());
     }},
    {"FrameOfAFileOutsideIsNotLoaded",
     "var f = document.createElement('iframe'); f.src = 'file:///etc/hostname';"
     "document.body.appendChild(f); true",
     [](Host& host, const std::u16string&) {
       ASSERT_TRUE(WaitFor([&] {
         return host.logged(
             u"Refused to load a file outside the documentation folder: file:///etc/hostname");
       }));
     }},
    {"ObjectOfAFileOutsideIsNotLoaded",
     "var o = document.createElement('object'); o.data = 'file:///etc/hostname';"
     "o.type = 'text/html'; document.body.appendChild(o); true",
     [](Host& host, const std::u16string&) {
       ASSERT_TRUE(WaitFor([&] {
         return host.logged(
             u"Refused to load a file outside the documentation folder: file:///etc/hostname");
       }));
     }},
    {"HugeRefusedCommandsAreLoggedCut",
     "for (var i = 0; i < 20; i++) location.href = 'openfolder://../' + 'x'.repeat(1000000); true",
     [](Host& host, const std::u16string&) {
       ASSERT_TRUE(WaitFor(
           [&] {
             int n = 0;
             for (const auto& l : host.log()) n += l.rfind(u"Refused to open", 0) == 0;
             return n == 20;
           },
           30000));
       for (const auto& l : host.log()) EXPECT_LT(l.size(), 2200u);
     }},
    // The engine lets a frame make 200 navigations in ten seconds and drops the rest.
    {"PageNavigatingItselfInATightLoop",
     "for (var i = 0; i < 2000; i++) location.href = 'sub/page2.htm?' + i; true",
     [](Host& host, const std::u16string&) {
       ASSERT_TRUE(host.waitForScript("location.search === '?199'"));
     }},
};

class BadInputTest : public ::testing::TestWithParam<BadInputCase> {};

TEST_P(BadInputTest, EndsSoundlyAndTheHostStillAnswers) {
  Host host("commands");
  ASSERT_TRUE(host.show());
  host.eval(GetParam().script, 30000);
  WaitFor([] { return false; }, 300);
  GetParam().check(host, host.folder().u16string() + u"/");

  // Still alive and answering: a fresh page asks for the language and gets it. The host loads
  // it, and the page asks by window.open: a page that used up the engine's allowance of
  // navigations gets no more for ten seconds.
  const QString onStartPage =
      "typeof setLanguage === 'function' && location.search === '' && "
      "document.readyState === 'complete'";
  if (!host.eval(onStartPage).toBool()) {
    host.window().browser().Navigate(
        FileUrlFromPath((host.folder() / "index.htm").u16string(), u'/'));
    ASSERT_TRUE(host.waitForScript(onStartPage));
  }
  host.eval("window.languages = []; window.open('getlanguage://'); true");
  EXPECT_TRUE(host.waitForScript("window.languages.length === 1"));
}

INSTANTIATE_TEST_SUITE_P(BadInput, BadInputTest, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace dochost::testing
