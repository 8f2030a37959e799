// Finding pages: ranking, the reader's language first, matching without case or accents, the
// last word as a prefix, Chinese and Japanese text, excerpts, and pages left out.

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "base/Text.h"
#include "search/SearchIndex.h"

namespace dochost::search {
namespace {

// Pages held in memory; a page without bytes cannot be read.
class FakePages : public TPageSource {
 public:
  // Returns the object itself so that a test can chain its pages. Adding a name a second time
  // replaces its text, because the map holds one entry per name.
  FakePages& Add(const std::u16string& page, const std::string& html) {
    pages_[page] = html;
    return *this;
  }
  // The name goes into the listing but not into pages_, so Pages() offers it and Read() then finds
  // no entry and fails. This is how a test gets a page that vanishes or is locked between listing
  // and reading.
  FakePages& AddUnreadable(const std::u16string& page) {
    unreadable_.push_back(page);
    return *this;
  }
  // A page the listing could not name.
  FakePages& AddUnnamed(const std::u16string& shown) {
    // Such a name reaches the index through LeftOut() alone. It is not in Pages(), so it must not
    // count towards the build's progress either.
    leftOut_.emplace_back(shown, u"its name is not UTF-8");
    return *this;
  }
  std::vector<std::pair<std::u16string, std::u16string>> LeftOut() override { return leftOut_; }
  std::vector<std::u16string> Pages() override {
    // Unreadable pages come first, then the others in the order of their names, since they are
    // kept in a sorted map. The order of the Add() calls therefore has no effect on the listing.
    std::vector<std::u16string> names = unreadable_;
    for (const auto& [name, html] : pages_) names.push_back(name);
    return names;
  }
  std::optional<std::string> Read(const std::u16string& page, std::u16string& problem) override {
    const auto found = pages_.find(page);
    if (found == pages_.end()) {
      // The reason is set on failure alone; on success the caller's string stays as it was.
      problem = u"it cannot be read";
      return std::nullopt;
    }
    return found->second;
  }

