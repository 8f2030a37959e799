#pragma once

#include <array>
#include <cstddef>
#include <span>
#include <string>
#include <string_view>

#include "language/LocaleServices.h"

namespace dochost {

// The host's own words: the find bar, the context menu, the zoom indicator, the pages the
// host shows itself and the title of a page's dialogs. They follow the documentation language the resolver picks for the page.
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
  DocumentationMessage,  // the title of a dialog a documentation page's script shows
  Count
};

inline constexpr std::size_t kHostTextCount = static_cast<std::size_t>(THostText::Count);

struct THostLanguage {
  std::u16string_view code;      // the documentation language code, e.g. u"DEWW"
  std::u16string_view htmlLang;  // the language of the host's pages, e.g. u"de"
  std::u16string_view qtLocale;  // the suffix of the toolkit's own translations, e.g. u"de"
  std::array<std::u16string_view, kHostTextCount> texts;

  std::u16string_view operator[](THostText text) const {
    return texts[static_cast<std::size_t>(text)];
  }
};

// Every language the host speaks; English first.
std::span<const THostLanguage> HostLanguages();
// The language for a documentation language code; English for a code without translation.
const THostLanguage& HostLanguage(std::u16string_view code);
// The language of the user's display language, decided without writing to the log.
const THostLanguage& HostLanguage(const TLocaleServices& locale);

// "3 of 12" in the language's words.
std::u16string MatchCount(const THostLanguage& language, int active, int total);

}  // namespace dochost
