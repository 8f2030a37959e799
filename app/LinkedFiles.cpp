#include "app/LinkedFiles.h"

#include "app/NavigationPolicy.h"

namespace dochost {

TLinkedFileDestination LinkedFileDestination(const TLinkedFile& file) {
  const std::u16string scheme = SchemeOf(file.url);
  if (scheme == u"file") {
    if (!file.folder && file.engineShows) return TLinkedFileDestination::Window;
    // Handing a file to the desktop is a service: only for the documentation's own files, and
    // only when a documentation page linked it.
    if (file.documentation && file.fromDocumentation) return TLinkedFileDestination::Desktop;
    return TLinkedFileDestination::Refuse;
  }
  if (file.engineShows) return TLinkedFileDestination::Window;
  // A download from the web: never saved here, never handed over unasked; the reader's browser
  // can fetch it again.
  if (scheme == u"http" || scheme == u"https") return TLinkedFileDestination::OfferBrowser;
  // What a page made itself (data:, blob:) exists only inside it.
  return TLinkedFileDestination::Tell;
}

}  // namespace dochost
