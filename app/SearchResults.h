#pragma once

// Where a search result opens, given what the window's page says of its frames.

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace dochost {

// The window's page as a result about to open finds it: the ids of its frame and iframe
// elements in document order, and whether it is in quirks mode (a page without a doctype, as
// framesets often are), where the page's own selectors match an id in any case.
struct TStartPage {
  std::vector<std::u16string> FrameIds;
  bool Quirks = false;
};

// A result opens where the reader reads: in the frame that shows the documentation when the
// window's page is a frame layout (its first frame with the id "content", else its only
// frame), given as its place among the page's frames; in the window itself (none) otherwise.
std::optional<std::size_t> SearchResultFrame(const TStartPage& page);

}  // namespace dochost
