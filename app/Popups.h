#pragma once

// Pop-up windows of the documentation: what a page asked for and where the window goes.

#include <optional>
#include <string_view>

#include "app/WindowGeometry.h"

namespace dochost {

// The size and place a page asks for in window.open's third argument ("width=400,height=300,
// left=20,top=10"), read as browsers read it: names in any case, separated by commas, spaces
// or '='; a value is the digits it starts with. What is not given is empty.
struct TWindowFeatures {
  std::optional<int> Left;
  std::optional<int> Top;
  std::optional<int> Width;
  std::optional<int> Height;
  bool operator==(const TWindowFeatures&) const = default;
};
TWindowFeatures ParseWindowFeatures(std::u16string_view features);

// Whether a pop-up opens and the client area it gets.
struct TPopupPlan {
  bool Open = false;
  TRect Client;
  bool operator==(const TPopupPlan&) const = default;
};

// The smallest client area a pop-up gets, as browsers keep it.
inline constexpr int kPopupMinimum = 100;
// How far down and right of its opener a pop-up opens that asked for no place.
inline constexpr int kPopupOffset = 30;

// Only a documentation page's pop-up opens. Its client area is the size asked for (the
// opener's otherwise, never below the minimum), where asked (otherwise a little down and right
// of the opener), then kept on the screen's available area as the main window is.
TPopupPlan PlanPopup(bool fromDocumentation, const TWindowFeatures& asked, const TRect& opener,
                     const TRect& available);

}  // namespace dochost
