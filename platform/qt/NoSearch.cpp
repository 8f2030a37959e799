// The window without search, for builds without the search module.
#include "platform/qt/Search.h"

namespace dochost {

bool SearchAvailable() {
  return false;
}

SearchPanel* MakeSearchPanel(QWebEngineView*, QWidget*, FindBar&, const std::u16string&,
                             std::function<QUrl()>, const THostLanguage&) {
  return nullptr;
}

void OpenSearchPanel(SearchPanel&) {}

}  // namespace dochost
