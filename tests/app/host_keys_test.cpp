/*
 * Checks which action the host takes for a key press, given the key, its modifiers and whether the
 * page cancelled it. Each table row becomes one test that hands its TKeyPress to HostKeyAction and
 * compares the answer. The rows cover the combinations the host takes, some of the same
 * combinations after the page cancelled them, and neighbouring combinations that must yield None.
 */
#include <gtest/gtest.h>

#include "app/HostKeys.h"

namespace dochost::testing {
namespace {

struct KeyCase {
  // Becomes the last part of the test's name, so it must be unique in the table and hold only
  // letters, digits and underscores.
  const char* name;
  // Filled by position: key, modifiers, cancelled by the page. A row that sets the last must spell
  // out the modifiers too, hence kNoModifier for the cancelled F5.
  TKeyPress press;
  THostAction action;
};

// Modifiers must match exactly: F with Ctrl finds in the page, Shift added searches the
// documentation, Alt added gives None. Plus is the exception and zooms in with or without Shift,
// because some layouts need Shift to type it.
const KeyCase kKeyCases[] = {
    {"AltLeftGoesBack", {TKey::Left, kAlt}, THostAction::Back},
    {"AltRightGoesForward", {TKey::Right, kAlt}, THostAction::Forward},
    {"CtrlFFindsInThePage", {TKey::F, kCtrl}, THostAction::FindInPage},
    {"CtrlShiftFSearchesTheDocumentation",
     {TKey::F, kCtrl | kShift},
     THostAction::SearchDocumentation},
    {"F3FindsTheNextMatch", {TKey::F3}, THostAction::FindNext},
    {"ShiftF3FindsThePreviousMatch", {TKey::F3, kShift}, THostAction::FindPrevious},
    {"CtrlPlusZoomsIn", {TKey::Plus, kCtrl}, THostAction::ZoomIn},
    {"CtrlShiftPlusZoomsInWherePlusIsShifted", {TKey::Plus, kCtrl | kShift}, THostAction::ZoomIn},
    {"CtrlEqualsZoomsIn", {TKey::Equal, kCtrl}, THostAction::ZoomIn},
    {"CtrlMinusZoomsOut", {TKey::Minus, kCtrl}, THostAction::ZoomOut},
    {"CtrlZeroResetsTheZoom", {TKey::Zero, kCtrl}, THostAction::ResetZoom},
    {"CtrlPPrints", {TKey::P, kCtrl}, THostAction::Print},
    {"F5Reloads", {TKey::F5}, THostAction::Reload},
    // The page's own: every key it cancelled.
    {"CtrlFThePageCancelled", {TKey::F, kCtrl, true}, THostAction::None},
    {"CtrlPThePageCancelled", {TKey::P, kCtrl, true}, THostAction::None},
    {"F5ThePageCancelled", {TKey::F5, kNoModifier, true}, THostAction::None},
    {"AltLeftThePageCancelled", {TKey::Left, kAlt, true}, THostAction::None},
    {"CtrlPlusThePageCancelled", {TKey::Plus, kCtrl, true}, THostAction::None},
    // Other combinations stay the page's or the system's.
    {"PlainLeftScrolls", {TKey::Left}, THostAction::None},
    {"PlainFIsTyping", {TKey::F}, THostAction::None},
    {"CtrlLeftMovesByWords", {TKey::Left, kCtrl}, THostAction::None},
    {"CtrlAltFIsNotFind", {TKey::F, kCtrl | kAlt}, THostAction::None},
    {"AltShiftLeftIsNotBack", {TKey::Left, kAlt | kShift}, THostAction::None},
    {"CtrlShiftPIsNotPrint", {TKey::P, kCtrl | kShift}, THostAction::None},
    {"MetaPIsNotPrint", {TKey::P, kMeta}, THostAction::None},
    {"CtrlF5IsNotTaken", {TKey::F5, kCtrl}, THostAction::None},
    {"ZeroAloneIsTyping", {TKey::Zero}, THostAction::None},
    {"OtherKeyWithCtrl", {TKey::Other, kCtrl}, THostAction::None},
};

class HostKeysTest : public ::testing::TestWithParam<KeyCase> {};

TEST_P(HostKeysTest, HostTakesOnlyItsKeysAndOnlyThoseThePageLeftAlone) {
  EXPECT_EQ(HostKeyAction(GetParam().press), GetParam().action);
}

INSTANTIATE_TEST_SUITE_P(HostKeys, HostKeysTest, ::testing::ValuesIn(kKeyCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace dochost::testing
