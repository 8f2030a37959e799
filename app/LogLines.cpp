/*
 * Builds log lines as strings and writes none itself. Navigation sources pass through LoggedUrl
 * before PageOrNone; origins and page names go in as given.
 */
#include "app/LogLines.h"

#include "base/AppLog.h"

namespace dochost {

namespace {

// A page in a line, or the words for none.
std::u16string PageOrNone(std::u16string_view page) {
  return page.empty() ? std::u16string(u"no page") : std::u16string(page);
}

}  // namespace

std::u16string NavigationsDroppedLine(std::u16string_view source) {
  // PageOrNone tests what LoggedUrl returns, not `source` itself.
  return u"Navigations dropped by the engine (over 200 in 10 seconds from one frame), commands "
         u"among them lost: " +
         PageOrNone(LoggedUrl(source));
}

std::u16string WindowNavigationRefusedLine(std::u16string_view source) {
  return u"Refused a navigation of the window from " + PageOrNone(LoggedUrl(source)) +
         u": not the reader's click";
}

std::u16string DialogsRefusedLine(std::u16string_view origin) {
  // An empty origin gives "Refused dialogs from no page: not a page of the documentation folder".
  return u"Refused dialogs from " + PageOrNone(origin) +
         u": not a page of the documentation folder";
}

std::u16string HostPageShownLine(std::u16string_view name) {
  // No fallback here: an empty name leaves nothing after the colon.
  return u"Showing the host's page: " + std::u16string(name);
}

}  // namespace dochost
