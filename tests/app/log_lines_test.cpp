// The log lines publishers read in log.txt of what the engine and the window did: word for word,
// with a page that is too long cut as every logged address is, and "no page" where none is known.

#include <gtest/gtest.h>

#include <string>

#include "app/CrashLimit.h"
#include "app/LogLines.h"
#include "base/AppLog.h"
#include "base/Text.h"

namespace dochost::testing {
namespace {

// Each row calls its line function while the table is being built, and the loop at the end only
// compares. The table sits inside the test because some expected texts are put together from an
// address cut at run time. A change of wording in a line function has to be repeated here.
TEST(LogLines, EachLineSaysWhatHappenedInItsPromisedWords) {
  // 13 characters before the run of letters and 4 after it make an address of 3017 characters,
  // which serves as the overlong one for every row that tests cutting.
  const std::u16string longUrl = u"file:///docs/" + std::u16string(3000, u'a') + u".htm";
  // The expected cut comes from LoggedUrl itself. The rows therefore check that a line shortens
  // its page exactly as that function does, wherever the limit lies, and that the words after the
  // address, such as "not the reader's click", survive the cut.
  const std::u16string cut = LoggedUrl(longUrl);
  const struct {
    // Printed when a row fails; all rows share one test, so nothing else would tell which one it
    // was.
    const char* name;
    std::u16string line;
    std::u16string expected;
  } cases[] = {
      {"NavigationsDropped", NavigationsDroppedLine(u"file:///docs/loop.htm"),
       u"Navigations dropped by the engine (over 200 in 10 seconds from one frame), commands "
       u"among them lost: file:///docs/loop.htm"},
      {"NavigationsDroppedFromNoPage", NavigationsDroppedLine(u""),
       u"Navigations dropped by the engine (over 200 in 10 seconds from one frame), commands "
       u"among them lost: no page"},
      {"NavigationsDroppedFromALongAddress", NavigationsDroppedLine(longUrl),
       u"Navigations dropped by the engine (over 200 in 10 seconds from one frame), commands "
       u"among them lost: " +
           cut},
      {"WindowNavigationRefused", WindowNavigationRefusedLine(u"https://example.test/ad"),
       u"Refused a navigation of the window from https://example.test/ad: not the reader's click"},
      {"WindowNavigationRefusedFromNoPage", WindowNavigationRefusedLine(u""),
       u"Refused a navigation of the window from no page: not the reader's click"},
      {"WindowNavigationRefusedFromALongAddress", WindowNavigationRefusedLine(longUrl),
       u"Refused a navigation of the window from " + cut + u": not the reader's click"},
      // A placeholder in a page's address is written as it is.
      {"DialogsRefused", DialogsRefusedLine(u"https://example.test/%1"),
       u"Refused dialogs from https://example.test/%1: not a page of the documentation folder"},
      {"DialogsRefusedFromNoPage", DialogsRefusedLine(u""),
       u"Refused dialogs from no page: not a page of the documentation folder"},
      {"HostPageShown", HostPageShownLine(u"page-not-found"),
       u"Showing the host's page: page-not-found"},
      {"RendererCrashed", RendererStopLine(TRendererEnd::Crashed, TAfterRendererStop::PageAgain),
       u"The page's renderer crashed; showing the page again"},
      {"RendererKilled", RendererStopLine(TRendererEnd::Killed, TAfterRendererStop::PageAgain),
       u"The page's renderer was killed; showing the page again"},
      {"RendererStoppedUnderTheHostsPage",
       RendererStopLine(TRendererEnd::Stopped, TAfterRendererStop::HostPageAgain),
       u"The page's renderer stopped; showing the page again"},
      {"RendererKeepsCrashing", RendererStopLine(TRendererEnd::Crashed, TAfterRendererStop::GiveUp),
       u"The page's renderer crashed 3 times within 10 seconds; not reloading"},
      {"RendererKeepsBeingKilled",
       RendererStopLine(TRendererEnd::Killed, TAfterRendererStop::GiveUp),
       u"The page's renderer was killed 3 times within 10 seconds; not reloading"},
      // A page closed as asked is nothing to log.
      {"RendererEndedAsAsked", RendererStopLine(TRendererEnd::Stopped, TAfterRendererStop::Nothing),
       u""},
  };
  // Both sides are turned into UTF-8 so that a failure prints readable text. EXPECT lets the loop
  // go on, so one wrong line does not hide the others.
  for (const auto& c : cases) EXPECT_EQ(ToUtf8(c.line), ToUtf8(c.expected)) << c.name;
}

}  // namespace
}  // namespace dochost::testing
