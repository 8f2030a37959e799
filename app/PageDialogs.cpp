/*
 * Decides on page dialogs and pop-ups purely from the caller's arguments, with no stored state.
 */
#include "app/PageDialogs.h"

#include "app/NavigationPolicy.h"

namespace dochost {

bool ShowsPageDialog(std::u16string_view origin, bool windowShowsDocumentation) {
  return windowShowsDocumentation && SchemeOf(origin) == u"file";
}

bool RefusedQuestionAnswer(TPageQuestion question) {
  return question == TPageQuestion::Leave;
}

// An empty address counts like about:blank, which must match exactly.
bool PopupShowsDocumentation(std::u16string_view url, bool urlIsDocumentation) {
  return urlIsDocumentation || url.empty() || url == u"about:blank";
}

}  // namespace dochost
