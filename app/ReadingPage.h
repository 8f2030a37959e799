#pragma once

// Which page the reader is on, for what follows the page being read (search prefers its
// language): the last local page let through, in the window or in one of its frames.

#include <string_view>

namespace dochost {

// Whether a navigation the window decided on makes `url` the page the reader is on: one it let
// through to a local file (a file: address). Web pages, the host's own pages (data:
// addresses) and nothing yet (about:blank) leave the reader where they were.
bool BecomesReadingPage(std::u16string_view url, bool accepted);

}  // namespace dochost
