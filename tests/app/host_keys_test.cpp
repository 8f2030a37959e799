/*
 * Checks how key presses, mouse buttons and wheel turns become actions of the host, and how a key
 * is spelled in a label. Three tables each feed a parameterised test that makes one call per row
 * and compares the whole result; a last test turns actions and presses into names. The calls share
 * no state here: a wheel turn is given the part of a notch still waiting and hands back what waits
 * afterwards, so a caller has to carry that value from one turn to the next.
 */
#include <gtest/gtest.h>

#include <string>

#include "app/HostKeys.h"
#include "base/Text.h"

namespace dochost::testing {
namespace {

// One press and the action expected of it. A press written with its key alone has no modifiers,
// and None means the host leaves the key to others.
struct KeyCase {
  const char* name;
  TKeyPress press;
  THostAction action;
};

// Modifiers have to match as a whole: Ctrl+F finds, but Ctrl+Alt+F gives None, and F5 reloads
// while Ctrl+F5 does not. Plus is the exception that accepts an extra Shift, since some keyboard
// layouts need Shift to type it. When a binding is added, add its near misses to the second half
// as well.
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

// Adds nothing to the fixture; a type of its own ties this test to its own table, apart from the
// button and wheel tests.
class HostKeysTest : public ::testing::TestWithParam<KeyCase> {};

TEST_P(HostKeysTest, HostTakesOnlyItsKeysAndOnlyThoseThePageLeftAlone) {
  EXPECT_EQ(HostKeyAction(GetParam().press), GetParam().action);
}

// The row's name becomes the end of the test's name, so GoogleTest needs it to be unique within
// the table and free of spaces and punctuation.
INSTANTIATE_TEST_SUITE_P(HostKeys, HostKeysTest, ::testing::ValuesIn(kKeyCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Whether the event is kept from the page is stated apart from the action, because a release of
// the back button is taken and yet does nothing.
struct ButtonCase {
  const char* name;
  TMouseButton button;
  TButtonEvent event;
  bool taken;
  THostAction action;
};

// Press and double click each make a step and a release makes none, so two quick clicks, arriving
// as press, release, double click, release, go back two pages.
const ButtonCase kButtonCases[] = {
    {"BackButtonGoesBack", TMouseButton::Back, TButtonEvent::Press, true, THostAction::Back},
    {"ForwardButtonGoesForward", TMouseButton::Forward, TButtonEvent::Press, true,
     THostAction::Forward},
    // A quick second press arrives as a double click and is a step of its own.
    {"QuickSecondBackPressGoesBackAgain", TMouseButton::Back, TButtonEvent::DoubleClick, true,
     THostAction::Back},
    {"QuickSecondForwardPressGoesForwardAgain", TMouseButton::Forward, TButtonEvent::DoubleClick,
     true, THostAction::Forward},
    // The page never sees the release either, so the engine cannot make a second step of it.
    {"BackReleaseIsTakenAndDoesNothing", TMouseButton::Back, TButtonEvent::Release, true,
     THostAction::None},
    {"ForwardReleaseIsTakenAndDoesNothing", TMouseButton::Forward, TButtonEvent::Release, true,
     THostAction::None},
    {"OtherButtonIsThePages", TMouseButton::Other, TButtonEvent::Press, false, THostAction::None},
    {"OtherButtonsReleaseIsThePages", TMouseButton::Other, TButtonEvent::Release, false,
     THostAction::None},
};

class HostButtonsTest : public ::testing::TestWithParam<ButtonCase> {};

TEST_P(HostButtonsTest, BackAndForwardButtonsStepOncePerPressAndThePageNeverSeesThem) {
  const ButtonCase& c = GetParam();
  const TButtonUse use = HostButtonUse(c.button, c.event);
  // The action alone would not do: None is expected both for a taken release and for a button left
  // to the page.
  EXPECT_EQ(use.taken, c.taken);
  EXPECT_EQ(use.action, c.action);
}

INSTANTIATE_TEST_SUITE_P(HostKeys, HostButtonsTest, ::testing::ValuesIn(kButtonCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The turn lists the modifiers, the distance turned and what waited from earlier turns; the zoom
// lists whether the host takes the turn, the steps to make and what waits now.
struct WheelCase {
  const char* name;
  TWheelTurn turn;
  TWheelZoom zoom;
};

// With Ctrl, the distance is added to what waited, whole notches become steps and the rest waits.
// The rows put a notch at 120: 40 + 80 makes one step and leaves 0. The division rounds toward
// zero, so -150 gives -1 step and leaves -30; rounding down would give -2 and 90. Steps and
// remainder must always add up to the sum, or slow turning would drift.
const WheelCase kWheelCases[] = {
    {"CtrlNotchForwardZoomsIn", {kCtrl, kWheelNotch, 0}, {true, 1, 0}},
    {"CtrlNotchBackZoomsOut", {kCtrl, -kWheelNotch, 0}, {true, -1, 0}},
    {"CtrlFastTurnMakesAStepPerNotch", {kCtrl, 3 * kWheelNotch, 0}, {true, 3, 0}},
    // Fine-grained wheels and touchpads: parts of a notch add up to a step.
    {"CtrlPartOfANotchWaits", {kCtrl, 40, 0}, {true, 0, 40}},
    {"CtrlPartsAddUpToAStep", {kCtrl, 40, 80}, {true, 1, 0}},
    {"CtrlLeftOverKeepsItsSign", {kCtrl, -150, 0}, {true, -1, -30}},
    {"CtrlTurnBackCancelsWhatWaited", {kCtrl, -40, 80}, {true, 0, 40}},
    {"CtrlShiftStillZooms", {kCtrl | kShift, kWheelNotch, 0}, {true, 1, 0}},
    // Without Ctrl the page scrolls, and what waited stays for the next turn with Ctrl.
    {"PlainTurnScrollsThePage", {kNoModifier, kWheelNotch, 0}, {false, 0, 0}},
    {"PlainTurnKeepsWhatWaited", {kNoModifier, kWheelNotch, 40}, {false, 0, 40}},
    {"ShiftTurnScrollsThePage", {kShift, kWheelNotch, 0}, {false, 0, 0}},
};

class HostWheelTest : public ::testing::TestWithParam<WheelCase> {};

TEST_P(HostWheelTest, CtrlWheelZoomsOneStepPerWholeNotch) {
  const WheelCase& c = GetParam();
  const TWheelZoom zoom = HostWheelZoom(c.turn);
  EXPECT_EQ(zoom.taken, c.zoom.taken);
  EXPECT_EQ(zoom.steps, c.zoom.steps);
  // Checked for turns without Ctrl too: a plain notch with 40 waiting must hand back 40, neither
  // adding the notch nor dropping the remainder.
  EXPECT_EQ(zoom.pending, c.zoom.pending);
}

INSTANTIATE_TEST_SUITE_P(HostKeys, HostWheelTest, ::testing::ValuesIn(kWheelCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The labels that name a key (the find bar's tooltips) name the host's own binding, so that a
// binding changed changes the label with it.
TEST(HostKeys, AnActionsKeyIsNamedAsItsBindingIs) {
  // ZoomIn has three bindings in the key table, Ctrl with Plus, Ctrl+Shift with Plus and Ctrl with
  // Equal, and its label shows the first. None has no binding and gets an empty name.
  const struct {
    const char* name;
    THostAction action;
    const char* key;
  } cases[] = {
      {"FindNext", THostAction::FindNext, "F3"},
      {"FindPrevious", THostAction::FindPrevious, "Shift+F3"},
      {"FindInPage", THostAction::FindInPage, "Ctrl+F"},
      {"SearchDocumentation", THostAction::SearchDocumentation, "Ctrl+Shift+F"},
      {"Back", THostAction::Back, "Alt+Left"},
      // The first of an action's bindings.
      {"ZoomIn", THostAction::ZoomIn, "Ctrl++"},
      {"ResetZoom", THostAction::ResetZoom, "Ctrl+0"},
      {"Reload", THostAction::Reload, "F5"},
      {"NoAction", THostAction::None, ""},
  };
  for (const auto& c : cases) EXPECT_EQ(ToUtf8(HostKeyName(c.action)), c.key) << c.name;
  // KeyName spells a press whether or not it is bound to an action. The modifiers are bits joined
  // with |, which keeps no order, so the name sets its own: Ctrl, Shift, Alt, Meta, then the key.
  // A key without a name gives an empty text, not a bare "Ctrl+".
  const struct {
    const char* name;
    TKeyPress press;
    const char* key;
  } keys[] = {
      {"Close", kCloseKey, "Esc"},
      {"EveryModifierInOrder",
       {TKey::Minus, kMeta | kAlt | kShift | kCtrl},
       "Ctrl+Shift+Alt+Meta+-"},
      {"Equal", {TKey::Equal, kCtrl}, "Ctrl+="},
      {"OtherKeyHasNoName", {TKey::Other, kCtrl}, ""},
  };
  for (const auto& c : keys) EXPECT_EQ(ToUtf8(KeyName(c.press)), c.key) << c.name;
}

}  // namespace
}  // namespace dochost::testing
