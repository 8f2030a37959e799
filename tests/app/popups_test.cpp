// Pop-up windows of the documentation: what a page asks for and where the window goes.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/Popups.h"
#include "base/Text.h"

namespace dochost::testing {
namespace {

struct FeaturesCase {
  const char* name;
  const char16_t* text;
  TWindowFeatures features;
};

const FeaturesCase kFeatures[] = {
    {"Nothing", u"", {}},
    {"SizeAndPlace", u"width=400,height=300,left=20,top=10", {20, 10, 400, 300}},
    {"SpacesAroundAndCapitals", u" WIDTH = 400 , Height=300 ", {{}, {}, 400, 300}},
    {"SpacesInsteadOfCommas", u"width=400 height=300", {{}, {}, 400, 300}},
    {"OtherNamesForTheSame",
     u"innerWidth=500,innerHeight=200,screenX=5,screenY=6",
     {5, 6, 500, 200}},
    {"UnitsAfterTheDigitsAreIgnored", u"width=400px,height=300.5", {{}, {}, 400, 300}},
    {"NegativePlace", u"left=-50,top=-1", {-50, -1, {}, {}}},
    {"NotANumber", u"width=wide,height=", {}},
    {"FlagsAndUnknownNames", u"noopener,resizable=yes,scrollbars,width=300", {{}, {}, 300, {}}},
    {"HugeNumberIsCapped", u"width=99999999999999999999", {{}, {}, 1000000, {}}},
    {"LastOneWins", u"width=100,width=200", {{}, {}, 200, {}}},
};

class FeaturesTest : public ::testing::TestWithParam<FeaturesCase> {};

TEST_P(FeaturesTest, ReadsSizeAndPlaceAsBrowsersDo) {
  EXPECT_EQ(ParseWindowFeatures(GetParam().text), GetParam().features);
}

INSTANTIATE_TEST_SUITE_P(Popups, FeaturesTest, ::testing::ValuesIn(kFeatures),
                         [](const auto& info) { return std::string(info.param.name); });

const TRect kOpener{10, 40, 1022, 625};
const TRect kScreen{0, 0, 1280, 1024};

struct PlanCase {
  const char* name;
  TWindowFeatures asked;
  TRect available;
  TRect client;
};

const PlanCase kPlans[] = {
    {"AsAsked", {20, 10, 400, 300}, kScreen, {20, 10, 400, 300}},
    {"NothingAskedTakesTheOpenersSizeBesideIt", {}, kScreen, {40, 70, 1022, 625}},
    {"SizeAskedPlacedBesideTheOpener", {{}, {}, 400, 300}, kScreen, {40, 70, 400, 300}},
    {"TooSmallIsMadeTheMinimum", {20, 10, 5, 0}, kScreen, {20, 10, 100, 100}},
    {"OffTheRightEdgeIsMovedBack", {1200, 10, 400, 300}, kScreen, {880, 10, 400, 300}},
    {"AboveAndLeftOfTheScreenIsMovedIn", {-500, -20, 400, 300}, kScreen, {0, 0, 400, 300}},
    {"LargerThanTheScreenIsFitted", {0, 0, 3000, 2000}, kScreen, {0, 0, 1280, 1024}},
    {"AreaBelowAPanel", {20, 0, 400, 300}, {0, 30, 800, 570}, {20, 30, 400, 300}},
    {"SmallScreenFitsTheOpenersSize", {}, {0, 0, 800, 600}, {0, 0, 800, 600}},
};

class PlanTest : public ::testing::TestWithParam<PlanCase> {};

TEST_P(PlanTest, SizedAsAskedAndOnScreen) {
  const PlanCase& c = GetParam();
  EXPECT_EQ(PlanPopup(c.asked, kOpener, c.available), c.client);
}

INSTANTIATE_TEST_SUITE_P(Popups, PlanTest, ::testing::ValuesIn(kPlans),
                         [](const auto& info) { return std::string(info.param.name); });

struct ScriptWindowsCase {
  const char* name;
  int waiting;
  bool oneDidNotOpen;
  bool mayOpen;
};

const ScriptWindowsCase kScriptWindows[] = {
    {"NoneWaiting", 0, false, true},
    {"AFewWaiting", 3, false, true},
    {"OneBelowTheLimit", kPopupsWaitingAtMost - 1, false, true},
    {"AtTheLimit", kPopupsWaitingAtMost, false, false},
    {"BeyondIt", kPopupsWaitingAtMost + 5, false, false},
    {"OneDidNotOpen", 0, true, false},
    {"OneDidNotOpenAndOthersWait", 2, true, false},
};

class ScriptWindowsTest : public ::testing::TestWithParam<ScriptWindowsCase> {};

TEST_P(ScriptWindowsTest, EngineMakesAPagesWindowsOnlyWhileTheyCanBeJudged) {
  EXPECT_EQ(ScriptMayOpenWindows(GetParam().waiting, GetParam().oneDidNotOpen),
            GetParam().mayOpen);
}

INSTANTIATE_TEST_SUITE_P(Popups, ScriptWindowsTest, ::testing::ValuesIn(kScriptWindows),
                         [](const auto& info) { return std::string(info.param.name); });

// A page's moveTo and resizeTo: the documentation's are followed, a web page's never, however
// large or far it asks.
struct RequestCase {
  const char* name;
  TWindowFeatures asked;
  TRect request;
  bool documentation;
  TWindowFeatures after;
};

const RequestCase kRequests[] = {
    {"DocumentationResizes", {20, 10, 400, 300}, {0, 0, 600, 500}, true, {20, 10, 600, 500}},
    {"DocumentationMoves", {20, 10, 400, 300}, {50, 60, 0, 0}, true, {50, 60, 400, 300}},
    {"DocumentationMovesAndResizes", {}, {5, 6, 700, 800}, true, {5, 6, 700, 800}},
    {"WebPageCoveringTheScreen", {20, 10, 400, 300}, {0, 0, 5000, 5000}, false, {20, 10, 400, 300}},
    {"WebPageMovingAway", {}, {-3000, 4000, 0, 0}, false, {}},
};

class RequestTest : public ::testing::TestWithParam<RequestCase> {};

TEST_P(RequestTest, OnlyTheDocumentationMovesOrSizesItsPopup) {
  const RequestCase& c = GetParam();
  EXPECT_EQ(AskedAfterRequest(c.asked, c.request, c.documentation), c.after);
}

INSTANTIATE_TEST_SUITE_P(Popups, RequestTest, ::testing::ValuesIn(kRequests),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Popups, ClosesAfterALinkedFileOnlyWhenItShowsAndTellsNothing) {
  const struct {
    const char16_t* shown;
    TLinkedFileDestination destination;
    bool closes;
  } cases[] = {
      {u"", TLinkedFileDestination::Desktop, true},
      {u"about:blank", TLinkedFileDestination::Refuse, true},
      {u"about:blank", TLinkedFileDestination::OfferBrowser, false},
      {u"", TLinkedFileDestination::Tell, false},
      {u"file:///dvd/help.htm", TLinkedFileDestination::Desktop, false},
      {u"https://example.com/", TLinkedFileDestination::Refuse, false},
  };
  int row = 0;
  for (const auto& c : cases)
    EXPECT_EQ(PopupClosesAfterLinkedFile(c.shown, c.destination), c.closes) << "row " << row++;
}

// A new window made by a page's script is judged once the documents that opened it are known and
// it asked for an address, or waited for one long enough; then as a navigation from its opener.
TEST(Popups, ANewWindowIsJudgedFromItsOpenersAtItsFirstAddressOrAsEmpty) {
  const struct {
    const char* name;
    bool chainKnown;
    bool askedForAddress;
    bool waitOver;
    bool judged;
  } ready[] = {
      {"ChainAndAddress", true, true, false, true},
      {"ChainAndNoAddressYet", true, false, false, false},
      {"ChainAndWaitedForNothing", true, false, true, true},
      // Never before the opener is known, whatever it asked for.
      {"AddressWithoutChain", false, true, true, false},
      {"Nothing", false, false, false, false},
  };
  for (const auto& c : ready)
    EXPECT_EQ(NewWindowReadyToJudge(c.chainKnown, c.askedForAddress, c.waitOver), c.judged)
        << c.name;

  const struct {
    const char* name;
    std::u16string firstUrl;
    std::vector<std::u16string> chain;
    std::u16string url;
    std::u16string top;
    bool loads;
  } navigations[] = {
      {"FromAFrame", u"file:///dvd/help.htm", {u"file:///dvd/toc.htm", u"file:///dvd/index.htm"},
       u"file:///dvd/help.htm", u"file:///dvd/index.htm", true},
      {"FromTheTop", u"https://example.com/", {u"file:///dvd/index.htm"}, u"https://example.com/",
       u"file:///dvd/index.htm", true},
      // window.open(''): judged as the empty page it shows, which it needs not load.
      {"NoAddress", u"", {u"file:///dvd/index.htm"}, u"about:blank", u"file:///dvd/index.htm",
       false},
      {"Blank", u"about:blank", {u"file:///dvd/index.htm"}, u"about:blank",
       u"file:///dvd/index.htm", false},
      // An opener the hook could not vouch for names no top document.
      {"UnknownOpener", u"file:///dvd/help.htm", {}, u"file:///dvd/help.htm", u"", true},
  };
  for (const auto& c : navigations) {
    const TPageRequest params =
        NewWindowNavigation(c.firstUrl, c.chain);
    EXPECT_EQ(ToUtf8(params.URL), ToUtf8(c.url)) << c.name;
    EXPECT_EQ(params.SourceChain, c.chain) << c.name;
    EXPECT_EQ(ToUtf8(params.TopURL), ToUtf8(c.top)) << c.name;
    EXPECT_EQ(params.Report, TPageReport::NewWindow) << c.name;
    EXPECT_EQ(NewWindowLoadsFirstUrl(c.firstUrl), c.loads) << c.name;
  }
}

}  // namespace
}  // namespace dochost::testing
