// Where the reader's zoom steps lead and how a factor is shown.

#include "app/Zoom.h"

#include <gtest/gtest.h>

#include <optional>

#include "base/Text.h"

namespace dochost::testing {
namespace {

struct StepCase {
  const char* name;
  double from;
  std::optional<double> in;
  std::optional<double> out;
};

const StepCase kStepCases[] = {
    {"NormalStepsToItsNeighbours", 1.0, 1.1, 0.9},
    // A factor the engine rounded is still the step it was set to, not one beside it.
    {"RoundedFactorIsStillItsStep", 1.0004, 1.1, 0.9},
    {"RoundedDownFactorIsStillItsStep", 0.9996, 1.1, 0.9},
    {"FactorBetweenStepsGoesToTheNearestOnEachSide", 1.2, 1.25, 1.1},
    {"LargestStepGoesNoFurtherIn", 5.0, std::nullopt, 4.0},
    {"SmallestStepGoesNoFurtherOut", 0.25, 0.33, std::nullopt},
    {"FactorAboveEveryStepComesBackToTheLargest", 6.0, std::nullopt, 5.0},
    {"FactorBelowEveryStepComesBackToTheSmallest", 0.1, 0.25, std::nullopt},
};

class ZoomStepTest : public ::testing::TestWithParam<StepCase> {};

TEST_P(ZoomStepTest, StepLeadsToTheNextFactorOnItsSide) {
  const StepCase& c = GetParam();
  EXPECT_EQ(ZoomInFrom(c.from), c.in);
  EXPECT_EQ(ZoomOutFrom(c.from), c.out);
}

INSTANTIATE_TEST_SUITE_P(Zoom, ZoomStepTest, ::testing::ValuesIn(kStepCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Zoom, EveryStepInThenOutComesBackToTheSameStep) {
  for (std::size_t i = 0; i + 1 < kZoomSteps.size(); ++i) {
    EXPECT_EQ(ZoomInFrom(kZoomSteps[i]), kZoomSteps[i + 1]) << kZoomSteps[i];
    EXPECT_EQ(ZoomOutFrom(kZoomSteps[i + 1]), kZoomSteps[i]) << kZoomSteps[i + 1];
  }
  EXPECT_EQ(ZoomInFrom(ZoomOutFrom(kNormalZoom).value()), kNormalZoom);
}

TEST(Zoom, FactorsARoundingErrorApartAreTheSameAndStepsAreNot) {
  EXPECT_TRUE(SameZoom(1.25, 1.25 + 0.0004));
  EXPECT_TRUE(SameZoom(1.25, 1.25 - 0.0004));
  EXPECT_FALSE(SameZoom(1.0, 1.1));
  EXPECT_FALSE(SameZoom(0.25, 0.33));
}

struct LabelCase {
  const char* name;
  double factor;
  std::u16string_view label;
};

const LabelCase kLabelCases[] = {
    {"NormalIsAHundred", 1.0, u"100 %"},
    {"QuarterStepIsRounded", 1.25, u"125 %"},
    {"ThirdIsRoundedToWholePercent", 0.33, u"33 %"},
    {"TwoThirdsIsRoundedNotCut", 0.67, u"67 %"},
    {"LargestStep", 5.0, u"500 %"},
    {"FactorTheEngineRoundedShowsItsStep", 1.0999, u"110 %"},
};

class ZoomLabelTest : public ::testing::TestWithParam<LabelCase> {};

TEST_P(ZoomLabelTest, ReaderSeesTheFactorInWholePercent) {
  EXPECT_EQ(ToUtf8(ZoomLabel(GetParam().factor)), ToUtf8(GetParam().label));
}

INSTANTIATE_TEST_SUITE_P(Zoom, ZoomLabelTest, ::testing::ValuesIn(kLabelCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace dochost::testing
