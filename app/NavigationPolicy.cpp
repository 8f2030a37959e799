/*
 * Sorts addresses by their text alone, touching no disk and keeping no state. SchemeOf lowercases
 * what it returns, and the two scheme tests compare exactly, so they need its output rather than a
 * raw prefix. OutsideFileDestination joins the caller's verdict on who led there with
 * IsBrowserPage, and both must hold for Browser.
 */
#include "app/NavigationPolicy.h"

#include <algorithm>
#include <array>

#include "app/Platform.h"
#include "base/Text.h"

namespace dochost {

namespace {

constexpr std::array<std::u16string_view, 7> kEngineSchemes = {u"file",  u"http", u"https", u"data",
                                                               u"about", u"blob", u"qrc"};

// What a browser shows as a page rather than handing it to another program.
constexpr std::array<std::u16string_view, 16> kBrowserPageExtensions = {
    u"htm", u"html", u"xhtml", u"xht", u"shtml", u"txt", u"pdf",  u"png",
    u"jpg", u"jpeg", u"gif",   u"svg", u"webp",  u"bmp", u"avif", u"ico"};

}  // namespace

std::u16string SchemeOf(std::u16string_view url) {
  const auto colon = url.find(u':');
  // The empty scheme is not in kEngineSchemes, so EngineLoadsScheme answers false for an address
  // without a colon.
  if (colon == std::u16string_view::npos) return {};
  return AsciiLower(url.substr(0, colon));
}

bool EngineLoadsScheme(std::u16string_view scheme) {
  return std::find(kEngineSchemes.begin(), kEngineSchemes.end(), scheme) != kEngineSchemes.end();
}

bool IsDesktopLinkScheme(std::u16string_view scheme) {
  return std::find(kDesktopLinkSchemes.begin(), kDesktopLinkSchemes.end(), scheme) !=
         kDesktopLinkSchemes.end();
}

bool IsEmptyDocument(std::u16string_view url) {
  for (const std::u16string_view empty :
       {std::u16string_view(u"about:blank"), std::u16string_view(u"about:srcdoc")}) {
    if (url.substr(0, empty.size()) != empty) continue;
    const std::u16string_view rest = url.substr(empty.size());
    // Only a fragment or query may follow the name: about:blank#top passes, about:blankets does
    // not.
    if (rest.empty() || rest.front() == u'#' || rest.front() == u'?') return true;
  }
  return false;
}

bool IsBrowserPage(std::u16string_view url) {
  // npos is the largest value, so min picks the earlier mark or keeps the whole address;
  // setup.exe?x=a.htm is judged as exe.
  url = url.substr(0, std::min(url.find(u'?'), url.find(u'#')));
  // Without a slash, npos + 1 wraps to 0 and the whole text is the name.
  const std::u16string_view name = url.substr(url.rfind(u'/') + 1);
  const auto dot = name.rfind(u'.');
  if (dot == std::u16string_view::npos) return false;
  const std::u16string extension = AsciiLower(name.substr(dot + 1));
  return std::find(kBrowserPageExtensions.begin(), kBrowserPageExtensions.end(), extension) !=
         kBrowserPageExtensions.end();
}

TOutsideFile OutsideFileDestination(std::u16string_view url, bool fromDocumentation) {
  return fromDocumentation && IsBrowserPage(url) ? TOutsideFile::Browser : TOutsideFile::Refuse;
}

}  // namespace dochost
