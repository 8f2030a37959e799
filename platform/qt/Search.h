#pragma once

#include <QUrl>
#include <functional>
#include <string>

class QWebEngineView;
class QWidget;

namespace dochost {

class FindBar;
class SearchPanel;
struct THostLanguage;

// Search across the documentation, where the build has it (see DOCHOST_SEARCH): the Windows
// builds have none, and these tell the window so.
bool SearchAvailable();
// The panel for `view` inside `window`, or null without search. `folder` is the documentation
// folder; `readingUrl` says which page the reader is on, for the language to prefer. The
// panel speaks `language`.
SearchPanel* MakeSearchPanel(QWebEngineView* view, QWidget* window, FindBar& findBar,
                             const std::u16string& folder, std::function<QUrl()> readingUrl,
                             const THostLanguage& language);
void OpenSearchPanel(SearchPanel& panel);

}  // namespace dochost
