#pragma once

// Pages of the web (and files that are not documentation) shown in the window: when the host's
// bar over them shows, what it names, where "Back to the documentation" goes, and the
// publisher's choice to have web links open in the reader's browser instead.

#include <string>
#include <string_view>
#include <vector>

namespace dochost {

// The line a publisher puts in the start page's head to choose where web pages the
// documentation leads to open, when not where the platform opens them:
//   <meta name="dochost-web-links" content="browser">   (or content="window")
inline constexpr std::u16string_view kWebLinksMetaName = u"dochost-web-links";

enum class TWebLinks {
  Window,   // the web page loads in the window, with the host's bar over it
  Browser,  // the reader's browser gets the address
};

// The choice the meta element's content makes ("browser" or "window", in any case, spaces
// around it ignored); anything else, or none, leaves the platform's default: the platform
// knows whether its engine is fit for the web.
TWebLinks WebLinksChoice(std::u16string_view metaContent, TWebLinks platformDefault);

// How long after the reader's own click or key press in the window a navigation counts as the
// reader's doing, as browsers count a page's user activation.
inline constexpr int kReaderActionMs = 5000;

// What becomes of a navigation of a window's top document to an http or https address that no
// documentation page handed over (the page-side hook stops those of the documentation itself):
// a web frame taking the window, for one. With web pages in the window it loads; otherwise the
// reader's browser gets it only when the reader just clicked or pressed a key in the window
// (`readerInputAgeMs` ago, negative for never), and it is refused when the page did it by
// itself.
enum class TTopWebNavigation { Load, Browser, Refuse };
TTopWebNavigation TopWebNavigation(TWebLinks choice, int readerInputAgeMs);

// Whether a navigation is handed to the reader's browser: one that a documentation page
// started (its frames up to the top documentation pages too), to an http or https address,
// when the publisher chose so.
bool OpensWebLinkInBrowser(std::u16string_view url, bool fromDocumentation, TWebLinks choice);

// What the bar judges and names for the document a window or frame shows (`url`): the address,
// or, for an empty document (about:blank) that a page wrote, the origin of the page that made it
// (`origin`, as the engine gives the document's own origin): a web page that wrote a page of its
// own into the documentation's window is named as the web page it is. An empty document of the
// documentation or of nobody stays itself.
std::u16string ShownAddress(std::u16string_view url, std::u16string_view origin);

// Whether the host's bar shows over the top page: whenever it is neither documentation nor one
// of the host's own pages, nor nothing yet.
bool ShowsWebBar(std::u16string_view topUrl, bool documentation);

// Whether the reader reads a web page in a frame of a documentation page (web pages kept in the
// window): when a frame whose document is of another origin than the page's covers more than
// half of the page (`pageArea`), as a frame layout's content frame does. The bar then shows for
// it as for a web page on top.
bool ReadsWebFrame(double pageArea, double largestForeignFrameArea);

// Where the bar says the reader is: a web address's host (and port), otherwise the address.
std::u16string WhereTheReaderIs(std::u16string_view topUrl);

// Whether "Open in your browser" is offered for the address: http and https only, as for
// openbrowser://.
bool BrowserCanOpen(std::u16string_view url);

// Whether the window takes the icon its page names (<link rel="icon">): only while it shows the
// start page (`startUrl`, the address first asked for), whatever the fragment, so a web page
// shown in the window cannot dress up as the manual.
bool TakesPageIcon(std::u16string_view pageUrl, std::u16string_view startUrl);

// The history entry "Back to the documentation" goes to: the last one before `current` that
// is documentation (`documentation` holds one flag per entry), or -1 when there is none.
int DocumentationEntryBefore(const std::vector<bool>& documentation, int current);

}  // namespace dochost
