/*
 * Maps keys, mouse buttons and wheel turns to host actions, and names keys for labels. One table,
 * kBindings, serves both directions: HostKeyAction looks up the action for a key, and HostKeyName
 * finds the key for an action and has KeyName spell it, so labels cannot drift from the real
 * bindings. Nothing is remembered here; the leftover of a wheel turn is returned to the caller,
 * who must pass it back as `pending` with the next turn.
 */
#include "app/HostKeys.h"

namespace dochost {

namespace {

// One key combination and what it does; an action may have several rows.
struct TBinding {
  TKey key;
  // The exact set of TModifier bits that must be held, not a minimum.
  std::uint8_t modifiers;
  THostAction action;
};

// Row order matters where an action has more than one key: HostKeyName gives the first, so ZoomIn
// is labelled "Ctrl++" and not "Ctrl+Shift++" or "Ctrl+=". A combination must stand in one row
// only, as HostKeyAction stops at the first match.
constexpr TBinding kBindings[] = {
    {TKey::Left, kAlt, THostAction::Back},
    {TKey::Right, kAlt, THostAction::Forward},
    {TKey::F, kCtrl, THostAction::FindInPage},
    {TKey::F, kCtrl | kShift, THostAction::SearchDocumentation},
    {TKey::F3, kNoModifier, THostAction::FindNext},
    {TKey::F3, kShift, THostAction::FindPrevious},
    {TKey::Plus, kCtrl, THostAction::ZoomIn},
    // Plus is a shifted key on many layouts; Ctrl+= is the same key without Shift.
    {TKey::Plus, kCtrl | kShift, THostAction::ZoomIn},
    {TKey::Equal, kCtrl, THostAction::ZoomIn},
    {TKey::Minus, kCtrl, THostAction::ZoomOut},
    {TKey::Zero, kCtrl, THostAction::ResetZoom},
    {TKey::P, kCtrl, THostAction::Print},
    {TKey::F5, kNoModifier, THostAction::Reload},
};

}  // namespace

// Modifiers are compared for equality, so Ctrl+Alt+F matches neither row for F and yields None,
// which leaves the key to others.
THostAction HostKeyAction(const TKeyPress& press) {
  for (const TBinding& binding : kBindings)
    if (binding.key == press.key && binding.modifiers == press.modifiers) return binding.action;
  return THostAction::None;
}

// The modifiers are added in a fixed order, whatever order they were pressed in.
std::u16string KeyName(const TKeyPress& press) {
  std::u16string name;
  if (press.modifiers & kCtrl) name += u"Ctrl+";
  if (press.modifiers & kShift) name += u"Shift+";
  if (press.modifiers & kAlt) name += u"Alt+";
  if (press.modifiers & kMeta) name += u"Meta+";
  switch (press.key) {
    case TKey::Left:
      return name + u"Left";
    case TKey::Right:
      return name + u"Right";
    case TKey::F:
      return name + u"F";
    case TKey::P:
      return name + u"P";
    case TKey::F3:
      return name + u"F3";
    case TKey::F5:
      return name + u"F5";
    case TKey::Plus:
      return name + u"+";
    case TKey::Equal:
      return name + u"=";
    case TKey::Minus:
      return name + u"-";
    case TKey::Zero:
      return name + u"0";
    case TKey::Escape:
      return name + u"Esc";
    case TKey::Other:
      // A key without a name gives an empty text, not the modifiers collected so far such as
      // "Ctrl+".
      break;
  }
  return {};
}

// None stands in no row, so it gives an empty name like an action without a key.
std::u16string HostKeyName(THostAction action) {
  for (const TBinding& binding : kBindings)
    if (binding.action == action) return KeyName({binding.key, binding.modifiers});
  return {};
}

// A double click takes the same path as a press, so a quick double press of Back goes two steps.
// The release is taken without an action, otherwise one click would count twice or its release
// would reach the page.
TButtonUse HostButtonUse(TMouseButton button, TButtonEvent event) {
  if (button == TMouseButton::Other) return {};
  if (event == TButtonEvent::Release) return {true, THostAction::None};
  return {true, button == TMouseButton::Back ? THostAction::Back : THostAction::Forward};
}

// Adds the turn to the leftover and splits the sum into whole notches and a rest. With 60 pending
// and a turn of 90, the sum 150 gives 1 step and leaves 30; a sum of -150 gives -1 step and leaves
// -30.
TWheelZoom HostWheelZoom(const TWheelTurn& turn) {
  // Only the Ctrl bit is tested, so Ctrl with Shift zooms too. Without Ctrl the leftover is handed
  // back unchanged and the turn is not added to it.
  if (!(turn.modifiers & kCtrl)) return {false, 0, turn.pending};
  const int rotation = turn.pending + turn.delta;
  // Whole notches, towards zero: the rest keeps its sign for the next turn.
  const int steps = rotation / kWheelNotch;
  // Taken even when `steps` is 0: a part of a notch with Ctrl held must not scroll the page while
  // it is being saved up.
  return {true, steps, rotation - steps * kWheelNotch};
}

}  // namespace dochost
