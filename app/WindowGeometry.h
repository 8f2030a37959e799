#pragma once

namespace dochost {

// A rectangle on the screen, in the window system's logical pixels.
struct TRect {
  int Left = 0;
  int Top = 0;
  int Width = 0;
  int Height = 0;

  int Right() const { return Left + Width; }
  int Bottom() const { return Top + Height; }
  bool operator==(const TRect&) const = default;
};

// The window's designed client area and where its frame goes: 1022 × 625 at (10, 10).
inline constexpr TRect kDesignedClientArea = {10, 10, 1022, 625};

// Where the window's frame goes when it opens: the designed rectangle (frame included) as it
// is where the screen's available area (the screen less panels and docks) holds it. Otherwise
// each direction on its own: a window that is too big is made as big as the area and put at
// its edge, one that fits but would stand over the area's edge is moved back inside, as little
// as it takes. An area with no size says nothing about the screen: the design stands.
TRect FitToArea(const TRect& designed, const TRect& available);

}  // namespace dochost