 private:
  std::map<std::u16string, std::string> pages_;
  std::vector<std::u16string> unreadable_;
  std::vector<std::pair<std::u16string, std::u16string>> leftOut_;
};

// Title, body and lang go into the markup unescaped, so a test that wants a literal angle bracket
// has to pass an entity such as &lt;. An empty lang leaves the attribute out altogether, which
// forces the index to take the language from the file name or folder.
std::string Page(const std::string& title, const std::string& body, const std::string& lang = "") {
  return "<!DOCTYPE html><html" + (lang.empty() ? "" : " lang=\"" + lang + "\"") +
         "><head><meta charset=\"utf-8\"><title>" + title + "</title></head><body>" + body +
         "</body></html>";
}

// Reduces a search to page names in ranked order, so one comparison checks both which pages match
// and how they are ordered. It asks for at most 20 hits; tests that expect more call Find()
// themselves.
std::vector<std::u16string> PagesFound(const TSearchIndex& index, std::u16string_view query,
                                       std::u16string_view language = u"") {
  std::vector<std::u16string> pages;
  for (const auto& hit : index.Search(query, language, 20)) pages.push_back(hit.page);
  return pages;
}

// Three pages hold the word once each, in the title, a heading or the text. Their names sort in
// the reverse of the expected rank, so falling back to name order would put a-text.htm first and
// fail. The fourth page must not appear at all.
TEST(SearchIndex, TitleOutranksHeadingOutranksText) {
  FakePages pages;
  // Listed so that the order pages are added in is not the expected one.
  pages.Add(u"a-text.htm", Page("Other", "<p>Calibration of the sensor and more words.</p>"))
      .Add(u"b-heading.htm", Page("Other", "<h2>Calibration</h2><p>Some words here.</p>"))
      .Add(u"c-title.htm", Page("Calibration", "<p>Some words here.</p>"))
      .Add(u"d-none.htm", Page("Unrelated", "<p>Nothing to see.</p>"));
  TSearchIndex index;
  index.Build(pages);
  EXPECT_EQ(PagesFound(index, u"calibration"),
            (std::vector<std::u16string>{u"c-title.htm", u"b-heading.htm", u"a-text.htm"}));
}

// Neither title holds the word, so the text alone decides: four occurrences in one page against
// one in the other.
TEST(SearchIndex, MoreMatchesOutrankFewer) {
  FakePages pages;
  pages.Add(u"once.htm", Page("A", "<p>battery and some other filler words to pad it</p>"))
      .Add(u"often.htm", Page("B", "<p>battery battery battery check the battery</p>"));
  TSearchIndex index;
  index.Build(pages);
  EXPECT_EQ(PagesFound(index, u"battery"),
            (std::vector<std::u16string>{u"often.htm", u"once.htm"}));
}

TEST(SearchIndex, ReadersLanguageComesFirstByLangOrByFolder) {
  FakePages pages;
  // The English page is the better match; the reader reads German.
  pages.Add(u"en/sensor.htm", Page("Sensor", "<p>Sensor sensor</p>"))
      .Add(u"de/sensor.htm", Page("Anleitung", "<p>Der Sensor misst.</p>"))
      .Add(u"misc/sensor.htm", Page("Anleitung", "<p>Ein Sensor.</p>", "de-AT"));
  TSearchIndex index;
  index.Build(pages);
  // The English page has the word in its title and twice in its text, while each German page has
  // it once in its text. Language must outweigh all of that.
  const auto german = PagesFound(index, u"sensor", u"de");
  ASSERT_EQ(german.size(), 3u);
  // Just the last place is checked, because the order of the two German pages between themselves
  // is left open.
  EXPECT_EQ(german.back(), u"en/sensor.htm");
  EXPECT_EQ(PagesFound(index, u"sensor", u"en").front(), u"en/sensor.htm");
  EXPECT_EQ(index.LanguageOf(u"de/sensor.htm"), u"de");
  // The region is dropped, so "de-AT" counts as "de". The folder "misc" names no language, so the
  // answer can come from the lang attribute alone.
  EXPECT_EQ(index.LanguageOf(u"misc/sensor.htm"), u"de");
  // A page the index does not hold has an empty language, the same answer as a page whose language
  // is unknown.
  EXPECT_EQ(index.LanguageOf(u"nowhere.htm"), u"");
}

TEST(SearchIndex, LanguageCodeTypedFindsTextNotEveryPageInThatLanguage) {
  FakePages pages;
  pages.Add(u"de/a.htm", Page("Anleitung", "<p>Der Sensor misst.</p>"))
      .Add(u"en/b.htm", Page("Manual", "<p>The EN 60950 standard.</p>"));
  TSearchIndex index;
  index.Build(pages);
  // The trailing space ends the word, so it cannot match "Der" as a prefix. What remains is the
  // folder name and the page's language, and neither may count as text, hence no result.
  EXPECT_EQ(PagesFound(index, u"de ", u"de"), std::vector<std::u16string>{});
  // The match comes from "EN" in the standard's name. It is found although the reader's language
  // is German: language orders the results and does not filter them.
  EXPECT_EQ(PagesFound(index, u"en ", u"de"), std::vector<std::u16string>{u"en/b.htm"});
}

// One table for how typed words find written ones.
TEST(SearchIndex, WordsMatchWithoutCaseOrAccentsPrefixOnlyForTheLastWordAndInCjkText) {
  FakePages pages;
  // The accented words are chosen so that each query below has one page it can belong to. The
  // Chinese and Japanese texts have no spaces between words, so a query such as 接続 has to be found
  // in the middle of a run.
  pages.Add(u"de.htm", Page("Überblick", "<p>Die Wetterstation im Überblick.</p>"))
      .Add(u"fr.htm", Page("Aperçu", "<p>Réglage de l'écran</p>"))
      .Add(u"en.htm", Page("Overview", "<p>Install the Station firmware update.</p>"))
      .Add(u"zh.htm", Page("概要", "<p>本气象站的概要说明</p>"))
      .Add(u"ja.htm", Page("設定", "<p>ネットワーク接続の設定</p>"));
  TSearchIndex index;
  index.Build(pages);
  // The list holds every page expected, so a surplus match fails a case just as a missing one
  // does. An empty list means that nothing may be found.
  struct Case {
    std::u16string query;
    std::vector<std::u16string> found;
  };
  const Case cases[] = {
      {u"uberblick", {u"de.htm"}},
      {u"ÜBERBLICK", {u"de.htm"}},
      {u"reglage ecran", {u"fr.htm"}},
      {u"apercu", {u"fr.htm"}},
      // The last word is still being typed.
      {u"wetterst", {u"de.htm"}},
      {u"firmw", {u"en.htm"}},
      {u"fir", {u"en.htm"}},
      // One or two letters are a word of their own, not the start of most words.
      {u"fi", {}},
      // Earlier words are whole words.
      {u"inst firmware", {}},
      {u"install firmware", {u"en.htm"}},
      // A finished word (a space after it) is no prefix either.
      {u"firmw ", {}},
      // Query syntax is text.
      {u"\"firmware", {u"en.htm"}},
      {u"firmware OR nothing", {}},
      {u"NEAR(firmware", {}},
      {u"*", {}},
      // Japanese: a word inside a run of characters, long and short.
      {u"ネットワーク", {u"ja.htm"}},
      {u"接続", {u"ja.htm"}},
      {u"設定", {u"ja.htm"}},
      {u"接続の設定", {u"ja.htm"}},
      {u"概要", {u"zh.htm"}},
      {u"气象站 说明", {u"zh.htm"}},
      {u"無い", {}},
  };
  for (const Case& c : cases) EXPECT_EQ(PagesFound(index, c.query), c.found) << ToUtf8(c.query);
}

TEST(SearchIndex, CountIsTrueAndEveryResultIsReachable) {
  FakePages pages;
  // Page i holds the word i % 7 + 1 times, from one to seven. With 45 pages many share the same
  // count, so the order among equals has to stay the same from one call to the next or the
  // stretches below would overlap and leave gaps.
  for (int i = 0; i < 45; ++i) {
    std::string text = "<p>";
    for (int k = 0; k <= i % 7; ++k) text += "valve ";
    pages.Add(u"p" + FromUtf8(std::to_string(100 + i)) + u".htm",
              Page("Page " + std::to_string(i), text + "and filler words</p>"));
  }
  // Does not hold the word, so the total must be 45 + 5 = 50 and not 51.
  pages.Add(u"other.htm", Page("Other", "<p>pump</p>"));
  // Pages in the reader's language, counted and reached before the others.
  for (int i = 0; i < 5; ++i)
    pages.Add(u"de/v" + FromUtf8(std::to_string(i)) + u".htm", Page("Ventil", "<p>valve</p>"));
  TSearchIndex index;
  index.Build(pages);
  // Asks for three hits, yet the total has to count all matches and not just the ones returned.
  const TSearchResults german = index.Find(u"valve", u"de", 0, 3);
  EXPECT_EQ(german.total, 50u);
  ASSERT_EQ(german.hits.size(), 3u);
  EXPECT_EQ(german.hits[0].page.substr(0, 3), u"de/");
  // Collects the results as a reader paging through them would: offsets 0, 7, 14 and so on up to
  // 49, where the last stretch holds a single hit.
  std::vector<std::u16string> reached;
  for (std::size_t offset = 0; offset < 50; offset += 7)
    for (const auto& hit : index.Find(u"valve", u"de", offset, 7).hits) reached.push_back(hit.page);
  ASSERT_EQ(reached.size(), 50u);
  // A set drops duplicates, so 50 distinct names among 50 hits prove that no page came twice and
  // none was missed.
  EXPECT_EQ(std::set<std::u16string>(reached.begin(), reached.end()).size(), 50u);
  // The five German pages fill places 0 to 4 across the whole list, not just within the first
  // stretch.
  for (std::size_t i = 0; i < reached.size(); ++i)
    EXPECT_EQ(reached[i].starts_with(u"de/"), i < 5) << i;

  std::vector<std::u16string> all;
  // Offsets 0, 20, 40 and 60 should give 20, 20, 10 and 0 hits. The last one lies past the end: it
  // returns no hits but still reports the true total.
  for (std::size_t offset = 0; offset < 70; offset += 20) {
    const TSearchResults results = index.Find(u"valve", u"", offset, 20);
    EXPECT_EQ(results.total, 50u);
    EXPECT_EQ(results.hits.size(), offset == 40 ? 10u : offset > 40 ? 0u : 20u) << offset;
    for (const auto& hit : results.hits) {
      all.push_back(hit.page);
      EXPECT_FALSE(hit.highlights.empty()) << ToUtf8(hit.page);
    }
  }
  ASSERT_EQ(all.size(), 50u);
  EXPECT_EQ(std::set<std::u16string>(all.begin(), all.end()).size(), 50u);
  // The stretches continue the first one: the same order as asked for at once.
  std::vector<std::u16string> atOnce;
  for (const auto& hit : index.Find(u"valve", u"", 0, 100).hits) atOnce.push_back(hit.page);
  EXPECT_EQ(all, atOnce);
  EXPECT_EQ(index.Find(u"nothing", u"", 0, 20).total, 0u);
}

TEST(SearchIndex, PageLanguageFromLangThenFileNameThenFolder) {
  FakePages pages;
  const std::string text = "<p>word</p>";
  // The names are set against each other on purpose. de/setup.en.html has a folder and a suffix
  // that disagree, and guide.it.html a suffix and a lang attribute. In os.path.html and
  // xml.dom.html the middle part is no language code and must not be taken for one.
  pages.Add(u"ch02.de.html", Page("A", text))
      .Add(u"index.fr.html", Page("A", text))
      .Add(u"index.pt-br.html", Page("A", text))
      .Add(u"index.zh_CN.html", Page("A", text))
      .Add(u"library/os.path.html", Page("A", text))
      .Add(u"library/xml.dom.html", Page("A", text))
      .Add(u"de/setup.htm", Page("A", text))
      .Add(u"de/setup.en.html", Page("A", text))
      .Add(u"fr/page.htm", Page("A", text, "es"))
      .Add(u"guide.it.html", Page("A", text, "nl"))
      .Add(u"xml.htm",
           "<?xml version=\"1.0\"?><html xmlns=\"http://www.w3.org/1999/xhtml\" xml:lang=\"ja\">"
           "<body><p>word</p></body></html>");
  TSearchIndex index;
  index.Build(pages);
  // Read as an order of precedence: fr/page.htm is "es" because the attribute beats the folder,
  // de/setup.en.html is "en" because the suffix beats the folder, and de/setup.htm falls back to
  // its folder. Codes with a region, "pt-br" and "zh_CN", keep their first part.
  const std::pair<std::u16string, std::u16string> cases[] = {
      {u"ch02.de.html", u"de"},
      {u"index.fr.html", u"fr"},
      {u"index.pt-br.html", u"pt"},
      {u"index.zh_CN.html", u"zh"},
      {u"library/os.path.html", u""},
      {u"library/xml.dom.html", u""},
      {u"de/setup.htm", u"de"},
      {u"de/setup.en.html", u"en"},
      {u"fr/page.htm", u"es"},
      {u"guide.it.html", u"nl"},
      {u"xml.htm", u"ja"},
  };
  for (const auto& [page, language] : cases)
    EXPECT_EQ(ToUtf8(index.LanguageOf(page)), ToUtf8(language)) << ToUtf8(page);
  // A German reader of a manual named the DocBook way gets the German page first.
  EXPECT_EQ(PagesFound(index, u"word", u"de").front(), u"ch02.de.html");
}

TEST(SearchIndex, LettersTypedDifferentlyFindTheWordAsWritten) {
  FakePages pages;
  pages.Add(u"de.htm", Page("Montage", "<p>Die Außeneinheit wird montiert.</p>"))
      .Add(u"en.htm", Page("History", "<p>The Encyclopædia of Œuvres.</p>"))
      .Add(u"da.htm", Page("Navne", "<p>Søren bor i Ærø.</p>"))
      .Add(u"nl.htm", Page("IJs", "<p>Het ĳzer is koud.</p>"))
      .Add(u"pl.htm", Page("Miasta", "<p>Łódź leży w Polsce.</p>"))
      .Add(u"quote.htm", Page("Quote", "<p>Don’t unplug it – ever.</p>"));
  TSearchIndex index;
  index.Build(pages);
  // The last field is the text the highlight must cover, spelled as on the page and not as typed.
  struct Case {
    std::u16string query;
    std::u16string page;
    std::u16string written;
  };
  const Case cases[] = {
      {u"aussen", u"de.htm", u"Außeneinheit"},
      {u"Außeneinheit", u"de.htm", u"Außeneinheit"},
      {u"encyclopaedia", u"en.htm", u"Encyclopædia"},
      {u"oeuvres", u"en.htm", u"Œuvres"},
      {u"soren", u"da.htm", u"Søren"},
      {u"aero", u"da.htm", u"Ærø"},
      {u"ijzer", u"nl.htm", u"ĳzer"},
      {u"lodz", u"pl.htm", u"Łódź"},
      {u"don't", u"quote.htm", u"Don’t"},
      {u"don’t", u"quote.htm", u"Don’t"},
  };
  for (const Case& c : cases) {
    // Five hits are allowed and exactly one is expected, so folding letters must not make the
    // query match any other page here.
    const auto hits = index.Search(c.query, u"", 5);
    ASSERT_EQ(hits.size(), 1u) << ToUtf8(c.query);
    EXPECT_EQ(hits[0].page, c.page) << ToUtf8(c.query);
    ASSERT_FALSE(hits[0].highlights.empty()) << ToUtf8(c.query);
    // Start and length count characters of the excerpt, not of the folded text. "Außeneinheit" has
    // 12 characters, but 13 once ß becomes ss; a range measured on the folded form would run one
    // character too far.
    const auto [start, length] = hits[0].highlights[0];
    EXPECT_EQ(ToUtf8(hits[0].excerpt.substr(start, length)), ToUtf8(c.written)) << ToUtf8(c.query);
  }
}

// Identifiers as readers of technical manuals type them: their parts are adjacent words, and
// the page named after the identifier comes first.
TEST(SearchIndex, IdentifierPartsMatchedAnywhereOrItsOwnPageNotFirst) {
  FakePages pages;
  // a-backup.html is the rival: it repeats pg_dump four times in its text, while d-pgdump.html has
  // it in the title alone. b-noise.html holds the parts of the identifiers as separate words, so
  // it tells a match of adjacent parts from a match of parts anywhere.
  pages
      .Add(u"a-backup.html", Page("Backup",
                                  "<p>Use pg_dump often: pg_dump, pg_dump and "
                                  "pg_dump again. The pg_hba.conf and pg_hba.conf "
                                  "files. Call os.path.join or os.path.join. Set "
                                  "shared_buffers, shared_buffers, shared_buffers.</p>"))
      .Add(u"b-noise.html", Page("Noise",
                                 "<p>The pg server writes a dump; conf of hba. The "
                                 "path to join the os. Buffers are shared. A sandbox, or "
                                 "no. A vector of std.</p>"))
      .Add(u"c-pgdumpall.html", Page("pg_dumpall", "<p>Like pg_dump, for all databases.</p>"))
      .Add(u"d-pgdump.html", Page("pg_dump", "<p>Extract a database.</p>"))
      .Add(u"e-auth.html",
           Page("Client Authentication", "<h2>20.1. The pg_hba.conf File</h2><p>Rules.</p>"))
      .Add(u"f-ospath.html", Page("os.path \xE2\x80\x94 Common pathname manipulations",
                                  "<h3>os.path.join(path, *paths)</h3><p>Joins.</p>"))
      .Add(u"g-switches.html", Page("Switches", "<h2>\xE2\x80\x93no-sandbox</h2><p>Off.</p>"))
      .Add(u"h-flags.html", Page("Flags",
                                 "<p>Pass --no-sandbox, --no-sandbox, --no-sandbox to "
                                 "std::vector and std::vector.</p>"))
      .Add(u"i-vector.html", Page("std::vector", "<p>A sequence container.</p>"))
      .Add(u"j-memory.html",
           Page("Resource Consumption", "<h3>shared_buffers (integer)</h3><p>Memory.</p>"));
  TSearchIndex index;
  index.Build(pages);
  struct Case {
    std::u16string query;
    std::u16string first;
  };
  // "pg_dum" shows that the last part of an identifier may be a prefix, and "(pg_dump)" that
  // surrounding punctuation is dropped. The heading in g-switches.html is written with an en dash,
  // yet has to be found by two typed hyphens and come before the page that repeats the switch
  // three times.
  const Case cases[] = {
      {u"pg_dump", u"d-pgdump.html"},        {u"pg_hba.conf", u"e-auth.html"},
      {u"std::vector", u"i-vector.html"},    {u"os.path.join", u"f-ospath.html"},
      {u"--no-sandbox", u"g-switches.html"}, {u"shared_buffers", u"j-memory.html"},
      {u"PG_DUMP", u"d-pgdump.html"},        {u"pg_dum", u"d-pgdump.html"},
      {u"(pg_dump)", u"d-pgdump.html"},
  };
  for (const Case& c : cases) {
    const auto found = PagesFound(index, c.query);
    // Fatal on purpose: front() on an empty vector is undefined, so the loop may not go on without
    // a result.
    ASSERT_FALSE(found.empty()) << ToUtf8(c.query);
    EXPECT_EQ(ToUtf8(found.front()), ToUtf8(c.first)) << ToUtf8(c.query);
    // The page where the parts stand apart is no match.
    EXPECT_EQ(std::count(found.begin(), found.end(), u"b-noise.html"), 0) << ToUtf8(c.query);
  }
  // The longer name that starts with the identifier is found, after the identifier's own page.
  const auto dump = PagesFound(index, u"pg_dump");
  // The loop above has already fixed the first place for this query, so presence is all that is
  // left to check. The name matches because "dump" is the start of "dumpall".
  EXPECT_NE(std::find(dump.begin(), dump.end(), u"c-pgdumpall.html"), dump.end());
}

// Reference pages define a name in a definition list's term or under an anchor of that name
// (Sphinx's "py function" entries, DocBook's variable lists), not in a heading: that page is
// the name's own, before pages that mention the name more often.
TEST(SearchIndex, IdentifierDefinedOnItsPageNotFirst) {
  FakePages pages;
  // a-examples.html repeats each name two or three times and must still lose. In b-ospath.html the
  // name is split over two spans, which have to read as one run of text. In e-memory.html the
  // anchor is spelled differently from work_mem, so there the text of the term has to identify the
  // page.
  pages
      .Add(u"a-examples.html", Page("Examples",
                                    "<p>Call os.path.join, then os.path.join and os.path.join; "
                                    "collections.namedtuple and collections.namedtuple make "
                                    "records. MDB_NOTFOUND, MDB_NOTFOUND and MDB_NOTFOUND. Set "
                                    "work_mem, work_mem and work_mem.</p>"))
      .Add(u"b-ospath.html",
           Page("os.path \xE2\x80\x94 Common pathname manipulations",
                "<h1>os.path</h1><dl class=\"py function\"><dt class=\"sig\" "
                "id=\"os.path.join\"><span>os.path.</span><span>join</span>(path)</dt><dd>"
                "Joins paths.</dd></dl>"))
      .Add(u"c-collections.html",
           Page("collections \xE2\x80\x94 Container datatypes",
                "<h1>collections</h1><dl class=\"py function\"><dt class=\"sig\" "
                "id=\"collections.namedtuple\">collections.namedtuple(name)</dt><dd>Tuples "
                "with names.</dd></dl>"))
      .Add(u"d-errors.html", Page("Return Codes",
                                  "<dl><dt id=\"MDB_NOTFOUND\">MDB_NOTFOUND</dt><dd>The key "
                                  "was not found.</dd></dl>"))
      .Add(u"e-memory.html", Page("Resource Consumption",
                                  "<dl class=\"variablelist\"><dt id=\"GUC-WORK-MEM\">"
                                  "<span class=\"term\"><code>work_mem</code> "
                                  "(<code>integer</code>)</span></dt><dd>Memory for "
                                  "sorts.</dd></dl>"));
  TSearchIndex index;
  index.Build(pages);
  const std::pair<std::u16string, std::u16string> cases[] = {
      {u"os.path.join", u"b-ospath.html"},
      {u"collections.namedtuple", u"c-collections.html"},
      {u"mdb_notfound", u"d-errors.html"},
      {u"work_mem", u"e-memory.html"},
  };
  for (const auto& [query, own] : cases) {
    const auto found = PagesFound(index, query);
    // Two pages for each name: the one that defines it and the examples page. More would mean that
    // the parts of the name matched elsewhere.
    ASSERT_EQ(found.size(), 2u) << ToUtf8(query);
    EXPECT_EQ(ToUtf8(found.front()), ToUtf8(own)) << ToUtf8(query);
  }
}

// Pages shaped like the index and table-of-contents pages of Sphinx, DocBook and Doxygen.
TEST(SearchIndex, GeneratedIndexPagesCrowdOutTheContentPage) {
  std::string sphinxIndex =
      "<h1>Index</h1><div class=\"genindex-jumpbox\"><a href=\"#A\">A</a>"
      "</div><table class=\"indextable\"><tr><td><ul>";
  std::string docbookToc = "<div class=\"toc\"><p><b>Table of Contents</b></p><dl>";
  // Gives both lists twelve entries with the word, against a single mention in the content page.
  // Ranked by count alone, the lists would win.
  for (int i = 0; i < 12; ++i) {
    sphinxIndex += "<li><a href=\"library/a.html#" + std::to_string(i) +
                   "\">checksum() (in module zlib" + std::to_string(i) + ")</a></li>";
    docbookToc += "<dt><a href=\"s" + std::to_string(i) + ".html\">2." + std::to_string(i) +
                  " Checksum tools</a></dt>";
  }
  sphinxIndex += "</ul></td></tr></table>";
  docbookToc += "</dl></div>";
  FakePages pages;
  // The content page sorts last by name, so it cannot come first by listing order. bookindex.html
  // covers a short list, with one entry and not twelve.
  pages.Add(u"genindex-C.html", Page("Index", sphinxIndex))
      .Add(u"ch02.html", Page("Chapter 2. Tools", docbookToc))
      .Add(u"bookindex.html", Page("Index",
                                   "<div class=\"index\"><dl><dt>checksum, "
                                   "<a href=\"a.html\">Checksums</a></dt></dl></div>"))
      .Add(u"library/zlib.html",
           Page("zlib",
                "<p>Computes a checksum of the data, as many other tools do for their "
                "own files and formats.</p>"));
  TSearchIndex index;
  index.Build(pages);
  const auto found = PagesFound(index, u"checksum");
  // The list pages are moved down, not dropped: all four matches still have to be in the result.
  ASSERT_EQ(found.size(), 4u);
  EXPECT_EQ(found.front(), u"library/zlib.html");
}

TEST(SearchIndex, ResultsWithTheSameTitleCannotBeToldApart) {
  const std::string list = "<h3>- m -</h3><ul><li>mdb_env_open() : lmdb.h</li></ul>";
  FakePages pages;
  // The first two pages share title and heading, so nothing but the file name tells them apart.
  // The two install pages share a title but differ in their headings. The last title is the only
  // one of its kind and needs no context.
  pages.Add(u"globals.html", Page("LMDB: Globals", list))
      .Add(u"globals_func.html", Page("LMDB: Globals", list))
      .Add(u"setup/install.html", Page("Install", "<h1>On Linux</h1><p>mdb_env_open</p>"))
      .Add(u"guide/install.html", Page("Install", "<h1>On Windows</h1><p>mdb_env_open</p>"))
      .Add(u"api.html", Page("API", "<h1>API</h1><p>mdb_env_open</p>"));
  TSearchIndex index;
  index.Build(pages);
  // Keyed by page, so the comparison below does not depend on the order of the results.
  std::map<std::u16string, std::u16string> context;
  for (const auto& hit : index.Search(u"mdb_env_open", u"", 20)) context[hit.page] = hit.context;
  EXPECT_EQ(context,
            (std::map<std::u16string, std::u16string>{{u"globals.html", u"globals.html"},
                                                      {u"globals_func.html", u"globals_func.html"},
                                                      {u"setup/install.html", u"On Linux"},
                                                      {u"guide/install.html", u"On Windows"},
                                                      {u"api.html", u""}}));
}

TEST(SearchIndex, TypingMistakesFindNothing) {
  FakePages pages;
  pages
      .Add(u"vacuum.html", Page("VACUUM",
                                "<p>VACUUM reclaims storage occupied by dead "
                                "tuples.</p>"))
      .Add(u"savepoint.html", Page("SAVEPOINT",
                                   "<p>SAVEPOINT defines a new savepoint within "
                                   "the current transaction.</p>"))
      .Add(u"explain.html", Page("EXPLAIN",
                                 "<p>EXPLAIN shows the execution plan of a "
                                 "statement.</p>"))
      .Add(u"routine.html", Page("Routine Maintenance", "<p>Run vacuum daily.</p>"))
      .Add(u"typo.html", Page("Notes", "<p>A page that writes vacum by mistake.</p>"))
      .Add(u"tables.html", Page("Tables", "<p>The tab key and the table.</p>"));
  TSearchIndex index;
  index.Build(pages);
  // An empty searchedFor means that the query was searched as typed. An empty first means that no
  // page may be found.
  struct Case {
    std::u16string query;
    std::u16string first;
    std::u16string searchedFor;
  };
  // The trailing space matters: with it a word is finished and can be a mistake, without it
  // "savepo" is a prefix. In "statemant plan" one word is replaced and the other kept. "tae " has
  // three letters and is left alone, while "tabe " with four becomes "tab".
  const Case cases[] = {
      // One letter left out, two swapped, one too many, one wrong: found by the word meant.
      {u"savepiont", u"savepoint.html", u"savepoint"},
      {u"explian ", u"explain.html", u"explain"},
      {u"vaccuum ", u"vacuum.html", u"vacuum"},
      {u"statemant plan", u"explain.html", u"statement plan"},
      // Still being typed: the start of a word the documentation holds is no mistake.
      {u"savepo", u"savepoint.html", u""},
      // A word found on a page or two is searched as typed first, its near word after.
      {u"vacum ", u"typo.html", u"vacuum"},
      // Words the documentation holds on enough pages, and short words, are left as typed.
      {u"vacuum", u"vacuum.html", u""},
      {u"tae ", u"", u""},
      {u"tabe ", u"tables.html", u"tab"},
  };
  for (const Case& c : cases) {
    const TSearchResults results = index.Find(c.query, u"", 0, 20);
    EXPECT_EQ(ToUtf8(results.searchedFor), ToUtf8(c.searchedFor)) << ToUtf8(c.query);
    // With no hits there is no first result to look at, so the case ends with the total.
    if (c.first.empty()) {
      EXPECT_EQ(results.total, 0u) << ToUtf8(c.query);
      continue;
    }
    ASSERT_FALSE(results.hits.empty()) << ToUtf8(c.query);
    EXPECT_EQ(ToUtf8(results.hits.front().page), ToUtf8(c.first)) << ToUtf8(c.query);
    // The excerpt marks the word searched.
    EXPECT_FALSE(results.hits.front().highlights.empty()) << ToUtf8(c.query);
  }
}

TEST(SearchIndex, PageTitledWithTheWordsTypedComesAfterPagesThatMentionThem) {
  FakePages pages;
  // In each group the rival page repeats the word more often than the page titled with it. The
  // words "explain", for example, stand four times in the text of a-using.html, besides its title,
  // and in b-explain.html in the title alone.
  pages
      .Add(u"a-using.html",
           Page("14.1. Using EXPLAIN", "<p>EXPLAIN EXPLAIN explain shows plans; explain it.</p>"))
      .Add(u"b-explain.html", Page("EXPLAIN",
                                   "<p>Show the execution plan of a statement, "
                                   "with many more words about plans and costs and "
                                   "other things a reader may want to know.</p>"))
      .Add(u"c-trigger.html", Page("Triggers",
                                   "<p>create trigger, create trigger, create "
                                   "trigger.</p>"))
      .Add(u"d-createtrigger.html", Page("CREATE TRIGGER", "<p>Define a new trigger.</p>"))
      // A name before its summary, as reference and manual pages are titled.
      .Add(u"e-tutorial.html", Page("Argparse Tutorial \xE2\x80\x94 Python documentation",
                                    "<p>argparse, argparse and argparse again.</p>"))
      .Add(u"f-argparse.html",
           Page("argparse \xE2\x80\x94 Parser for command-line options \xE2\x80\x94 Python "
                "documentation",
                "<p>Parses arguments.</p>"))
      .Add(u"g-ls.html", Page("ls - list directory contents", "<p>Lists files.</p>"))
      .Add(u"h-files.html", Page("Files", "<p>Use ls, ls -l, and ls -a.</p>"));
  TSearchIndex index;
  index.Build(pages);
  EXPECT_EQ(PagesFound(index, u"explain").front(), u"b-explain.html");
  // The title must match the query although the case differs and a space follows the last word.
  EXPECT_EQ(PagesFound(index, u"Create Trigger ").front(), u"d-createtrigger.html");
  // The title counts as the name up to its first dash, "argparse". The rival's title also begins
  // with the word, but goes on with "Tutorial" before the dash.
  EXPECT_EQ(PagesFound(index, u"argparse").front(), u"f-argparse.html");
  // Here a spaced hyphen separates the name from the summary. The trailing space makes the two
  // letters a finished word.
  EXPECT_EQ(PagesFound(index, u"ls ").front(), u"g-ls.html");
}

// Pages whose reading stops at one page until the test lets it go on; each page says "word",
// after `filler` bytes of other words.
class HeldPages : public TPageSource {
 public:
  // `held` is the position of the page that waits, counted from 0; it has to be below `count`, or
  // no read ever waits. The filler grows by 18 bytes at a time, so the text may end up slightly
  // longer than asked.
  explicit HeldPages(int count = 120, int held = 100, std::size_t filler = 0)
      : count_(count), held_(held) {
    while (text_.size() < filler) text_ += "lorem ipsum dolor ";
    text_ = Page("T", "<p>" + text_ + "word</p>");
  }
  std::vector<std::u16string> Pages() override {
    // Numbers start at 1000 so that names have equal length and sort in the order of their
    // position.
    std::vector<std::u16string> names;
    for (int i = 0; i < count_; ++i)
      names.push_back(u"p" + FromUtf8(std::to_string(1000 + i)) + u".htm");
    return names;
  }
  std::optional<std::string> Read(const std::u16string& page, std::u16string&) override {
    if (page == u"p" + FromUtf8(std::to_string(1000 + held_)) + u".htm") {
      // The lock is taken for the held page alone. Other reads touch just text_, which does not
      // change after construction.
      std::unique_lock lock(mutex_);
      // The condition is checked before waiting and after each wake-up, so a Release() that came
      // first is not missed and a spurious wake-up does not end the wait.
      changed_.wait(lock, [&] { return released_; });
    }
    return text_;
  }
  void Release() {
    std::lock_guard lock(mutex_);
    // Never set back, so the held page can be read again without waiting. It is changed under the
    // mutex, otherwise the notification could fall between the reader's check and its wait and be
    // lost.
    released_ = true;
    changed_.notify_all();
  }

