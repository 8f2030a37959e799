/*
 * Builds the texts the search panel shows and picks the word to find on an opened page. Each
 * function works from its arguments alone, with wording from the language helpers; only the
 * joining dash is fixed here.
 */
#include "app/SearchPanelText.h"

#include "base/Text.h"

namespace dochost {

namespace {

// Between a result's title and what tells it apart, and between a count and the words searched.
constexpr std::u16string_view kDash = u" \u2013 ";

}  // namespace

std::u16string SearchResultTitle(std::u16string_view title, std::u16string_view page,
                                 std::u16string_view context) {
  std::u16string shown(title.empty() ? page : title);
  if (!context.empty()) {
    shown += kDash;
    shown += context;
  }
  return shown;
}

std::u16string SearchStatusLine(const THostLanguage& language, const TSearchStatus& status) {
  if (!status.Built) {
    if (!status.PagesDone) return std::u16string(SearchText(language, TSearchText::Indexing));
    return SearchProgress(language, *status.PagesDone, status.PagesTotal);
  }
  // No answer yet gives an empty line, while an answer with zero pages gets words of its own.
  if (!status.Answer) return {};
  if (status.Answer->Found == 0)
    return std::u16string(SearchText(language, TSearchText::NoPagesFound));
  std::u16string line = SearchPageCount(language, status.Answer->Found);
  if (!status.Answer->SearchedFor.empty()) {
    line += kDash;
    line += SearchShowingFor(language, status.Answer->SearchedFor);
  }
  return line;
}

std::u16string ResultFindWord(std::u16string_view excerpt,
                              const std::vector<std::pair<std::size_t, std::size_t>>& highlights,
                              std::u16string_view query) {
  if (!highlights.empty()) {
    const auto [start, length] = highlights.front();
    // The start is checked because substr throws beyond the end; a length reaching too far is
    // merely clamped.
    if (start < excerpt.size() && length > 0) return std::u16string(excerpt.substr(start, length));
  }
  while (!query.empty() && IsWhiteSpace(query.front())) query.remove_prefix(1);
  while (!query.empty() && IsWhiteSpace(query.back())) query.remove_suffix(1);
  // Without a space rfind gives npos, and npos + 1 wraps to 0, so a single word is kept whole.
  return std::u16string(query.substr(query.rfind(u' ') + 1));
}

}  // namespace dochost
