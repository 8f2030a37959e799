#pragma once

#include <array>
#include <cstddef>
#include <span>
#include <string>
#include <string_view>

#include "language/LocaleServices.h"

namespace dochost {

// The host's own words: the find bar, the context menu, the zoom indicator, the bars over a
// page (a page that is not documentation, a download not made here), the pages the host shows
// itself, the title of a page's dialogs, why the browser runtime cannot be used, and the search
// panel's words (TSearchText). They follow the documentation language the resolver picks for
// the page.
enum class THostText : std::size_t {
  FindInPage,
  NoMatches,
  MatchOf,  // %1 the match shown, %2 the number of matches
  PreviousMatch,
  NextMatch,
  Close,
  CopyLinkAddress,
  Cut,
  Copy,
  Paste,
  SelectAll,
  Back,
  Forward,
  Print,
  PageNotOpened,
  FileLabel,
  FolderLabel,
  FileMissing,
  FileUnreadable,
  PageKeepsStopping,
  StoppedSeveralTimes,
  RestartMayHelp,
  PressF5ToRetry,
  SearchDocumentation,
  OutsideDocumentation,  // %1 where the reader is
  BackToDocumentation,
  OpenInBrowser,
  NotDownloadedHere,     // %1 the file's name
  DocumentationMessage,  // the title of a dialog a documentation page's script shows
  FileOutsideFolder,     // why the host's page does not show a file beside the documentation
  // What a Windows reader is told when the browser runtime cannot be used (RuntimeAdvice): why,
  // then where the runtime comes from.
  RuntimeMissing,
  RuntimeTooOld,
  RuntimeUnusable,  // there, but incomplete or not starting
  RuntimeInWindows11,
  RuntimeForWindows10,
  RuntimeByAdministrator,
  Count
};

inline constexpr std::size_t kHostTextCount = static_cast<std::size_t>(THostText::Count);

// The search panel's words, kept in each language beside the host's own.
enum class TSearchText : std::size_t {
  Placeholder,
  Indexing,
  IndexingProgress,  // %1 pages done, %2 pages in all
  NoPagesFound,
  PagesOne,           // %1 the number of pages found: the form for one
  PagesFew,           // the form for 2-4, 22-24, ... where the language has one (Polish, Russian)
  PagesMany,          // every other number
  ShowingResultsFor,  // %1 the words searched instead of those typed
  Count
};

inline constexpr std::size_t kSearchTextCount = static_cast<std::size_t>(TSearchText::Count);

// How a language says a number of things: one form for one and one for the rest; or, as Polish
// does, a form of its own for 2-4, 22-24, ... (not 12-14); or, as Russian does, 21, 31, ...
// said like 1 too.
enum class TPlural { OneMany, OneFewMany, OneFewManyLikeRussian };

struct THostLanguage {
  std::u16string_view code;      // the documentation language code, e.g. u"DEWW"
  std::u16string_view htmlLang;  // the language of the host's pages, e.g. u"de"
  std::u16string_view qtLocale;  // the suffix of the toolkit's own translations, e.g. u"de"
  TPlural plural;
  std::array<std::u16string_view, kHostTextCount> texts;
  std::array<std::u16string_view, kSearchTextCount> searchTexts;

  std::u16string_view operator[](THostText text) const {
    return texts[static_cast<std::size_t>(text)];
  }
  std::u16string_view operator[](TSearchText text) const {
    return searchTexts[static_cast<std::size_t>(text)];
  }
};

// Every language the host speaks; English first.
std::span<const THostLanguage> HostLanguages();
// The language for a documentation language code; English for a code without translation.
const THostLanguage& HostLanguage(std::u16string_view code);
// The language of the user's display language, decided without writing to the log.
const THostLanguage& HostLanguage(const TLocaleServices& locale);

// The text with %1 replaced by `value`.
std::u16string HostTextWith(const THostLanguage& language, THostText text,
                            std::u16string_view value);

// "3 of 12" in the language's words.
std::u16string MatchCount(const THostLanguage& language, int active, int total);

// A text of the search panel in `language`.
std::u16string_view SearchText(const THostLanguage& language, TSearchText text);
// "1156 pages" in the language's words and plural form.
std::u16string SearchPageCount(const THostLanguage& language, std::size_t count);
// "Indexing the documentation… 200 of 531 pages".
std::u16string SearchProgress(const THostLanguage& language, std::size_t done, std::size_t total);
// "Showing results for vacuum".
std::u16string SearchShowingFor(const THostLanguage& language, std::u16string_view words);

}  // namespace dochost
