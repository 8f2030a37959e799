/*
 * Answers the window's questions about web pages from addresses, flags and measurements passed in,
 * and keeps no state between calls. Several answers rest on BrowserCanOpen, so a scheme added
 * there would also change link handover, the address shown for empty documents and how the bar
 * names a place.
 */
#include "app/WebPages.h"

#include <algorithm>

#include "app/NavigationPolicy.h"
#include "base/Text.h"

namespace dochost {

namespace {

std::u16string_view Trimmed(std::u16string_view text) {
  const auto space = [](char16_t c) {
    return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r' || c == u'\f';
  };
  while (!text.empty() && space(text.front())) text.remove_prefix(1);
  while (!text.empty() && space(text.back())) text.remove_suffix(1);
  return text;
}

}  // namespace

TWebLinks WebLinksChoice(std::u16string_view metaContent, TWebLinks platformDefault) {
  const std::u16string content = AsciiLower(Trimmed(metaContent));
  if (content == u"browser") return TWebLinks::Browser;
  if (content == u"window") return TWebLinks::Window;
  return platformDefault;
}

TTopWebNavigation TopWebNavigation(TWebLinks choice, int readerInputAgeMs) {
  if (choice == TWebLinks::Window) return TTopWebNavigation::Load;
  // The lower bound matters: -1 stands for no input and would otherwise pass as recent. An age of
  // exactly kReaderActionMs still counts.
  return readerInputAgeMs >= 0 && readerInputAgeMs <= kReaderActionMs ? TTopWebNavigation::Browser
                                                                       : TTopWebNavigation::Refuse;
}

bool TakesPageIcon(std::u16string_view pageUrl, std::u16string_view startUrl) {
  // Only the page's fragment is cut off, so startUrl has to come without one to match.
  return pageUrl.substr(0, pageUrl.find(u'#')) == startUrl;
}

bool BrowserCanOpen(std::u16string_view url) {
  const std::u16string scheme = SchemeOf(url);
  return scheme == u"http" || scheme == u"https";
}

bool OpensWebLinkInBrowser(std::u16string_view url, bool fromDocumentation, TWebLinks choice) {
  return choice == TWebLinks::Browser && fromDocumentation && BrowserCanOpen(url);
}

std::u16string ShownAddress(std::u16string_view url, std::u16string_view origin) {
  if (IsEmptyDocument(url) && BrowserCanOpen(origin)) return std::u16string(origin) + u"/";
  return std::u16string(url);
}

bool ShowsWebBar(std::u16string_view topUrl, bool documentation) {
  if (documentation || topUrl.empty()) return false;
  const std::u16string scheme = SchemeOf(topUrl);
  // The host's own pages are data: addresses; about:blank is nothing shown yet.
  return scheme != u"data" && scheme != u"about";
}

bool ReadsWebFrame(double pageArea, double largestForeignFrameArea) {
  // Exactly half is not enough: of an area of 800, a frame of 400 fails and one of 401 passes. A
  // page without area never counts.
  return pageArea > 0 && largestForeignFrameArea * 2 > pageArea;
}

std::u16string WhereTheReaderIs(std::u16string_view topUrl) {
  if (!BrowserCanOpen(topUrl)) return std::u16string(topUrl);
  std::u16string_view rest = topUrl.substr(topUrl.find(u':') + 1);
  while (!rest.empty() && (rest.front() == u'/' || rest.front() == u'\\')) rest.remove_prefix(1);
  rest = rest.substr(0, rest.find_first_of(u"/\\?#"));
  // A user name and password in the address are no part of where the reader is.
  if (const auto at = rest.rfind(u'@'); at != std::u16string_view::npos) rest.remove_prefix(at + 1);
  return AsciiLower(rest);
}

int DocumentationEntryBefore(const std::vector<bool>& documentation, int current) {
  // The current entry itself is left out, and a position past the list is clamped to its end. With
  // flags true, false, true and current 2 the search starts at 1 and returns 0; with current 0 the
  // loop does not run.
  const int last = std::min(current, static_cast<int>(documentation.size())) - 1;
  for (int i = last; i >= 0; --i)
    if (documentation[static_cast<std::size_t>(i)]) return i;
  return -1;
}

}  // namespace dochost
