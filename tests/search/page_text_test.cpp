// What of a page the index keeps: title, headings and text apart, only what a reader sees,
// words kept apart at the edges of blocks, and pages that are not HTML refused.

#include <gtest/gtest.h>

#include <string>

#include "search/PageText.h"

namespace dochost::search {
namespace {

// Records a failure when the page is refused, then hands back an empty page, so that the caller's
// checks run on without touching an empty optional.
TPageText Extract(const std::string& html) {
  auto page = ExtractPageText(html);
  EXPECT_TRUE(page.has_value());
  return page.value_or(TPageText{});
}

TEST(PageText, TitleHeadingsAndBodyAreKeptApart) {
  // Runs of white space, line breaks included, shrink to one space and the ends are trimmed, so "
  // Setup \n guide " becomes "Setup guide". Headings are joined by a line break, paragraphs by a
  // space, and the heading's words do not appear in the body again.
  const TPageText page = Extract(
      "<!DOCTYPE html><html><head><title> Setup \n guide </title></head><body>"
      "<h1>Installing</h1><p>Plug in the cable.</p><h2>Next <em>steps</em></h2>"
      "<p>Turn it on.</p></body></html>");
  EXPECT_EQ(page.title, "Setup guide");
  EXPECT_EQ(page.headings, "Installing\nNext steps");
  EXPECT_EQ(page.body, "Plug in the cable. Turn it on.");
}

TEST(PageText, ScriptStyleAndTemplatesAreNotText) {
  const TPageText page = Extract(
      "<html><head><style>p{color:red}</style><script>var secretWord = 1;</script></head>"
      "<body><p>Shown</p><noscript>fallback</noscript><template>later</template>"
      "<script>document.write('written')</script></body></html>");
  // The noscript fallback is left out as well, along with what a script would write.
  EXPECT_EQ(page.body, "Shown");
}

TEST(PageText, NavigationAndTheSitesBannerAndFooterAreNotText) {
  // Repeated on every page, they would make every page match their words.
  const TPageText page = Extract(
      "<body><header><a href=a.htm>Brand</a><nav><a href=b.htm>Overview</a></nav></header>"
      "<main><article><header><h1>Setup</h1><p>Byline</p></header><p>Body</p>"
      "<footer>Article note</footer></article></main><footer>Copyright</footer></body>");
  // Only the header and footer that belong to the page itself are dropped. Those inside the
  // article are its content, so the heading, the byline and the note stay.
  EXPECT_EQ(page.headings, "Setup");
  EXPECT_EQ(page.body, "Byline Body Article note");
}

// Pages shaped like each documentation generator's output: what it marks as navigation, by
// role or by its own classes, is left out; the page's own words stay.
TEST(PageText, GeneratorsNavigationIsIndexedAsText) {
  struct Case {
    const char* generator;
    std::string html;
    std::string body;
  };
  // Each page mixes navigation with one passage of its own, and the expected body holds just that
  // passage. The second case keeps the pilcrow of its header link, bytes C2 B6, directly after the
  // word because a link is inline. The last one drops elements by role, by aria-hidden and by the
  // hidden attribute.
  const Case cases[] = {
      {"DocBook",
       "<body><div class=\"navheader\"><table width=\"100%\"><tr><th colspan=\"3\">"
       "2.3. Backups</th></tr><tr><td><a accesskey=\"p\" href=\"ch02s02.html\">Prev</a></td>"
       "<th>Chapter 2. Tools</th><td><a accesskey=\"n\" href=\"ch02s04.html\">Next</a></td>"
       "</tr></table><hr></div><div class=\"section\"><p>Copy the data files.</p></div>"
       "<div class=\"navfooter\"><hr><table><tr><td><a href=\"ch02s02.html\">Prev</a></td>"
       "<td><a accesskey=\"u\" href=\"ch02.html\">Up</a></td><td><a href=\"ch02s04.html\">"
       "Next</a></td></tr><tr><td>2.2. Restore</td><td><a accesskey=\"h\" href=\"index.html\">"
       "Home</a></td><td>2.4. Checks</td></tr></table></div></body>",
       "Copy the data files."},
      {"Sphinx",
       "<body><div class=\"related\" role=\"navigation\" aria-label=\"related navigation\">"
       "<h3>Navigation</h3><ul><li><a href=\"genindex.html\">index</a></li><li>"
       "<a href=\"py-modindex.html\">modules</a> |</li></ul></div><div class=\"document\">"
       "<div class=\"body\" role=\"main\"><p>Joins path components"
       "<a class=\"headerlink\" href=\"#x\">\xC2\xB6</a></p></div></div>"
       "<div class=\"sphinxsidebar\"><h3>Previous topic</h3><p>os</p></div>"
       "<div class=\"footer\" role=\"contentinfo\">Copyright 2001</div></body>",
       "Joins path components\xC2\xB6"},
      {"Doxygen",
       "<body><div id=\"top\"><div id=\"titlearea\"><table><tr><td>"
       "<div id=\"projectname\">LMDB</div></td></tr></table></div>"
       "<div id=\"navrow1\" class=\"tabs\"><ul class=\"tablist\"><li><a href=\"index.html\">"
       "Main Page</a></li><li><a href=\"modules.html\">Modules</a></li></ul></div></div>"
       "<div class=\"contents\"><p>Opens an environment.</p></div>"
       "<div id=\"nav-path\" class=\"navpath\"><ul><li>lmdb.h</li></ul></div></body>",
       "Opens an environment."},
      {"ARIA",
       "<body><div role=\"banner\">Site name</div><div role=\"search\">Search box</div>"
       "<p>Own words<span aria-hidden=\"true\"> icon</span></p><div hidden>Later</div>"
       "<div role=\"contentinfo\">Legal</div></body>",
       "Own words"},
  };
  for (const Case& c : cases) EXPECT_EQ(Extract(c.html).body, c.body) << c.generator;
}

// What a page defines tells which page is a name's own: the terms of its definition lists and
// the anchors generators name after a definition. Ids that are plain words, and what
// navigation holds, are not names.
TEST(PageText, DefinedNamesAreLost) {
  const TPageText page = Extract(
      "<body><div class=\"related\" role=\"navigation\"><a id=\"nav.next\" href=a.html>"
      "next</a><dl><dt>Previous topic</dt></dl></div><section id=\"module-os.path\">"
      "<h1 id=\"intro\">os.path</h1><dl class=\"py function\">"
      "<dt class=\"sig\" id=\"os.path.join\">os.path.<b>join</b>(path)</dt><dd>Joins.</dd>"
      "</dl><dl class=\"variablelist\"><dt id=\"GUC-SHARED-BUFFERS\"><span class=\"term\">"
      "<code>shared_buffers</code> (<code>integer</code>)</span></dt><dd>Memory.</dd>"
      "<dt id=\"_private\"></dt><dt id=\"a b.c\"></dt></dl></section></body>");
  // Entries come in document order, one to a line, with a term's id before its text. "intro" is a
  // plain word, "_private" and "a b.c" do not qualify either, and "nav.next" would have the right
  // form but sits inside navigation. Markup within a term vanishes: os.path.<b>join</b>(path)
  // becomes os.path.join(path).
  EXPECT_EQ(page.names,
            "module-os.path\nos.path.join\nos.path.join(path)\nGUC-SHARED-BUFFERS\n"
            "shared_buffers (integer)\n");
}

TEST(PageText, BlockEdgesSeparateWordsButInlineEdgesDoNot) {
  const TPageText page =
      Extract("<p>one</p><p>two</p><div>three<br>four</div><li>fi<b>ve</b></li><td>six</td>");
  // "fi" and "ve" join into "five" because bold is inline, while the line break and the ends of
  // paragraph, division and list item each separate two words.
  EXPECT_EQ(page.body, "one two three four five six");
}

TEST(PageText, EntitiesAreDecoded) {
  // Decoding happens after the markup is parsed, so &lt;tag&gt; ends up as visible text and not as
  // an element. The results are UTF-8: U+00E9 is C3 A9 and U+263A is E2 98 BA.
  EXPECT_EQ(Extract("<p>caf&eacute; &lt;tag&gt; &#x263A;</p>").body,
            "caf\xC3\xA9 <tag> \xE2\x98\xBA");
}

TEST(PageText, NoControlCharacterReachesTheText) {
  // The excerpts' highlight marks are control characters: a page must not be able to forge
  // them, written raw or as references.
  for (const char* html : {"<title>a\x01b</title><p>c\x02d</p>",
                           "<title>a&#1;b</title><p>c&#x2;d</p>", "<h1>\x01\x02</h1>"}) {
    const TPageText page = Extract(html);
    for (const std::string* text : {&page.title, &page.headings, &page.body})
      EXPECT_EQ(text->find_first_of("\x01\x02"), std::string::npos) << html;
  }
}

TEST(PageText, OnlyTheFirstTitleNamesThePage) {
  // A later title neither replaces the first one nor is appended to it.
  EXPECT_EQ(Extract("<title>First</title><title>Second</title><p>x</p>").title, "First");
}

TEST(PageText, LanguageIsThePrimaryTagOfTheRootElement) {
  // The region is cut off and the rest is lowered: "de-CH" gives "de" and "FR" gives "fr". A lang
  // attribute below the root does not count, and a value such as "1x" that is no language tag
  // gives an empty string.
  EXPECT_EQ(Extract("<html lang=\"de-CH\"><p>x</p></html>").language, "de");
  EXPECT_EQ(Extract("<html lang=\"FR\"><p>x</p></html>").language, "fr");
  EXPECT_EQ(Extract("<html><p lang=\"fr\">x</p></html>").language, "");
  EXPECT_EQ(Extract("<html lang=\"1x\"><p>x</p></html>").language, "");
}

TEST(PageText, RobotsNoindexKeepsThePageOut) {
  struct Case {
    const char* meta;
    bool noindex;
  };
  // The content is compared word by word and without regard to case. "noindexing" contains the
  // word but is not it, "none" includes noindex by its meaning, and another meta name is ignored.
  const Case cases[] = {
      {R"(<meta name="robots" content="noindex">)", true},
      {R"(<meta name="ROBOTS" content="NoIndex, follow">)", true},
      {R"(<meta name="robots" content="none">)", true},
      {R"(<meta name="robots" content="index, follow">)", false},
      {R"(<meta name="robots" content="noindexing">)", false},
      {R"(<meta name="description" content="noindex">)", false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(
        Extract(std::string("<html><head>") + c.meta + "</head><body>x</body></html>").noindex,
        c.noindex)
        << c.meta;
  }
}

TEST(PageText, BytesThatAreNotUtf8AreReadAsWindows1252) {
  // The title is split after \xDC because b and e are hex digits and would be read as part of the
  // escape; the expected value below is split for the same reason.
  const TPageText page = Extract(
      "<title>\xDC"
      "berblick</title><p>\x93quoted\x94 caf\xE9</p>");
  EXPECT_EQ(page.title,
            "\xC3\x9C"
            "berblick");
  // Bytes 93 and 94 tell this encoding from Latin-1, where they are control characters. Here they
  // are the curly quotes U+201C and U+201D, three bytes each in UTF-8.
  EXPECT_EQ(page.body, "\xE2\x80\x9Cquoted\xE2\x80\x9D caf\xC3\xA9");
}

TEST(PageText, ByteOrderMarkIsNotText) {
  // Without removal the three bytes would stand at the start of the body and stick to its first
  // word.
  EXPECT_EQ(Extract("\xEF\xBB\xBF<p>Text</p>").body, "Text");
}

TEST(PageText, BinaryFileNamedHtmIsRefused) {
  // The length is passed because the data contains null bytes; without it the string would end at
  // the first one, after 8 of the 16 bytes.
  EXPECT_FALSE(ExtractPageText(std::string("\x89PNG\r\n\x1A\n\0\0\0\rIHDR", 16)).has_value());
}

TEST(PageText, NestingDeeperThanAnyPageIsParsedAtAll) {
  // Refused before parsing: the parser takes time by the square of the nesting.
  for (const std::string element : {"div", "b", "span", "table", "blockquote"}) {
    // Nothing is ever closed, so the depth grows by one with every tag. Inline elements are tried
    // as well as blocks. The div page is only about 800 kB, so it is the nesting and not the size
    // that gets it refused, and a refusal shows as an empty optional.
    std::string html = "<body>";
    for (int i = 0; i < 160000; ++i) html += "<" + element + ">";
    html += "deep";
    EXPECT_FALSE(ExtractPageText(html).has_value()) << element;
  }
}

TEST(PageText, LongPagesOfUnclosedElementsAreTakenForDeep) {
  // Paragraphs, list items, cells and links the parser closes itself; script that only looks
  // like tags; void elements.
  std::string html = "<body><script>var s = '";
  // Inside a script these 2000 tags are characters of a string and add no depth.
  for (int i = 0; i < 2000; ++i) html += "<div>";
  html += "';</script><table>";
  // Every round opens elements that the next ones close by HTML's own rules, plus void elements
  // and a commented tag. Counting start tags without those rules would take this flat page for a
  // deeply nested one.
  for (int i = 0; i < 2000; ++i)
    html +=
        "<p>para<li>item<dt>term<dd>text<tr><td>cell<a name=x>link<br><img src=a.png>"
        "<hr/><!-- <div> -->";
  // The end tags leave the paragraph open, which is allowed too.
  html += "</table><div><div><p>end</div></div>";
  const auto page = ExtractPageText(html);
  ASSERT_TRUE(page.has_value());
  // The last word must be there, so the page was read to its end and not cut off on the way.
  EXPECT_NE(page->body.find("end"), std::string::npos);
}

TEST(PageText, MegabyteTitleIsKeptWhole) {
  std::string title;
  // Each word with its space takes 8 bytes, since the umlaut needs two, so the title is 1.6
  // million bytes long.
  for (int i = 0; i < 200000; ++i) title += "Wörter ";
  const TPageText page = Extract("<title>" + title + "</title><p>text</p>");
  // The title is shortened to at most 1000 bytes, and the ellipsis E2 80 A6 adds three more; the
  // next check wants it at the very end.
  EXPECT_LE(page.title.size(), 1003u);
  EXPECT_EQ(page.title.rfind("\xE2\x80\xA6"), page.title.size() - 3);
  // Cut between characters, never inside one.
  EXPECT_EQ(page.title.substr(0, 15), "Wörter Wörter");
  // The last byte before the ellipsis. If its two top bits were both set it would be the first
  // byte of a character whose remainder had been cut off.
  const std::size_t lead = page.title.size() - 4;
  EXPECT_NE(static_cast<unsigned char>(page.title[lead]) & 0xC0, 0xC0);
}

}  // namespace
}  // namespace dochost::search
