#include "app/HostKeys.h"

namespace dochost {

namespace {

struct TBinding {
  TKey key;
  std::uint8_t modifiers;
  THostAction action;
};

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

THostAction HostKeyAction(const TKeyPress& press) {
  for (const TBinding& binding : kBindings)
    if (binding.key == press.key && binding.modifiers == press.modifiers) return binding.action;
  return THostAction::None;
}

TButtonUse HostButtonUse(TMouseButton button, TButtonEvent event) {
  if (button == TMouseButton::Other) return {};
  if (event == TButtonEvent::Release) return {true, THostAction::None};
  return {true, button == TMouseButton::Back ? THostAction::Back : THostAction::Forward};
}

TWheelZoom HostWheelZoom(const TWheelTurn& turn) {
  if (!(turn.modifiers & kCtrl)) return {false, 0, turn.pending};
  const int rotation = turn.pending + turn.delta;
  // Whole notches, towards zero: the rest keeps its sign for the next turn.
  const int steps = rotation / kWheelNotch;
  return {true, steps, rotation - steps * kWheelNotch};
}

}  // namespace dochost
