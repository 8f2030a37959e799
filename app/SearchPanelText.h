#pragma once

// What the search panel writes: a result's title in the list, and which words its status line
// shows as the index is built and the reader's queries are answered.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "app/HostText.h"

namespace dochost {

// A result's title: the page's own (its path in the folder where it has none), with the heading
// or path that tells pages of the same title apart ("Installing – Windows") where the index
// gives one. The list cuts it to its width.
std::u16string SearchResultTitle(std::u16string_view title, std::u16string_view page,
                                 std::u16string_view context);

// The panel's list shows this many results at first, and as many more each time the reader
// reaches its end.
inline constexpr std::size_t kSearchResultsAtATime = 20;

// The word the find bar looks for on an opened result's page: the first one the excerpt marks
// (`highlights`: start and length in the excerpt), as the page writes it ("Überblick" for
// "uberblick"), else the last word of the query.
std::u16string ResultFindWord(std::u16string_view excerpt,
                              const std::vector<std::pair<std::size_t, std::size_t>>& highlights,
                              std::u16string_view query);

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
