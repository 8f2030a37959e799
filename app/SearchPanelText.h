#pragma once

// What the search panel writes: a result's title in the list, and which words its status line
// shows as the index is built and the reader's queries are answered.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "app/HostText.h"

namespace dochost {

// A result's title: the page's own (its path in the folder where it has none), with the heading
// or path that tells pages of the same title apart ("Installing – Windows") where the index
// gives one. The list cuts it to its width.
std::u16string SearchResultTitle(std::u16string_view title, std::u16string_view page,
                                 std::u16string_view context);

// Where the panel's index and query stand.
struct TSearchStatus {
  // The index is complete; before, the status line shows its progress whatever is answered.
  bool Built = false;
  // The pages indexed and the pages in all as last reported while the index is built; none
  // before the first report.
  std::optional<std::size_t> PagesDone;
  std::size_t PagesTotal = 0;
  // The first results of what the field holds came: how many pages they found in all, and the
  // words searched besides those typed (for a typing mistake), if any. None while the field is
  // empty or before they come.
  struct TAnswer {
    std::size_t Found = 0;
    std::u16string SearchedFor;
  };
  std::optional<TAnswer> Answer;
};

// The status line: "Indexing…" until the first progress report, then "200 of 531 pages"; once
// the index is complete nothing until a query is answered, then "No pages found" or "12 pages",
// followed by "– showing results for …" where other words were searched.
std::u16string SearchStatusLine(const THostLanguage& language, const TSearchStatus& status);

}  // namespace dochost
