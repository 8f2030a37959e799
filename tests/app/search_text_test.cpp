// The search panel's words: every language has them all, with their placeholders, and page
// counts take the language's plural form.

#include <gtest/gtest.h>

#include <string>

#include "app/HostText.h"
#include "base/Text.h"

namespace dochost {
namespace {

TEST(SearchText, ALanguageLacksAWordOrAPlaceholder) {
  for (const THostLanguage& language : HostLanguages()) {
    const std::string code = ToUtf8(language.code);
    for (std::size_t i = 0; i < kSearchTextCount; ++i) {
      const auto id = static_cast<TSearchText>(i);
      const std::u16string_view text = SearchText(language, id);
      EXPECT_FALSE(text.empty()) << code << " " << i;
      const bool counts = id == TSearchText::IndexingProgress || id == TSearchText::PagesOne ||
                          id == TSearchText::PagesFew || id == TSearchText::PagesMany ||
                          id == TSearchText::ShowingResultsFor;
      EXPECT_EQ(text.find(u"%1") != std::u16string_view::npos, counts) << code << " " << i;
      EXPECT_EQ(text.find(u"%2") != std::u16string_view::npos, id == TSearchText::IndexingProgress)
          << code << " " << i;
    }
    // Only English says English.
    if (language.code != u"ENWW") {
      EXPECT_NE(SearchText(language, TSearchText::NoPagesFound), u"No pages found") << code;
    }
  }
}

TEST(SearchText, PageCountTakesTheWrongPluralForm) {
  struct Case {
    std::u16string_view code;
    std::size_t count;
    std::u16string_view text;
  };
  const Case cases[] = {
      {u"ENWW", 1, u"1 page"},       {u"ENWW", 1156, u"1156 pages"}, {u"DEWW", 1, u"1 Seite"},
      {u"DEWW", 20, u"20 Seiten"},   {u"PLWW", 1, u"1 strona"},      {u"PLWW", 3, u"3 strony"},
      {u"PLWW", 12, u"12 stron"},    {u"PLWW", 21, u"21 stron"},     {u"PLWW", 24, u"24 strony"},
      {u"RUWW", 1, u"1 страница"},   {u"RUWW", 21, u"21 страница"},  {u"RUWW", 11, u"11 страниц"},
      {u"RUWW", 23, u"23 страницы"}, {u"RUWW", 14, u"14 страниц"},   {u"JAWW", 7, u"7 ページ"},
      {u"XXWW", 2, u"2 pages"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(ToUtf8(SearchPageCount(HostLanguage(c.code), c.count)), ToUtf8(c.text))
        << ToUtf8(c.code) << " " << c.count;
}

TEST(SearchText, WordsPutInAreNeverReadAsPlaceholders) {
  const THostLanguage& german = HostLanguage(u"DEWW");
  EXPECT_EQ(ToUtf8(SearchProgress(german, 200, 531)),
            "Die Dokumentation wird indiziert… 200 von 531 Seiten");
  EXPECT_EQ(ToUtf8(SearchShowingFor(german, u"%2 vacuum %1")), "Ergebnisse für %2 vacuum %1");
  // Japanese names the total first.
  EXPECT_EQ(ToUtf8(SearchProgress(HostLanguage(u"JAWW"), 2, 9)),
            "ドキュメントの索引を作成しています… 9 ページ中 2 ページ");
}

}  // namespace
}  // namespace dochost
