/*
 * Builds the two bars and the linked-file handler for one window, then wires them to the form and
 * to each other. Links from both bars go to the form's browser opener, and the handler reports
 * through the download bar, which hides once the page's address changes.
 */
#include "platform/qt/PageBars.h"

#include <QVBoxLayout>
#include <QWebEnginePage>
#include <QWebEngineView>

#include "app/Main.h"
#include "platform/qt/DownloadBar.h"
#include "platform/qt/LinkedFileHandler.h"
#include "platform/qt/QtText.h"
#include "platform/qt/WebBar.h"
#include "platform/qt/WebBrowser.h"

namespace dochost {

PageBars::PageBars(WebBrowser& browser, QVBoxLayout& layout, const THostLanguage& language,
                   TForm1& form, std::function<void()> noDocumentation, QWidget* window)
    : QObject(window),
      webBar_(new WebBar(browser.view(), window, language)),
      downloadBar_(new DownloadBar(window, language)),
      linkedFiles_(new LinkedFileHandler(browser, form, this)) {
  // Shown only while they have something to say.
  const int view = layout.indexOf(browser.view());
  // Inserting at the view's index pushes the view down; a view that is not in the layout gives -1,
  // so the bar goes to the top.
  layout.insertWidget(view < 0 ? 0 : view, downloadBar_);
  // With the view first at 0, the order ends as web bar 0, download bar 1, view 2.
  layout.insertWidget(layout.indexOf(downloadBar_), webBar_);
  // Holds the form by reference, so the form must outlive both bars.
  const auto openInBrowser = [&form](const QUrl& url) {
    form.OpenInBrowser(AddressOf(url));
  };
  webBar_->documentation = &form.Documentation();
  webBar_->openInBrowser = openInBrowser;
  webBar_->showStartPage = std::move(noDocumentation);
  downloadBar_->openInBrowser = openInBrowser;
  // What it tells belongs to the page the reader was on.
  connect(browser.page(), &QWebEnginePage::urlChanged, downloadBar_, &QWidget::hide);
  linkedFiles_->tell = [this](const QString& name, const QUrl& url, bool offerBrowser) {
    downloadBar_->tell(name, url, offerBrowser);
  };
}

}  // namespace dochost
