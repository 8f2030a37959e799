// Where the window opens on screens too small for its designed size.

#include "app/WindowGeometry.h"

#include <gtest/gtest.h>

namespace dochost::testing {
namespace {

// The designed window, 1022 x 625 inside a frame of 1 px borders and a 24 px title bar,
// with its top-left corner at (10, 10).
constexpr TRect kDesigned = {10, 10, 1024, 650};

struct FitCase {
  const char* name;
  TRect available;
  TRect expected;
};

const FitCase kFitCases[] = {
    {"RoomyScreenKeepsTheDesign", {0, 0, 1920, 1080}, kDesigned},
    {"AreaExactlyTheDesignKeepsIt", {10, 10, 1024, 650}, kDesigned},
    // Netbook: as wide as the frame, 50 px too short.
    {"Screen1024x600FillsTheScreen", {0, 0, 1024, 600}, {0, 0, 1024, 600}},
    {"Screen800x600FillsTheScreen", {0, 0, 800, 600}, {0, 0, 800, 600}},
    // 1920 x 1080 at 175 %, less a 40 px taskbar: wide enough, too short.
    {"HighScalingShortensOnlyTheHeight", {0, 0, 1097, 594}, {10, 0, 1024, 594}},
    {"FitsWhenMovedLeftMovesOnlyAsFarAsNeeded", {0, 0, 1030, 800}, {6, 10, 1024, 650}},
    {"PanelAtTheTopPushesTheWindowBelowIt", {0, 30, 1920, 1050}, {10, 30, 1024, 650}},
    {"PanelAtTheLeftPushesTheWindowBesideIt", {48, 0, 1872, 1080}, {48, 10, 1024, 650}},
    {"TooSmallAreaOffTheOriginIsFilled", {100, 50, 640, 480}, {100, 50, 640, 480}},
    {"AreaOfAnotherScreenTakesTheWindowIn", {1920, 0, 1280, 1024}, {1920, 10, 1024, 650}},
    // A screen that reports no area tells nothing; the window stays as designed.
    {"AreaWithoutSizeKeepsTheDesign", {0, 0, 0, 0}, kDesigned},
    {"AreaWithoutHeightKeepsTheDesign", {0, 0, 1920, 0}, kDesigned},
};

class FitTest : public ::testing::TestWithParam<FitCase> {};

TEST_P(FitTest, WindowLiesInsideTheAvailableArea) {
  const TRect fitted = FitToArea(kDesigned, GetParam().available);
  EXPECT_EQ(fitted, GetParam().expected)
      << fitted.Left << "," << fitted.Top << " " << fitted.Width << "x" << fitted.Height;
}

INSTANTIATE_TEST_SUITE_P(WindowGeometry, FitTest, ::testing::ValuesIn(kFitCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace dochost::testing
