#pragma once

#include <string>
#include <string_view>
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

// What a document's window.print() prints, from the documents of its request (`sources`, from
// the one that asked up to the top): the top document asks for what the reader's print gives
// (empty), a frame for its own document whole.
std::u16string ScriptPrintFrame(const std::vector<std::u16string>& sources);

// A frame's document is printed from a page of its own, never shown, which loads that
// document and the documentation files it frames, nothing else: not another document, not a
// web page in one of its frames, not the same document a second time (a script of it moving
// on).
struct TPrintPageLoad {
  bool MainFrame = false;      // the page's own document, else one of its frames
  bool First = false;          // the page's first load of its own document
  bool TheDocument = false;    // the address is the document to print
  bool Documentation = false;  // the address is a page of the documentation
};

bool PrintPageLoads(const TPrintPageLoad& load);

// Whether the document a print goes to is a PDF file of the documentation (`url`, which the
// engine shows in its viewer): the file's own pages print, or the file itself is what a PDF
// printout holds, never the viewer's page around it.
bool PrintsPdfPages(std::u16string_view url, bool documentation);

// Pages are rasterised for a printer at no more than this many dots per inch: a page at a
// printer's full 1200 dpi would take half a gigabyte of memory.
inline constexpr int kMaxPrintResolution = 300;

// How a page goes to what the reader chose in the print dialog.
struct TPrintOutput {
  // The engine writes the PDF file itself, which keeps the text as text.
  bool EnginePdf = false;
  // Else the page is rasterised for the printer at this many dots per inch.
  int Resolution = 0;
};

// A PDF file named in the dialog comes straight from the engine; anything else goes through
// the printer at its resolution, at most kMaxPrintResolution.
TPrintOutput PrintOutput(bool pdfFormat, bool hasFileName, int printerResolution);

}  // namespace dochost
