#include "platform/qt/WebBrowser.h"

#include "platform/qt/QtText.h"

#include <QChildEvent>
#include <QTimer>
#include <QWebChannel>
#include <QWebEngineProfile>
#include <QWebEngineHistory>
#include <QWebEngineScript>
#include <QWebEngineSettings>
#include <QWebEngineView>
#include <algorithm>
#include <memory>

#include "app/LogLines.h"
#include "app/NavigationPolicy.h"
#include "app/WebPages.h"
#include "base/Text.h"
#include "platform/qt/CrashRecovery.h"
#include "platform/qt/HostPages.h"
#include "platform/qt/NavigationEndpoint.h"
#include "platform/qt/NavigationHook.h"
#include "platform/qt/PageScripts.h"

namespace dochost {

namespace {

const QString kEndpointName = QStringLiteral("dochost");
const QString kEndpointMethod = QStringLiteral("navigate");

bool EngineLoads(const QUrl& url) {
  return EngineLoadsScheme(AsciiLower(ToU16(url.scheme())));
}

}  // namespace

WebBrowser::WebBrowser(QWebEngineProfile* profile, QWidget* parent)
    : QObject(parent),
      view_(new QWebEngineView(parent)),
      page_(new WebPage(profile, view_)),
      channel_(new QWebChannel(this)),
      hostPages_(new HostPages(
          page_, [this](const QString& line) { diagnostic(line); }, this)) {
  view_->setPage(page_);
  // The host decides about every scheme itself (see EngineLoads); the engine asks it even
  // for the ones it does not know.
  page_->settings()->setUnknownUrlSchemePolicy(QWebEngineSettings::AllowAllUnknownUrlSchemes);
  // A PDF shows in place, in the engine's own viewer, rather than becoming a download.
  page_->settings()->setAttribute(QWebEngineSettings::PluginsEnabled, true);
  page_->settings()->setAttribute(QWebEngineSettings::PdfViewerEnabled, true);
  // Without this the engine refuses every link from a documentation page to a web address.
  page_->settings()->setAttribute(QWebEngineSettings::LocalContentCanAccessRemoteUrls, true);

  auto* endpoint = new NavigationEndpoint(this);
  channel_->registerObject(kEndpointName, endpoint);
  page_->setWebChannel(channel_, QWebEngineScript::ApplicationWorld);

  RunInEveryDocument(*page_, QStringLiteral("dochost-navigation-hook"),
                     QWebEngineScript::ApplicationWorld, true,
                     NavigationHookScript(kEndpointName, kEndpointMethod));
  RunInEveryDocument(*page_, QStringLiteral("dochost-page-world"), QWebEngineScript::MainWorld,
                     true, PageWorldScript());

  connect(endpoint, &NavigationEndpoint::reported, this, &WebBrowser::reported);
  page_->decide = [this](const QUrl& url, bool isMainFrame) {
    return navigationRequested(url, isMainFrame);
  };
  connect(page_, &WebPage::navigationsThrottled, this, [this](const QString& source) {
    diagnostic(FromU16(NavigationsDroppedLine(ToU16(source))));
  });
  connect(page_, &QWebEnginePage::iconChanged, this, [this](const QIcon& icon) {
    if (!icon.isNull() && TakesPageIcon(AddressOf(page_->url()),
                                        AddressOf(startUrl_)))
      emit startPageIconChanged(icon);
  });
  connect(page_, &WebPage::windowNavigationBlocked, this, [this](const QString& source) {
    diagnostic(FromU16(WindowNavigationRefusedLine(ToU16(source))));
  });
  // The reader's input reaches the widget the view draws the page in, which the view makes
  // again after the page's renderer stopped.
  view_->installEventFilter(this);
  for (QObject* child : view_->children())
    if (child->isWidgetType()) child->installEventFilter(this);
  new CrashRecovery(
      page_, *hostPages_, [this] { return startUrl_; },
      [this](const QString& line) { diagnostic(line); }, this);
}

void WebBrowser::Navigate(const std::u16string& url) {
  const QUrl target(FromU16(url));
  // The first page asked for is where a crashed page without an address of its own goes.
  if (startUrl_.isEmpty()) startUrl_ = target;
  page_->load(target);
}

void WebBrowser::ExecuteJavascript(const std::u16string& script) {
  page_->runJavaScript(FromU16(script));
}

void WebBrowser::RunLater(int milliseconds, std::function<void()> action) {
  QTimer::singleShot(milliseconds, this, std::move(action));
}

void WebBrowser::setLanguage(const THostLanguage& language) {
  language_ = &language;
  hostPages_->setLanguage(language);
}

void WebBrowser::reload() {
  if (!hostPages_->retry()) page_->triggerAction(QWebEnginePage::Reload);
}

void WebBrowser::stepHistory(int step) {
  if (!hostPages_->isShown()) {
    page_->triggerAction(step < 0 ? QWebEnginePage::Back : QWebEnginePage::Forward);
    return;
  }
  QWebEngineHistory* history = page_->history();
  const QList<QWebEngineHistoryItem> items = history->items();
  std::vector<THistoryEntry> entries;
  for (const QWebEngineHistoryItem& item : items) entries.push_back(hostPages_->entryKind(item.url()));
  const int target = HistoryStep(entries, history->currentItemIndex(), step);
  if (target >= 0) history->goToItem(items.at(target));
}

QString WebBrowser::hostPageShown() const {
  return hostPages_->shown();
}

void WebBrowser::setWebLinksToBrowser(const QString& folderUrl) {
  webLinksFolder_ = folderUrl;
  const QString name = QStringLiteral("dochost-web-links");
  for (const QWebEngineScript& script : page_->scripts().find(name)) page_->scripts().remove(script);
  if (folderUrl.isEmpty()) {
    page_->runJavaScript(WebLinksUnmarkScript(), QWebEngineScript::ApplicationWorld);
    return;
  }
  const QString mark = WebLinksMarkScript(folderUrl);
  RunInEveryDocument(*page_, name, QWebEngineScript::ApplicationWorld, false, mark);
  page_->runJavaScript(mark, QWebEngineScript::ApplicationWorld);
}

bool WebBrowser::eventFilter(QObject* watched, QEvent* event) {
  switch (event->type()) {
    case QEvent::ChildAdded:
      if (watched == view_) {
        QObject* child = static_cast<QChildEvent*>(event)->child();
        if (child->isWidgetType()) child->installEventFilter(this);
      }
      break;
    case QEvent::MouseButtonPress:
    case QEvent::KeyPress:
      // Spontaneous: the window system's, never one a page or the host made up.
      if (event->spontaneous()) readerInput_.start();
      break;
    default:
      break;
  }
  return QObject::eventFilter(watched, event);
}

bool WebBrowser::navigationRequested(const QUrl& url, bool isMainFrame) {
  if (isMainFrame && hostPages_->navigating(url)) return true;
  // Commands and desktop links from pages the hook could vouch for are stopped in the page
  // and never get here; whatever does comes with no sender the host can trust.
  TPageRequest request;
  request.URL = AddressOf(url);
  request.TopURL = AddressOf(page_->url());
  request.MainFrame = isMainFrame;
  request.ReaderInputAgeMs = readerInput_.isValid() ? static_cast<int>(std::min<qint64>(
                                                          readerInput_.elapsed(), 1 << 30))
                                                    : -1;
  const bool accepted = OnPageRequest && OnPageRequest(request).Load && EngineLoads(url);
  if (accepted && isMainFrame) hostPages_->left();
  return accepted;
}

void WebBrowser::reported(TPageReport kind, const QString& url, const QStringList& sources,
                          const QString& features) {
  // A navigation the hook reports has been stopped in the page already (a written frame's goes
  // on, to be refused by the engine's handler; a file link's goes on, and is judged there too).
  TPageRequest request;
  request.Report = kind;
  request.URL = ToU16(url);
  request.SourceChain = ToU16List(sources);
  request.TopURL = AddressOf(page_->url());
  request.WindowFeatures = ToU16(features);
  request.Sender = this;
  if (!OnPageRequest) return;
  const TPageDecision decision = OnPageRequest(request);
  if (decision.Popup) emit popupRequested(url, features);
  if (decision.Print) emit printDecided(QUrl(FromU16(decision.PrintFrame)));
}

void WebBrowser::diagnostic(const QString& line) {
  if (OnDiagnostic) OnDiagnostic(ToU16(line));
}

}  // namespace dochost
