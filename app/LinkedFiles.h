#pragma once

// Where a file that a page links goes when the engine does not show it in the window: a
// download the engine started, or a folder.

#include <string>
#include <string_view>

namespace dochost {

enum class TLinkedFileDestination {
  Window,        // the engine shows it (a page, a picture, a PDF in its viewer)
  Desktop,       // the desktop's opener gets the documentation's file or folder
  OfferBrowser,  // the reader is told and may open the address in their browser
  Tell,          // the reader is told it cannot be downloaded here; nothing is handed over
  Refuse,        // logged only: nothing a reader asked for
};

struct TLinkedFile {
  std::u16string_view url;
  // A file or folder inside the documentation folder, links resolved.
  bool documentation = false;
  // A folder, which the engine would list as a page.
  bool folder = false;
  // The engine shows it: false once it turned the navigation into a download.
  bool engineShows = true;
  // A documentation page, whose frames up to the top are documentation pages too, started the
  // navigation.
  bool fromDocumentation = false;
};

TLinkedFileDestination LinkedFileDestination(const TLinkedFile& file);

}  // namespace dochost
