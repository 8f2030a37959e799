#pragma once

#include <string>
#include <vector>

namespace dochost {

// A frame of the window's page as the reader sees it when asking to print.
struct TFrameOnScreen {
  std::u16string Url;
  double Area = 0;     // its visible area on screen; 0 when hidden
  double LastUse = 0;  // when the reader last clicked or scrolled in it; 0 for never
  bool Documentation = false;
};

// Which document the reader's print (Ctrl+P, the menu) prints: empty for the window's page
// itself, else the URL of one of its frames. The engine prints the top document only, and a
// frame in it as the part on screen, so a manual laid out in frames is printed from the frame
// the reader last used, or else the largest, counting only visible documentation frames. A page
// whose frames cover less than half of it (one that only embeds a small frame) is itself what
// the reader reads.
std::u16string FrameToPrint(double pageArea, const std::vector<TFrameOnScreen>& frames);

}  // namespace dochost
