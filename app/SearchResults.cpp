#include "app/SearchResults.h"

#include <string_view>

#include "base/Text.h"

namespace dochost {

namespace {

// The id a frame layout gives the frame that shows the documentation.
constexpr std::u16string_view kContentFrameId = u"content";

}  // namespace

std::optional<std::size_t> SearchResultFrame(const TStartPage& page) {
  for (std::size_t i = 0; i < page.FrameIds.size(); ++i) {
    const std::u16string& id = page.FrameIds[i];
    if (id == kContentFrameId || (page.Quirks && AsciiLower(id) == kContentFrameId)) return i;
  }
  if (page.FrameIds.size() == 1) return 0;
  return std::nullopt;
}

}  // namespace dochost
