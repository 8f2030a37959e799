#include "app/PageDialogs.h"

#include "app/NavigationPolicy.h"

namespace dochost {

bool ShowsPageDialog(std::u16string_view origin, bool windowShowsDocumentation) {
  return windowShowsDocumentation && SchemeOf(origin) == u"file";
}

}  // namespace dochost
