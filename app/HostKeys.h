#pragma once

// Which keys the host acts on. The page gets every key first, as in a browser: the host takes
// a key only when the page left it alone (did not cancel it) or when it was pressed outside
// the page (in the find bar, say).

#include <cstdint>

namespace dochost {

// The keys the host has a use for; every other key is `Other`.
enum class TKey { Other, Left, Right, F, P, F3, F5, Plus, Equal, Minus, Zero };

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

struct TKeyPress {
  TKey key = TKey::Other;
  std::uint8_t modifiers = kNoModifier;
  // The page cancelled the key (preventDefault in its key handler): it is the page's.
  bool pageHandled = false;
};

// What the host does for the key; None leaves it to whoever gets it next.
THostAction HostKeyAction(const TKeyPress& press);

}  // namespace dochost
