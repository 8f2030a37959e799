/*
 * Treats the horizontal and vertical directions as two independent spans, each shortened or
 * shifted on its own, then joins the results into one rectangle.
 */
#include "app/WindowGeometry.h"

#include <algorithm>

namespace dochost {

namespace {

struct TSpan {
  int Start;
  int Length;
};

// One direction: the designed span inside the available one.
TSpan FitSpan(TSpan designed, TSpan available) {
  if (designed.Length >= available.Length) return available;
  // The return above keeps this at or after available.Start, as std::clamp requires: 1022 wide
  // within 0 to 1280 gives 258, so a start of 400 becomes 258.
  const int lastStart = available.Start + available.Length - designed.Length;
  return {std::clamp(designed.Start, available.Start, lastStart), designed.Length};
}

}  // namespace

TRect FitToArea(const TRect& designed, const TRect& available) {
  if (available.Width <= 0 || available.Height <= 0) return designed;
  const TSpan x = FitSpan({designed.Left, designed.Width}, {available.Left, available.Width});
  const TSpan y = FitSpan({designed.Top, designed.Height}, {available.Top, available.Height});
  return {x.Start, y.Start, x.Length, y.Length};
}

}  // namespace dochost
