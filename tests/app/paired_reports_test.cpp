// A navigation's two reports meet in either order within their deadline, or are given up.

#include "app/PairedReports.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "tests/support/Fakes.h"

namespace dochost::testing {
namespace {

using TSide = TPairedReports::TSide;

struct Report {
  TSide side;
  std::u16string_view key;
  bool carries;
  std::optional<bool> met;  // what the other report carried, when this one met it
};

struct PairCase {
  const char* name;
  std::vector<Report> reports;  // in the order they arrive, all within the deadline
  int givenUp;                  // how many are given up once the deadline passed
};

const PairCase kPairs[] = {
    {"EngineThenPage", {{TSide::Engine, u"a", false, {}}, {TSide::Page, u"a", true, false}}, 0},
    {"PageThenEngine", {{TSide::Page, u"a", true, {}}, {TSide::Engine, u"a", false, true}}, 0},
    {"EngineAlone", {{TSide::Engine, u"a", false, {}}}, 1},
    {"PageAlone", {{TSide::Page, u"a", true, {}}}, 1},
    {"OtherAddresses", {{TSide::Engine, u"a", false, {}}, {TSide::Page, u"b", true, {}}}, 2},
    {"SameSideTwice", {{TSide::Engine, u"a", false, {}}, {TSide::Engine, u"a", false, {}}}, 2},
    {"TwoPairsOfOneAddress",
     {{TSide::Engine, u"a", false, {}},
      {TSide::Engine, u"a", false, {}},
      {TSide::Page, u"a", true, false},
      {TSide::Page, u"a", false, false}},
     0},
};

class PairTest : public ::testing::TestWithParam<PairCase> {};

TEST_P(PairTest, ReportsMeetOnceOrAreGivenUp) {
  FakeBrowser clock;
  TPairedReports reports(clock);
  int givenUp = 0;
  for (const Report& report : GetParam().reports)
    EXPECT_EQ(reports.Arrive(report.side, std::u16string(report.key), report.carries,
                             [&] { ++givenUp; }),
              report.met);
  clock.RunPending();
  EXPECT_EQ(givenUp, GetParam().givenUp);
  // Nothing waits any more: a late report waits afresh.
  EXPECT_EQ(reports.Arrive(TSide::Page, u"a", true), std::nullopt);
}

INSTANTIATE_TEST_SUITE_P(PairedReports, PairTest, ::testing::ValuesIn(kPairs),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace dochost::testing
