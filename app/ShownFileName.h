#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace dochost {

// Characters a shown file name keeps at most, the ellipsis of a cut one included.
inline constexpr std::size_t kShownFileNameLength = 60;

// What a file name that a page offers (a download's suggested name) becomes where the host
// names it in its own words: a file name and nothing else. The name is the page's, and a page
// could otherwise write the host's sentence for it. Control and format characters (bidirectional
// overrides, embeddings, isolates and marks, zero-width characters, tags) show as U+FFFD, so
// that nothing turns text around or hides it; line breaks and runs of spaces are one space; quote
// marks are '_', so that the name cannot close the host's quotes around it; a name longer than
// kShownFileNameLength is cut in its middle with an ellipsis, keeping its start and its
// extension. The result is isolated (U+2068 ... U+2069), so that even right-to-left letters
// in it cannot reorder the host's words beside it.
std::u16string ShownFileName(std::u16string_view name);

}  // namespace dochost
