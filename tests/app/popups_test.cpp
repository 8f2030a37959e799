// Pop-up windows of the documentation: what a page asks for and where the window goes.

#include <gtest/gtest.h>

#include <string>

#include "app/Popups.h"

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
  bool fromDocumentation;
  TWindowFeatures asked;
  TRect available;
  TPopupPlan plan;
};

const PlanCase kPlans[] = {
    {"NotDocumentationNeverOpens", false, {20, 10, 400, 300}, kScreen, {}},
    {"AsAsked", true, {20, 10, 400, 300}, kScreen, {true, {20, 10, 400, 300}}},
    {"NothingAskedTakesTheOpenersSizeBesideIt", true, {}, kScreen, {true, {40, 70, 1022, 625}}},
    {"SizeAskedPlacedBesideTheOpener",
     true,
     {{}, {}, 400, 300},
     kScreen,
     {true, {40, 70, 400, 300}}},
    {"TooSmallIsMadeTheMinimum", true, {20, 10, 5, 0}, kScreen, {true, {20, 10, 100, 100}}},
    {"OffTheRightEdgeIsMovedBack",
     true,
     {1200, 10, 400, 300},
     kScreen,
     {true, {880, 10, 400, 300}}},
    {"AboveAndLeftOfTheScreenIsMovedIn",
     true,
     {-500, -20, 400, 300},
     kScreen,
     {true, {0, 0, 400, 300}}},
    {"LargerThanTheScreenIsFitted", true, {0, 0, 3000, 2000}, kScreen, {true, {0, 0, 1280, 1024}}},
    {"AreaBelowAPanel", true, {20, 0, 400, 300}, {0, 30, 800, 570}, {true, {20, 30, 400, 300}}},
    {"SmallScreenFitsTheOpenersSize", true, {}, {0, 0, 800, 600}, {true, {0, 0, 800, 600}}},
};

class PlanTest : public ::testing::TestWithParam<PlanCase> {};

TEST_P(PlanTest, OnlyDocumentationPopupsOpenSizedAsAskedAndOnScreen) {
  const PlanCase& c = GetParam();
  EXPECT_EQ(PlanPopup(c.fromDocumentation, c.asked, kOpener, c.available), c.plan);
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

}  // namespace
}  // namespace dochost::testing
