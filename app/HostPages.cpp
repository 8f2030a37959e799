/*
 * Builds the HTML of the host's own pages, decides when a failed file load gets one, and finds the
 * history entry to go to from one. FileNotOpened gives the reason, which FileNotOpenedPage then
 * words; it and KeepsStoppingPage build a body and pass it to MessagePage for the shared frame and
 * heading. Escaping happens while the body is put together, through Text for the translations and
 * EscapeHtml for names, because MessagePage inserts the body as it stands.
 */
#include "app/HostPages.h"

#include "base/Text.h"

namespace dochost {

namespace {

// Translations go through the same escaping as file names, so a text in the table is plain text:
// markup written there would show as characters.
std::u16string Text(const THostLanguage& language, THostText id) {
  return EscapeHtml(language[id]);
}

// `body` is markup and is not escaped here; whoever builds it must have escaped the words and
// names in it. The heading is escaped through Text.
std::u16string MessagePage(const THostLanguage& language, THostText heading,
                           std::u16string_view body) {
  std::u16string page = u"<!DOCTYPE html><html lang=\"";
  page += language.htmlLang;
  page +=
      u"\"><head><meta charset=\"utf-8\"><title></title>"
      u"<style>body{font-family:sans-serif;margin:3em;color:#222}code{background:#eee;"
      u"padding:2px 4px}</style></head><body><h1>";
  page += Text(language, heading);
  page += u"</h1>";
  page += body;
  page += u"</body></html>";
  return page;
}

}  // namespace

// The order decides the answer. A file outside the folder is reported as such whether or not it
// exists, so the page does not tell which; `exists` matters only once the file is known not to be
// readable, as when a folder has that name.
std::optional<THostText> FileNotOpened(bool outsideFolder, bool exists, bool readableFile) {
  if (outsideFolder) return THostText::FileOutsideFolder;
  if (readableFile) return std::nullopt;
  return exists ? THostText::FileUnreadable : THostText::FileMissing;
}

std::u16string_view HostPageName(THostPage page) {
  switch (page) {
    case THostPage::PageNotFound:
      return u"page-not-found";
    case THostPage::PageKeepsStopping:
      return u"page-keeps-stopping";
  }
  // Reached only for a value outside the enum; having no default case lets the compiler warn when
  // a new page lacks a name.
  return {};
}

// The file name and the folder come from outside the program's tables, so both are escaped before
// they enter the markup: a file called "a<b>.htm" shows under that name.
std::u16string FileNotOpenedPage(const THostLanguage& language, std::u16string_view fileName,
                                 std::u16string_view folder, THostText why) {
  return MessagePage(language, THostText::PageNotOpened,
                     u"<p>" + Text(language, THostText::FileLabel) + u" <code>" +
                         EscapeHtml(fileName) + u"</code></p><p>" +
                         Text(language, THostText::FolderLabel) + u" <code>" + EscapeHtml(folder) +
                         u"</code></p><p>" + Text(language, why) + u"</p>");
}

std::u16string KeepsStoppingPage(const THostLanguage& language) {
  return MessagePage(language, THostText::PageKeepsStopping,
                     u"<p>" + Text(language, THostText::StoppedSeveralTimes) + u"</p><p>" +
                         Text(language, THostText::PressF5ToRetry) + u"</p><p>" +
                         Text(language, THostText::RestartMayHelp) + u"</p>");
}

// Only the sign of `step` counts; the walk goes entry by entry until it meets a Page. With entries
// Page, FailedPage, HostPage and `current` 2, a step of -1 passes index 1 and returns 0, while +1
// leaves the list and returns -1.
int HistoryStep(const std::vector<THistoryEntry>& entries, int current, int step) {
  // Zero has no direction; without this test the loop would treat it as forward.
  if (step == 0) return -1;
  // Signed, so that the walk backwards can reach -1 and end; an unsigned index would wrap round
  // instead.
  const int size = static_cast<int>(entries.size());
  for (int at = current + (step < 0 ? -1 : 1); at >= 0 && at < size; at += step < 0 ? -1 : 1)
    if (entries[static_cast<std::size_t>(at)] == THistoryEntry::Page) return at;
  return -1;
}

}  // namespace dochost
