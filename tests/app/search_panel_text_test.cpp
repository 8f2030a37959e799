// What the search panel writes: a result's title, and the status line as the index is built and
// queries are answered.

#include <gtest/gtest.h>

#include <string>

#include "app/SearchPanelText.h"
#include "base/Text.h"

namespace dochost::testing {
namespace {

TEST(SearchPanelText, AResultIsTitledByItsPageToldApartFromPagesOfTheSameTitle) {
  const struct {
    const char* name;
    std::u16string_view title;
    std::u16string_view page;
    std::u16string_view context;
    std::u16string_view shown;
  } cases[] = {
      {"Title", u"Installing", u"setup/install.htm", u"", u"Installing"},
      // A page without a title is named by its path in the folder.
      {"NoTitle", u"", u"setup/install.htm", u"", u"setup/install.htm"},
      {"TitleWithHeading", u"Installing", u"setup/win.htm", u"Windows",
       u"Installing \u2013 Windows"},
      {"NoTitleWithContext", u"", u"a.htm", u"Part 2", u"a.htm \u2013 Part 2"},
      // The whole title: the list cuts it to its width.
      {"LongTitle", u"A very long title of a page that the list cannot show whole", u"b.htm", u"",
       u"A very long title of a page that the list cannot show whole"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(ToUtf8(SearchResultTitle(c.title, c.page, c.context)), ToUtf8(c.shown)) << c.name;
}

TEST(SearchPanelText, TheStatusLineFollowsTheIndexThenTheAnswers) {
  using TAnswer = TSearchStatus::TAnswer;
  const struct {
    const char* name;
    const char16_t* language;
    TSearchStatus status;
    std::u16string_view line;
  } cases[] = {
      {"BuildingBeforeAnyProgress", u"ENWW", {}, u"Indexing the documentation…"},
      {"BuildingWithProgress",
       u"ENWW",
       {false, 200, 531, std::nullopt},
       u"Indexing the documentation… 200 of 531 pages"},
      {"BuildingNoPagesDoneYet",
       u"ENWW",
       {false, 0, 531, std::nullopt},
       u"Indexing the documentation… 0 of 531 pages"},
      // The pages indexed so far answer, but the line keeps showing the progress.
      {"BuildingWhileAnswered",
       u"ENWW",
       {false, 10, 20, TAnswer{3, u""}},
       u"Indexing the documentation… 10 of 20 pages"},
      {"BuiltNothingAsked", u"ENWW", {true, 531, 531, std::nullopt}, u""},
      {"BuiltNoneFound", u"ENWW", {true, 531, 531, TAnswer{0, u""}}, u"No pages found"},
      {"BuiltNoneFoundEvenWithOtherWords",
       u"ENWW",
       {true, 531, 531, TAnswer{0, u"vacuum"}},
       u"No pages found"},
      {"BuiltOneFound", u"ENWW", {true, 531, 531, TAnswer{1, u""}}, u"1 page"},
      {"BuiltFound", u"ENWW", {true, 531, 531, TAnswer{12, u""}}, u"12 pages"},
      {"BuiltFoundWithOtherWords",
       u"ENWW",
       {true, 531, 531, TAnswer{12, u"vacuum"}},
       u"12 pages \u2013 Showing results for vacuum"},
      {"GermanBuilding", u"DEWW", {}, u"Die Dokumentation wird indiziert…"},
      {"GermanNoneFound", u"DEWW", {true, 5, 5, TAnswer{0, u""}}, u"Keine Seiten gefunden"},
      {"GermanFoundWithOtherWords",
       u"DEWW",
       {true, 5, 5, TAnswer{20, u"%1 \u00FCberblick"}},
       u"20 Seiten \u2013 Ergebnisse f\u00FCr %1 \u00FCberblick"},
      {"RussianPluralForm", u"RUWW", {true, 5, 5, TAnswer{23, u""}}, u"23 страницы"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(ToUtf8(SearchStatusLine(HostLanguage(c.language), c.status)), ToUtf8(c.line))
        << c.name;
}

// The word the find bar looks for on an opened result's page.
TEST(SearchPanelText, ResultsWordIsThePagesOwnElseTheQuerysLast) {
  using Marks = std::vector<std::pair<std::size_t, std::size_t>>;
  const struct {
    std::u16string_view excerpt;
    Marks highlights;
    std::u16string_view query;
    std::u16string_view word;
  } cases[] = {
      {u"Der \u00dcberblick zeigt", {{4, 9}}, u"uberblick", u"\u00dcberblick"},
      {u"shared buffers and more", {{0, 6}, {7, 7}}, u"shared buffers", u"shared"},
      {u"no mark here", {}, u"  vacuum  full \u00a0", u"full"},
      {u"no mark here", {}, u"vacuum", u"vacuum"},
      {u"short", {{40, 3}}, u"mark beyond", u"beyond"},
      {u"", {}, u"\u3000", u""},
  };
  for (const auto& c : cases)
    EXPECT_EQ(ToUtf8(ResultFindWord(c.excerpt, c.highlights, c.query)), ToUtf8(c.word))
        << ToUtf8(c.query);
}

}  // namespace
}  // namespace dochost::testing
