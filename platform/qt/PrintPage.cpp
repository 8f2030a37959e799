/*
 * Answers the engine's navigation requests for a print-only page by describing each one to
 * PrintPageLoads: main-frame loads by order and address, subframe loads by whether they are
 * documentation.
 */
#include "platform/qt/PrintPage.h"

#include "platform/qt/DocumentationUrl.h"

#include <QWebEngineSettings>

#include "app/FramePrinting.h"

namespace dochost {

PrintPage::PrintPage(QWebEngineProfile* profile, QUrl document,
                     const TDocumentation* documentation, QObject* parent)
    : QWebEnginePage(profile, parent),
      document_(std::move(document)),
      documentation_(documentation) {
  settings()->setUnknownUrlSchemePolicy(QWebEngineSettings::DisallowUnknownUrlSchemes);
}

bool PrintPage::acceptNavigationRequest(const QUrl& url, NavigationType, bool isMainFrame) {
  TPrintPageLoad load;
  load.MainFrame = isMainFrame;
  if (isMainFrame) {
    // Read before started_ is set, so just the first main-frame request counts as first, even if
    // it is then refused.
    load.First = !started_;
    load.TheDocument = url == document_;
    started_ = true;
  } else {
    load.Documentation = IsDocumentation(documentation_, url);
  }
  return PrintPageLoads(load);
}

QWebEnginePage* PrintPage::createWindow(WebWindowType) {
  return nullptr;
}

}  // namespace dochost
