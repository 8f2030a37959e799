// What the host's page for a file the engine could not load says of it, and the text of the
// host's pages.

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "app/HostPages.h"
#include "base/Text.h"

namespace dochost::testing {
namespace {

TEST(HostPages, OnlyAFileThatCannotBeReadGetsTheHostsPageNamingWhy) {
  const struct {
    const char* name;
    bool outsideFolder;
    bool exists;
    bool readableFile;
    std::optional<THostText> says;
  } cases[] = {
      {"MissingFile", false, false, false, THostText::FileMissing},
      // A file that cannot be read, or a folder of that name.
      {"UnreadableFileOrFolder", false, true, false, THostText::FileUnreadable},
      // The engine failed for some other reason; its own page says which.
      {"ReadableFile", false, true, true, std::nullopt},
      // Refused by the host, whatever the file is: a program, an archive, a folder beside the
      // documentation.
      {"ReadableFileOutsideTheFolder", true, true, true, THostText::FileOutsideFolder},
      {"FolderOutsideTheFolder", true, true, false, THostText::FileOutsideFolder},
  };
  for (const auto& c : cases)
    EXPECT_EQ(FileNotOpened(c.outsideFolder, c.exists, c.readableFile), c.says) << c.name;
}

TEST(HostPages, APageNotOpenedNamesTheFileItsFolderAndWhyInTheReadersLanguage) {
  EXPECT_EQ(ToUtf8(FileNotOpenedPage(HostLanguage(u"ENWW"), u"setup.htm", u"/media/dvd/docs",
                                     THostText::FileMissing)),
            "<!DOCTYPE html><html lang=\"en\"><head><meta charset=\"utf-8\"><title></title>"
            "<style>body{font-family:sans-serif;margin:3em;color:#222}code{background:#eee;"
            "padding:2px 4px}</style></head><body><h1>" +
                ToUtf8(HostLanguage(u"ENWW")[THostText::PageNotOpened]) + "</h1><p>" +
                ToUtf8(HostLanguage(u"ENWW")[THostText::FileLabel]) +
                " <code>setup.htm</code></p><p>" +
                ToUtf8(HostLanguage(u"ENWW")[THostText::FolderLabel]) +
                " <code>/media/dvd/docs</code></p><p>" +
                ToUtf8(HostLanguage(u"ENWW")[THostText::FileMissing]) + "</p></body></html>");
  for (const THostLanguage& language : HostLanguages()) {
    const std::u16string page =
        FileNotOpenedPage(language, u"a.htm", u"/d", THostText::FileUnreadable);
    EXPECT_NE(page.find(u"<html lang=\"" + std::u16string(language.htmlLang) + u"\">"),
              std::u16string::npos)
        << ToUtf8(language.code);
    for (const THostText text : {THostText::PageNotOpened, THostText::FileLabel,
                                 THostText::FolderLabel, THostText::FileUnreadable})
      EXPECT_NE(page.find(EscapeHtml(language[text])), std::u16string::npos)
          << ToUtf8(language.code) << " " << static_cast<int>(text);
  }
}

// A file's or folder's name is whatever the medium holds: it shows as written and never
// becomes markup or a script of the host's page.
TEST(HostPages, NamesOnAPageNotOpenedShowAsWritten) {
  const struct {
    const char* name;
    std::u16string_view fileName;
    std::u16string_view folder;
    std::u16string_view shown;
  } cases[] = {
      {"Plain", u"setup.htm", u"/docs", u"<code>setup.htm</code></p><p>Folder: <code>/docs</code>"},
      {"Markup", u"<script>alert(1)</script>.htm", u"/a&b",
       u"<code>&lt;script&gt;alert(1)&lt;/script&gt;.htm</code></p><p>Folder: "
       u"<code>/a&amp;b</code>"},
      {"Quotes", u"\"x\".htm", u"/it's",
       u"<code>&quot;x&quot;.htm</code></p><p>Folder: <code>/it's</code>"},
      {"NonAscii", u"\u00FCberblick.htm", u"/D\u00F6ku",
       u"<code>\u00FCberblick.htm</code></p><p>Folder: <code>/D\u00F6ku</code>"},
      // A folder whose page cannot be opened has no file name.
      {"NoFileName", u"", u"/docs/part", u"<code></code></p><p>Folder: <code>/docs/part</code>"},
  };
  for (const auto& c : cases) {
    const std::u16string page =
        FileNotOpenedPage(HostLanguage(u"ENWW"), c.fileName, c.folder, THostText::FileMissing);
    EXPECT_NE(page.find(c.shown), std::u16string::npos) << c.name << ": " << ToUtf8(page);
  }
}

TEST(HostPages, TheKeepsStoppingPageSaysSoAndHowToGoOnInEachLanguage) {
  for (const THostLanguage& language : HostLanguages()) {
    const std::u16string page = KeepsStoppingPage(language);
    const std::u16string body = u"<h1>" + EscapeHtml(language[THostText::PageKeepsStopping]) +
                                u"</h1><p>" + EscapeHtml(language[THostText::StoppedSeveralTimes]) +
                                u"</p><p>" + EscapeHtml(language[THostText::PressF5ToRetry]) +
                                u"</p><p>" + EscapeHtml(language[THostText::RestartMayHelp]) +
                                u"</p></body></html>";
    EXPECT_TRUE(page.starts_with(u"<!DOCTYPE html><html lang=\"" +
                                 std::u16string(language.htmlLang) + u"\">"))
        << ToUtf8(language.code);
    EXPECT_TRUE(page.ends_with(body)) << ToUtf8(language.code) << ": " << ToUtf8(page);
  }
  // The short names the log gives.
  EXPECT_EQ(HostPageName(THostPage::PageNotFound), u"page-not-found");
  EXPECT_EQ(HostPageName(THostPage::PageKeepsStopping), u"page-keeps-stopping");
}

// From the host's page, the reader's way back and forward skips the host's pages and the failed
// loads they stand for.
TEST(HostPages, WayBackFromTheHostsPageGoesToAPageOfItsOwn) {
  using E = THistoryEntry;
  const struct {
    const char* name;
    std::vector<THistoryEntry> entries;
    int current, step, to;
  } cases[] = {
      {"BackPastTheFailedLoad", {E::Page, E::FailedPage, E::HostPage}, 2, -1, 0},
      {"BackPastSeveralTries",
       {E::Page, E::Page, E::FailedPage, E::HostPage, E::FailedPage, E::HostPage}, 5, -1, 1},
      {"BackWithNothingBefore", {E::FailedPage, E::HostPage}, 1, -1, -1},
      {"ForwardToTheNextPage", {E::Page, E::FailedPage, E::HostPage, E::Page}, 2, 1, 3},
      {"ForwardWithNothingAfter", {E::Page, E::FailedPage, E::HostPage}, 2, 1, -1},
      {"BackFromAPage", {E::Page, E::Page}, 1, -1, 0},
      {"NoStep", {E::Page, E::HostPage}, 1, 0, -1},
  };
  for (const auto& c : cases) EXPECT_EQ(HistoryStep(c.entries, c.current, c.step), c.to) << c.name;
}

}  // namespace
}  // namespace dochost::testing

