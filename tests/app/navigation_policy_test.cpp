/*
 * Checks the decisions on where an address may go (the engine, the desktop or the reader's
 * browser) and on what follows when a page's renderer stops. Most tables feed a parameterised
 * test, in which each row runs as a test of its own name. The address checks keep no state, so
 * their rows are independent calls. The crash checks pass one TCrashLimit through all entries of a
 * row, so the order of those entries matters, and times are handed in as milliseconds, so no test
 * has to wait.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "app/CrashLimit.h"
#include "app/NavigationPolicy.h"
#include "base/Text.h"

namespace dochost::testing {
namespace {

// What the engine may load, and what may go to the desktop, by address.
struct SchemeCase {
  const char* name;
  const char16_t* url;
  // Expected in lower case however the address spells it, and empty when the address has no
  // scheme.
  const char16_t* scheme;
  // This and the next flag may both be false, which means the address goes nowhere; no row sets
  // both.
  bool engineLoads;
  bool desktopLink;
};

const SchemeCase kSchemes[] = {
    {"DocumentationFile", u"file:///media/dvd/index.htm", u"file", true, false},
    {"UpperCaseSchemeIsTheSame", u"FILE:///media/dvd/index.htm", u"file", true, false},
    {"WebPage", u"https://www.example.com/", u"https", true, false},
    {"HostsOwnMessagePage", u"data:text/html,<p>x", u"data", true, false},
    {"Blank", u"about:blank", u"about", true, false},
    {"Mail", u"mailto:support@example.com", u"mailto", false, true},
    {"MixedCasePhone", u"TeL:+49301234", u"tel", false, true},
    // Schemes the engine would hand to some program of the desktop: neither loads nor goes.
    {"OtherProgramsScheme", u"vscode://file/etc/passwd", u"vscode", false, false},
    {"SearchMs", u"search-ms:query=x", u"search-ms", false, false},
    {"JavascriptIsNotLoadedAsAnAddress", u"javascript:alert(1)", u"javascript", false, false},
    {"NoScheme", u"index.htm", u"", false, false},
    {"Command", u"openfolder://files", u"openfolder", false, false},
};

class SchemeTest : public ::testing::TestWithParam<SchemeCase> {};

TEST_P(SchemeTest, OnlyKnownSchemesLoadOrReachTheDesktop) {
  // The scheme found here is what the two checks below receive, so "TeL:+49301234" reaches them as
  // "tel". A mistake in SchemeOf would show in all three expectations.
  const std::u16string scheme = SchemeOf(GetParam().url);
  EXPECT_EQ(scheme, GetParam().scheme);
  EXPECT_EQ(EngineLoadsScheme(scheme), GetParam().engineLoads);
  EXPECT_EQ(IsDesktopLinkScheme(scheme), GetParam().desktopLink);
}

// The rows run only through this instantiation. The prefix, shared by the suites below, lets one
// test filter pick them all.
INSTANTIATE_TEST_SUITE_P(NavigationPolicy, SchemeTest, ::testing::ValuesIn(kSchemes),
                         [](const auto& info) { return std::string(info.param.name); });

// A renderer that keeps crashing is given up after three crashes within ten seconds.
struct CrashCase {
  const char* name;
  // In ascending order, as a running clock would give them.
  std::vector<std::int64_t> crashesMs;
  // Needs one entry for each crash, because the two lists are compared whole.
  std::vector<bool> givesUp;  // after each crash
};

// The limit is inclusive: with crashes at 0, 5000 and 10000 the first is exactly 10000 ms old and
// still counts as one of three. At 10001 it has expired and two remain. Crashes 6000 ms apart
// never have more than two within the window.
const CrashCase kCrashes[] = {
    {"OneCrashReloads", {0}, {false}},
    {"ThirdCrashWithinTenSecondsGivesUp", {0, 4000, 9000}, {false, false, true}},
    {"ThirdCrashJustAtTheLimitStillCounts", {0, 5000, 10000}, {false, false, true}},
    {"OldCrashesExpire", {0, 5000, 10001}, {false, false, false}},
    {"SpreadOutCrashesNeverGiveUp",
     {0, 6000, 12000, 18000, 24000},
     {false, false, false, false, false}},
    // After giving up, the count starts afresh: the next crash alone does not give up again.
    {"CountStartsAfreshAfterGivingUp",
     {0, 1, 2, 3, 4, 5},
     {false, false, true, false, false, true}},
};

class CrashLimitTest : public ::testing::TestWithParam<CrashCase> {};

TEST_P(CrashLimitTest, GivesUpOnlyOnRepeatedCrashes) {
  // A new limit for each row, so that crashes of one row cannot count in another.
  TCrashLimit limit;
  std::vector<bool> givesUp;
  for (const auto at : GetParam().crashesMs) givesUp.push_back(limit.Crashed(at));
  EXPECT_EQ(givesUp, GetParam().givesUp);
}

INSTANTIATE_TEST_SUITE_P(NavigationPolicy, CrashLimitTest, ::testing::ValuesIn(kCrashes),
                         [](const auto& info) { return std::string(info.param.name); });

// What follows each stop of the renderer: only crashes of the documentation's or the web's
// pages count towards giving up.
struct RendererStop {
  // Decides before hostPageShown does: a normal end gives Nothing whichever page was shown.
  bool normalEnd;
  bool hostPageShown;
  std::int64_t atMs;
  TAfterRendererStop after;
};

struct RendererStopCase {
  const char* name;
  std::vector<RendererStop> stops;
};

using S = TAfterRendererStop;

// In the last row the documentation's crashes at 0, 4 and 5 are the first, second and third, so
// only the one at 5 gives up. Had the host page's crashes been counted, the limit would have been
// reached at 2.
const RendererStopCase kRendererStops[] = {
    {"ThirdCrashGivesUpAndTheHostsPageStays",
     {{false, false, 0, S::PageAgain},
      {false, false, 1000, S::PageAgain},
      {false, false, 2000, S::GiveUp},
      {false, true, 3000, S::HostPageAgain}}},
    {"NormalEndsAreNoCrashes",
     {{true, false, 0, S::Nothing},
      {true, false, 1, S::Nothing},
      {true, false, 2, S::Nothing},
      {false, false, 3, S::PageAgain}}},
    {"NormalEndOfTheHostsPageIsNoCrash", {{true, true, 0, S::Nothing}}},
    // The host's page is shown again however often it crashes, and those crashes leave the
    // count of the documentation's as it was.
    {"CrashesOfTheHostsPageDoNotCount",
     {{false, false, 0, S::PageAgain},
      {false, true, 1, S::HostPageAgain},
      {false, true, 2, S::HostPageAgain},
      {false, true, 3, S::HostPageAgain},
      {false, false, 4, S::PageAgain},
      {false, false, 5, S::GiveUp}}},
};

class RendererStopTest : public ::testing::TestWithParam<RendererStopCase> {};

TEST_P(RendererStopTest, OnlyTheDocumentationsCrashesLeadToGivingUp) {
  TCrashLimit limit;
  // The stops share one limit and must run in order, as each answer depends on the crashes before
  // it; the time in the message tells which stop failed.
  for (const RendererStop& stop : GetParam().stops)
    EXPECT_EQ(AfterRendererStop(limit, stop.normalEnd, stop.hostPageShown, stop.atMs), stop.after)
        << "at " << stop.atMs;
}

INSTANTIATE_TEST_SUITE_P(NavigationPolicy, RendererStopTest, ::testing::ValuesIn(kRendererStops),
                         [](const auto& info) { return std::string(info.param.name); });

// Stricter than EngineLoadsScheme: "data" may be loaded, yet a crashed data page is not shown
// again at its address.
TEST(NavigationPolicy, CrashedPageReturnsAtItsAddressOnlyWhenTheEngineLoadsItAndItIsNoDataPage) {
  const struct {
    std::u16string_view scheme;
    bool atItsAddress;
  } cases[] = {
      {u"file", true},
      {u"https", true},
      {u"about", true},
      // The start page instead.
      {u"data", false},
      {u"", false},
      {u"openfolder", false},
      {u"mailto", false},
  };
  for (const auto& c : cases)
    EXPECT_EQ(ShowsCrashedPageAtItsAddress(c.scheme), c.atItsAddress) << ToUtf8(c.scheme);
}

// The documents judged as the one that made them.
struct EmptyDocumentCase {
  const char* name;
  const char16_t* url;
  bool empty;
};

// After "about:blank" only the end, '#' or '?' may follow, which is why "about:blanket" fails.
// Unlike the scheme checks, this comparison heeds case.
const EmptyDocumentCase kEmptyDocuments[] = {
    {"Blank", u"about:blank", true},
    {"BlankWithFragment", u"about:blank#top", true},
    {"BlankWithQuery", u"about:blank?x", true},
    {"InlineFrameDocument", u"about:srcdoc", true},
    {"OtherAboutPage", u"about:version", false},
    {"BlankIsOnlyTheStart", u"about:blanket", false},
    {"CaseMatters", u"ABOUT:BLANK", false},
    {"DataPage", u"data:text/html,<p>x", false},
    {"NoPageAtAll", u"", false},
    {"DocumentationPage", u"file:///media/dvd/index.htm", false},
};

class EmptyDocumentTest : public ::testing::TestWithParam<EmptyDocumentCase> {};

TEST_P(EmptyDocumentTest, OnlyBlankAndInlineDocumentsCountAsTheirMakers) {
  EXPECT_EQ(IsEmptyDocument(GetParam().url), GetParam().empty);
}

INSTANTIATE_TEST_SUITE_P(NavigationPolicy, EmptyDocumentTest, ::testing::ValuesIn(kEmptyDocuments),
                         [](const auto& info) { return std::string(info.param.name); });

// A local file outside the documentation folder: a page the reader's browser shows goes there
// when the documentation led to it; nothing else leaves the host.
struct OutsideFileCase {
  const char* name;
  // A view, so it must point at text that outlives the table, as the string literals here do.
  std::u16string_view url;
  // Can only narrow the answer: the same kind of page goes to the browser with true and is refused
  // with false.
  bool fromDocumentation;
  TOutsideFile destination;
};

// The extension is read from the last part of the path, without query or fragment and in either
// case. "readme.HTML?x=1#install" therefore counts as a page, while "setup?x.htm" and
// "v1.htm/setup" have no extension at all. Kinds outside the known ones are refused even when the
// documentation led there.
const OutsideFileCase kOutsideFiles[] = {
    {"PageFromTheDocumentation", u"file:///media/dvd/Drivers/readme.htm", true,
     TOutsideFile::Browser},
    {"PageWithQueryAndFragment", u"file:///media/dvd/readme.HTML?x=1#install", true,
     TOutsideFile::Browser},
    {"TextFile", u"file:///media/dvd/licence.txt", true, TOutsideFile::Browser},
    {"Picture", u"file:///media/dvd/board.JPEG", true, TOutsideFile::Browser},
    {"Pdf", u"file:///media/dvd/Drivers/manual.pdf", true, TOutsideFile::Browser},
    {"PageNotFromTheDocumentation", u"file:///media/dvd/readme.htm", false, TOutsideFile::Refuse},
    {"Program", u"file:///media/dvd/Drivers/setup.exe", true, TOutsideFile::Refuse},
    {"Script", u"file:///media/dvd/install.sh", true, TOutsideFile::Refuse},
    {"Archive", u"file:///media/dvd/drivers.zip", true, TOutsideFile::Refuse},
    {"Folder", u"file:///media/dvd/Drivers/", true, TOutsideFile::Refuse},
    {"NoExtension", u"file:///etc/passwd", true, TOutsideFile::Refuse},
    {"DotInTheFolderOnly", u"file:///media/dvd/v1.htm/setup", true, TOutsideFile::Refuse},
    {"ExtensionOnlyInTheQuery", u"file:///media/dvd/setup?x.htm", true, TOutsideFile::Refuse},
    {"DesktopEntry", u"file:///media/dvd/start.desktop", true, TOutsideFile::Refuse},
};

class OutsideFileTest : public ::testing::TestWithParam<OutsideFileCase> {};

TEST_P(OutsideFileTest, OnlyPagesTheDocumentationLedToGoToTheBrowser) {
  const OutsideFileCase& c = GetParam();
  EXPECT_EQ(OutsideFileDestination(c.url, c.fromDocumentation), c.destination);
}

INSTANTIATE_TEST_SUITE_P(NavigationPolicy, OutsideFileTest, ::testing::ValuesIn(kOutsideFiles),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace dochost::testing
