/*
 * Chooses what a print request prints and how it reaches its target. For the reader's own print
 * FrameToPrint picks the page or one of its frames, for a script's print ScriptPrintFrame does; in
 * both an empty result means the window's page itself. PrintPageLoads then limits what the
 * separate print page may load, PrintsPdfPages recognises documents whose own pages are to print,
 * and PrintOutput picks the engine's PDF writer or a capped printer resolution. The functions keep
 * no state.
 */
#include "app/FramePrinting.h"

#include <algorithm>

#include "app/NavigationPolicy.h"
#include "base/Text.h"

namespace dochost {

// One pass gathers the total area, the largest frame and the most recently used one. The pointers
// refer into `frames`, so a copy of the URL is returned. On a tie in area or in time of use the
// earlier frame in the list wins, as both comparisons are strict.
std::u16string FrameToPrint(double pageArea, const std::vector<TFrameOnScreen>& frames) {
  const TFrameOnScreen* largest = nullptr;
  const TFrameOnScreen* lastUsed = nullptr;
  double framesArea = 0;
  for (const TFrameOnScreen& frame : frames) {
    // Skipped before anything is added up, so hidden and foreign frames neither help reach the
    // half nor get chosen, even when the reader used one of them last.
    if (frame.Area <= 0 || !frame.Documentation) continue;
    framesArea += frame.Area;
    if (!largest || frame.Area > largest->Area) largest = &frame;
    if (frame.LastUse > 0 && (!lastUsed || frame.LastUse > lastUsed->LastUse)) lastUsed = &frame;
  }
  // Exactly half is enough for a frame: with a page area of 1000, frames of 200 and 300 give 1000
  // < 1000, false, and a frame prints; 200 and 299 give 998 and the page prints. This test comes
  // before the last use, so clicking in a small embedded frame does not make it the print target.
  if (framesArea * 2 < pageArea) return {};
  if (lastUsed) return lastUsed->Url;
  // `largest` is null when no frame counted and the page area is 0, which the test above lets
  // through.
  return largest ? largest->Url : std::u16string();
}

// The page's own document must be both the first load and the one asked for; being documentation
// is not enough there. Its frames need only be documentation, and may load more than once.
bool PrintPageLoads(const TPrintPageLoad& load) {
  if (load.MainFrame) return load.First && load.TheDocument;
  return load.Documentation;
}

bool PrintsPdfPages(std::u16string_view url, bool documentation) {
  if (!documentation || SchemeOf(url) != u"file") return false;
  url = url.substr(0, std::min(url.find(u'?'), url.find(u'#')));
  return url.size() > 4 && AsciiLower(url.substr(url.size() - 4)) == u".pdf";
}

// The PDF format without a file name still goes through the printer. The cap only lowers: 1200
// becomes 300, while 150 stays 150.
TPrintOutput PrintOutput(bool pdfFormat, bool hasFileName, int printerResolution) {
  if (pdfFormat && hasFileName) return {true, 0};
  return {false, printerResolution > kMaxPrintResolution ? kMaxPrintResolution : printerResolution};
}

// With one source the top document itself asked. With more, the front is the frame that asked,
// since the list runs from the sender up.
std::u16string ScriptPrintFrame(const std::vector<std::u16string>& sources) {
  return sources.size() > 1 ? sources.front() : std::u16string();
}

}  // namespace dochost
