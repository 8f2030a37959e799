#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace dochost::search {

// A title is a line; one longer than this is cut, with an ellipsis, so that no reader's list
// has to lay out a megabyte of title. A page's first heading, kept to tell results of one title
// apart, likewise.
inline constexpr std::size_t kMaxTitleBytes = 1000;

// What the index keeps of a page. The text goes from the HTML parser to the database as
// UTF-8 and is not handled as text in between; the search's own interface is UTF-16.
struct TPageText {
  std::string title;
  // h1 to h6, each on a line of its own.
  std::string headings;
  // Everything else a reader sees: no script, style or markup, one space between words.
  std::string body;
  // What the page defines, one a line: the terms of its definition lists (<dt>), and the ids
  // of its elements that look like a name in code (a letter or digit before a '.', '_', ':' or
  // '-' inside them). Reference pages define a name that way ("shared_buffers (integer)" in
  // a <dt>, an anchor "os.path.join"), so the page is that name's own.
  std::string names;
  // The primary language of <html lang>, in lower case; empty when the page names none.
  std::string language;
  // <meta name="robots" content="noindex">: the publisher keeps the page out of search.
  bool noindex = false;
  // An index or a table of contents that a generator made: a list of links to other pages, or
  // marked by the generator's classes. It ranks below the pages it lists.
  bool generated = false;
};

// The page's text, or nothing when the bytes are not an HTML page (binary data, nesting too
// deep to walk). Bytes that are not UTF-8 are read as Windows-1252, the encoding older
// documentation was written in.
std::optional<TPageText> ExtractPageText(std::string_view html);

}  // namespace dochost::search