 private:
  std::mutex mutex_;
  std::condition_variable changed_;
  bool released_ = false;
  int count_;
  int held_;
  std::string text_;
};

TEST(SearchIndex, NothingAnswersUntilTheWholeIndexIsBuilt) {
  HeldPages pages;
  TSearchIndex index;
  // Atomic because the build reports progress while the test's own thread polls it.
  std::atomic<std::size_t> progress{0};
  TBuildEvents events;
  events.progress = [&](std::size_t done, std::size_t) { progress = done; };
  std::thread builder([&] { index.Build(pages, events); });
  // The first batch is in; the build waits for a page of the second.
  while (progress < 64) std::this_thread::yield();
  // The search runs while Build() is still in progress on the other thread. The page at position
  // 100 is held, so the index cannot hold all 120 pages yet, but the pages already added must be
  // found.
  const TSearchResults early = index.Find(u"word", u"", 0, 20);
  // These checks are EXPECT and not ASSERT on purpose: a fatal one would return with the thread
  // unjoined, and destroying a joinable std::thread ends the program.
  EXPECT_GE(early.total, 64u);
  EXPECT_LT(early.total, 120u);
  EXPECT_EQ(early.hits.size(), 20u);
  pages.Release();
  builder.join();
  EXPECT_EQ(index.Find(u"word", u"", 0, 20).total, 120u);
}

// Large pages are added a few at a time, not a batch of many: the tables are locked while pages
// are added, and a query waits for them.
TEST(SearchIndex, LargePagesAnswerOnlyOnceManyAreRead) {
  // Eight pages of about 5 MiB each, with the fourth held. Three pages can be read before the
  // build stops, far fewer than the 64 the small pages above wait for.
  HeldPages pages(8, 3, 5 << 20);
  TSearchIndex index;
  std::atomic<std::size_t> progress{0};
  TBuildEvents events;
  events.progress = [&](std::size_t done, std::size_t) { progress = done; };
  std::thread builder([&] { index.Build(pages, events); });
  while (progress < 3) std::this_thread::yield();
  // Three pages are read at this point and two are asked for, which leaves room for one that is
  // read but not yet added.
  EXPECT_GE(index.Find(u"word", u"", 0, 20).total, 2u);
  pages.Release();
  builder.join();
  EXPECT_EQ(index.Find(u"word", u"", 0, 20).total, 8u);
}

TEST(SearchIndex, ExcerptHighlightsTheWordsAsWrittenOnThePage) {
  FakePages pages;
  pages.Add(
      u"de.htm",
      Page("Start", "<p>Ein langer Text. Die Station im Überblick, mit mehr Worten danach.</p>"));
  TSearchIndex index;
  index.Build(pages);
  const auto hits = index.Search(u"uberbl", u"", 5);
  ASSERT_EQ(hits.size(), 1u);
  EXPECT_EQ(hits[0].title, u"Start");
  // The query is a prefix of six letters without the umlaut, but the range has to cover the whole
  // nine-letter word as the page writes it.
  ASSERT_EQ(hits[0].highlights.size(), 1u);
  const auto [start, length] = hits[0].highlights[0];
  EXPECT_EQ(hits[0].excerpt.substr(start, length), u"Überblick");
}

TEST(SearchIndex, PageTextInExcerptsIsTextNotMarkup) {
  FakePages pages;
  pages.Add(u"a.htm",
            Page("&lt;b&gt;Bold&lt;/b&gt;", "<p>&lt;img src=x onerror=alert(1)&gt; widget</p>"));
  TSearchIndex index;
  index.Build(pages);
  const auto hits = index.Search(u"widget", u"", 5);
  ASSERT_EQ(hits.size(), 1u);
  // Entities are decoded, so title and excerpt are plain text that may contain angle brackets.
  // Whoever puts them into HTML has to escape them first.
  EXPECT_EQ(hits[0].title, u"<b>Bold</b>");
  EXPECT_NE(hits[0].excerpt.find(u"<img src=x onerror=alert(1)>"), std::u16string::npos);
}

TEST(SearchIndex, HeadingMatchShowsTheHeadingAsExcerpt) {
  FakePages pages;
  pages.Add(u"a.htm", Page("A", "<h2>Mounting bracket</h2><p>Unrelated text.</p>"));
  TSearchIndex index;
  index.Build(pages);
  const auto hits = index.Search(u"bracket", u"", 5);
  ASSERT_EQ(hits.size(), 1u);
  // The word stands in the heading and nowhere in the text, so a highlight can exist only if the
  // excerpt is taken from the heading.
  EXPECT_EQ(hits[0].highlights.size(), 1u);
}

TEST(SearchIndex, BadPagesAreSkippedAndReportedOnceTheRestIsIndexed) {
  FakePages pages;
  // The binary page is built with an explicit length of 16 (6 + 3 + 7), since a plain literal
  // would end at its first zero byte and lose the word. The last readable page asks not to be
  // indexed.
  pages.Add(u"good.htm", Page("Good", "<p>antenna</p>"))
      .Add(u"binary.htm", std::string("GIF89a\0\0\0antenna", 16))
      .AddUnreadable(u"gone.htm")
      .Add(u"hidden.htm", "<meta name=\"robots\" content=\"noindex\"><p>antenna</p>")
      .AddUnnamed(u"caf\\xE9.htm");
  // Counts the reports for each page, so one reported twice fails the test. hidden.htm is missing
  // from the expected map: a page that opts out is left out without a report.
  std::map<std::u16string, int> skipped;
  std::size_t lastDone = 0, lastTotal = 0;
  TBuildEvents events;
  events.skipped = [&](const std::u16string& page, const std::u16string&) { ++skipped[page]; };
  events.progress = [&](std::size_t done, std::size_t total) {
    lastDone = done;
    lastTotal = total;
  };
  TSearchIndex index;
  index.Build(pages, events);
  EXPECT_EQ(skipped, (std::map<std::u16string, int>{
                         {u"binary.htm", 1}, {u"gone.htm", 1}, {u"caf\\xE9.htm", 1}}));
  EXPECT_EQ(PagesFound(index, u"antenna"), std::vector<std::u16string>{u"good.htm"});
  EXPECT_EQ(index.PageCount(), 1u);
  // Progress counts the listed pages whatever becomes of them: good, binary, gone and hidden make
  // four. The unnamed one is reported but was never listed.
  EXPECT_EQ(lastDone, 4u);
  EXPECT_EQ(lastTotal, 4u);
}

TEST(SearchIndex, CancelledBuildStopsEarlyAndSearchStillWorks) {
  FakePages pages;
  for (int i = 0; i < 200; ++i) {
    // Appended rather than concatenated: GCC 12 at -O3 reports a false overlap (-Wrestrict)
    // for a literal added to a temporary string.
    std::u16string name = u"p";
    name += FromUtf8(std::to_string(i));
    name += u".htm";
    pages.Add(name, Page("T", "<p>word</p>"));
  }
  std::atomic<bool> cancel{false};
  TBuildEvents events;
  // The build gets a pointer and not a copy, so the flag can change while it runs and has to
  // outlive Build().
  events.cancel = &cancel;
  // Sets the flag from inside the build. The comparison with exactly 10 relies on progress being
  // reported for each page and not just once per batch.
  events.progress = [&](std::size_t done, std::size_t) {
    if (done == 10) cancel = true;
  };
  TSearchIndex index;
  index.Build(pages, events);
  // The ten pages done when the flag is set are kept and no eleventh is added. The search below
  // allows 50 hits, so its ten are all there are.
  EXPECT_EQ(index.PageCount(), 10u);
  EXPECT_EQ(index.Search(u"word", u"", 50).size(), 10u);
}

}  // namespace
}  // namespace dochost::search

