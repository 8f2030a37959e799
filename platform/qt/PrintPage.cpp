#include "platform/qt/PrintPage.h"

#include <QWebEngineSettings>

#include "app/FramePrinting.h"

namespace dochost {

PrintPage::PrintPage(QWebEngineProfile* profile, QUrl document,
                     std::function<bool(const QUrl&)> isDocumentation, QObject* parent)
    : QWebEnginePage(profile, parent),
      document_(std::move(document)),
      isDocumentation_(std::move(isDocumentation)) {
  settings()->setUnknownUrlSchemePolicy(QWebEngineSettings::DisallowUnknownUrlSchemes);
}

bool PrintPage::acceptNavigationRequest(const QUrl& url, NavigationType, bool isMainFrame) {
  TPrintPageLoad load;
  load.MainFrame = isMainFrame;
  if (isMainFrame) {
    load.First = !started_;
    load.TheDocument = url == document_;
    started_ = true;
  } else {
    load.Documentation = isDocumentation_ && isDocumentation_(url);
  }
  return PrintPageLoads(load);
}

QWebEnginePage* PrintPage::createWindow(WebWindowType) {
  return nullptr;
}

}  // namespace dochost
