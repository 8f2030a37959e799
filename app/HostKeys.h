#pragma once

// Which keys, mouse buttons and wheel turns the host acts on. The page gets every key first,
// as in a browser: the host takes a key only when the page left it alone (did not cancel it)
// or when it was pressed outside the page (in the find bar, say). The mouse's back and forward
// buttons and the wheel with Ctrl are the host's before the page sees them.

#include <cstdint>
#include <string>

namespace dochost {

// The keys the host has a use for; every other key is `Other`.
enum class TKey { Other, Left, Right, F, P, F3, F5, Plus, Equal, Minus, Zero, Escape };

// Modifier keys held, as bits.
enum TModifier : std::uint8_t {
  kNoModifier = 0,
  kCtrl = 1,
  kShift = 2,
  kAlt = 4,
  kMeta = 8,
};

enum class THostAction {
  None,
  Back,
  Forward,
  FindInPage,
  SearchDocumentation,
  FindNext,
  FindPrevious,
  ZoomIn,
  ZoomOut,
  ResetZoom,
  Print,
  Reload,
};

// A key that reaches the host: one the page left alone (a key the page cancelled, with
// preventDefault in its key handler, never gets here).
struct TKeyPress {
  TKey key = TKey::Other;
  std::uint8_t modifiers = kNoModifier;
};

// What the host does for the key; None leaves it to whoever gets it next.
THostAction HostKeyAction(const TKeyPress& press);

// The key that closes the find bar and the search panel while one of them has the keyboard
// (it is theirs, not the page's).
inline constexpr TKeyPress kCloseKey{TKey::Escape, kNoModifier};

// A key as the host's labels name it, modifiers first: "Ctrl+Shift+F", "Shift+F3", "Esc".
std::u16string KeyName(const TKeyPress& press);

// The key that does `action`, named as by KeyName: the first of its bindings; empty for an
// action no key does.
std::u16string HostKeyName(THostAction action);

// The mouse buttons the host has a use for; every other button is `Other`.
enum class TMouseButton { Other, Back, Forward };

enum class TButtonEvent { Press, DoubleClick, Release };

struct TButtonUse {
  // The host takes the event: the page never sees it, so the engine cannot act on it too.
  bool taken = false;
  THostAction action = THostAction::None;
};

// What the host does for an event of a mouse button. Each press of the back or forward button
// is one step, also the second press of a quick double press (which arrives as a double
// click); its release is taken too, but does nothing.
TButtonUse HostButtonUse(TMouseButton button, TButtonEvent event);

// One notch of a mouse wheel, in eighths of a degree.
inline constexpr int kWheelNotch = 120;

struct TWheelTurn {
  std::uint8_t modifiers = kNoModifier;
  // The rotation, in eighths of a degree, forward positive; fine-grained wheels and touchpads
  // send parts of a notch.
  int delta = 0;
  // The rotation with Ctrl before it that made no whole step yet.
  int pending = 0;
};

struct TWheelZoom {
  // The host takes the turn: the page does not scroll.
  bool taken = false;
  // Zoom steps, in when positive, out when negative.
  int steps = 0;
  // What is left over for the next turn with Ctrl.
  int pending = 0;
};

// What the host does for a turn of the wheel: with Ctrl held, one zoom step per whole notch;
// without, nothing (the page scrolls).
TWheelZoom HostWheelZoom(const TWheelTurn& turn);

}  // namespace dochost