namespace dochost::search {
namespace {

// Whether every marked range lies inside the excerpt.
bool HighlightsInside(const TSearchHit& hit) {
  // Each range is a start and a length. An empty list passes, which is why callers check
  // separately that there is a highlight.
  return std::all_of(hit.highlights.begin(), hit.highlights.end(), [&](const auto& range) {
    return range.second > 0 && range.first + range.second <= hit.excerpt.size();
  });
}

// Pages made to cost the reader's list as much as they can: a megabyte title, heading and word
// on each of twenty pages, and one word as long as a page may be. Whatever they hold, a result
// is a line of title and a few lines of excerpt.
TEST(SearchIndex, HugeTitlesHeadingsAndWordsReachTheResultsWhole) {
  const std::string megabyte(1 << 20, 'w');
  FakePages pages;
  // The titles are identical on all twenty pages and the headings differ only in the number at
  // their very end, after a megabyte of the same letter. The word "valve" stands on both sides of
  // the long word, so an excerpt around it borders on text that has to be cut.
  for (int i = 0; i < 20; ++i) {
    std::u16string name = u"huge";
    name += FromUtf8(std::to_string(i));
    name += u".htm";
    pages.Add(name, Page(std::string(1 << 20, 't'),
                         "<h1>" + std::string(1 << 20, 'h') + std::to_string(i) + "</h1><p>valve " +
                             megabyte + " valve</p>"));
  }
  // One word of 31 MiB, which keeps the page just under the 32 MiB a page may have.
  pages.Add(u"longest.htm",
            Page("Longest", "<p>valve " + std::string(31 << 20, 'w') + " valve</p>"));
  TSearchIndex index;
  index.Build(pages);
  struct Case {
    const char* name;
    std::u16string query;
    std::size_t found;
  };
  // Each query has to find all 21 pages. The last one types a megabyte of the letter and still
  // matches the 31 MiB word, because long words are compared by their start.
  const Case cases[] = {
      {"a short word beside the long ones", u"valve", 21},
      {"the start of the long word", u"wwww", 21},
      {"a long word typed whole", FromUtf8(megabyte), 21},
  };
  for (const Case& c : cases) {
    const TSearchResults results = index.Find(c.query, u"", 0, 30);
    EXPECT_EQ(results.total, c.found) << c.name;
    ASSERT_EQ(results.hits.size(), c.found) << c.name;
    for (const TSearchHit& hit : results.hits) {
      // The limits apply to the hit as returned, so highlights have to be valid for the shortened
      // excerpt and not for the page's text.
      EXPECT_LE(hit.excerpt.size(), kMaxExcerptLength) << c.name;
      EXPECT_LE(hit.title.size(), kMaxTitleLength) << c.name;
      EXPECT_LE(hit.context.size(), kMaxTitleLength) << c.name;
      EXPECT_FALSE(hit.highlights.empty()) << c.name;
      EXPECT_TRUE(HighlightsInside(hit)) << c.name;
    }
  }
}

// A word longer than any a reader types is indexed by its start: a page holding it is found by
// the word typed with another end.
TEST(SearchIndex, LongWordIsFoundByItsStartOnly) {
  // Fills the limit exactly, so the endings "first" and "other" both lie beyond it. Page and query
  // are cut to the same run of letters and match, although the full words differ.
  const std::string start(kMaxWordBytes, 'q');
  FakePages pages;
  pages.Add(u"long.htm", Page("Long", "<p>" + start + "first</p>"));
  TSearchIndex index;
  index.Build(pages);
  EXPECT_EQ(PagesFound(index, FromUtf8(start + "other")),
            std::vector<std::u16string>{u"long.htm"});
}

}  // namespace
}  // namespace dochost::search
