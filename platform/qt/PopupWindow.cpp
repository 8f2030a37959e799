#include "platform/qt/PopupWindow.h"

#include <QScreen>
#include <QTimer>
#include <QVBoxLayout>
#include <QWebEngineProfile>
#include <QWebEngineScript>
#include <QWebEngineSettings>
#include <QWebEngineView>

#include "app/PageDialogs.h"
#include "app/Main.h"
#include "platform/qt/LinkedFileHandler.h"
#include "platform/qt/NavigationHook.h"
#include "platform/qt/PageBars.h"
#include "platform/qt/PageDialogs.h"
#include "platform/qt/QtText.h"
#include "platform/qt/WebBrowser.h"
#include "platform/qt/WebPage.h"

namespace dochost {

namespace {

TRect ToRect(const QRect& rect) {
  return {rect.x(), rect.y(), rect.width(), rect.height()};
}

}  // namespace

// Keeps the engine's leave to make the new windows a page's script asks for as app/ says
// (ScriptMayOpenWindows): counts the page's new windows that wait for the host's decision, and
// remembers one that did not open until the page loads a top document again.
class PopupWindow::ScriptWindows : public QObject {
 public:
  explicit ScriptWindows(WebPage* page) : QObject(page), page_(page) {
    connect(page, &QWebEnginePage::loadStarted, this, [this] {
      oneDidNotOpen_ = false;
      apply();
    });
  }
  void waiting() {
    ++waiting_;
    apply();
  }
  void decided(bool opened) {
    --waiting_;
    if (!opened) oneDidNotOpen_ = true;
    apply();
  }
  void gone() {
    --waiting_;
    apply();
  }

 private:
  void apply() {
    page_->settings()->setAttribute(QWebEngineSettings::JavascriptCanOpenWindows,
                                    ScriptMayOpenWindows(waiting_, oneDidNotOpen_));
  }

  WebPage* page_;
  int waiting_ = 0;
  bool oneDidNotOpen_ = false;
};

void PopupWindow::Serve(WebBrowser& browser) {
  auto* scriptWindows = new ScriptWindows(browser.page());
  connect(browser.page(), &WebPage::newWindowRequested, &browser,
          [&browser, scriptWindows](QWebEnginePage** page) {
            auto* popup = new PopupWindow(browser, false);
            popup->scriptWindows_ = scriptWindows;
            scriptWindows->waiting();
            *page = popup->browser_->page();
          });
  connect(&browser, &WebBrowser::popupRequested, &browser,
          [&browser](const QString& url, const QString& features) {
            auto* popup = new PopupWindow(browser, true);
            popup->asked_ = ParseWindowFeatures(ToU16(features));
            popup->placeAndShow();
            popup->open(url);
          });
}

PopupWindow::PopupWindow(WebBrowser& opener, bool decided)
    : QWidget(opener.view()->window(), Qt::Window),
      opener_(opener),
      browser_(new WebBrowser(opener.page()->profile(), this)),
      decided_(decided) {
  setAttribute(Qt::WA_DeleteOnClose);
  // The opener goes first when the window that holds both closes: nothing here asks it then.
  connect(&opener, &QObject::destroyed, this, [this] { openerGone_ = true; });
  // Closing the main window ends the host, whatever pop-ups are open.
  setAttribute(Qt::WA_QuitOnClose, false);
  setWindowIcon(opener.view()->window()->windowIcon());
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  layout->addWidget(browser_->view());
  browser_->setLanguage(opener.language());
  if (TForm1* form = opener.form()) {
    // The pop-up's bars and linked files, as the main window's, judged by the same form.
    browser_->setForm(form);
    bars_ = new PageBars(*browser_, *layout, opener.language(), *form, [this] { close(); }, this);
    bars_->linkedFiles().handled = [this](TLinkedFileDestination destination) {
      // Nothing will ever load in a window whose only page became a file elsewhere.
      if (PopupClosesAfterLinkedFile(
              AddressOf(browser_->page()->url()), destination))
        close();
    };
  }

  browser_->OnDiagnostic = opener.OnDiagnostic;
  // The documentation's pop-up speaks through the host's dialogs as its opener does; a page
  // written into it by script is its opener's.
  if (const PageDialogs* openerDialogs = opener.page()->dialogs()) {
    dialogs_ = openerDialogs->forWindow(this, browser_->view(), [this] { return showsDocumentation(); });
    browser_->page()->setDialogs(dialogs_);
  }
  browser_->OnPageRequest = [this](const TPageRequest& request) -> TPageDecision {
    if (!decided_) {
      // Nothing loads before the opener is judged; the first address is kept for then.
      if (!request.Report && request.MainFrame && firstUrl_.isEmpty())
        firstUrl_ = FromU16(request.URL);
      decideWhenReady();
      return {};
    }
    if (openerGone_ || !opener_.OnPageRequest) return {};
    return opener_.OnPageRequest(request);
  };
  connect(browser_->page(), &QWebEnginePage::windowCloseRequested, this, &QWidget::close);
  connect(browser_->page(), &QWebEnginePage::titleChanged, this,
          [this](const QString& title) { setWindowTitle(LiteralWindowTitle(ToU16(title))); });
  connect(browser_->page(), &QWebEnginePage::geometryChangeRequested, this,
          [this](const QRect& asked) {
            asked_ = AskedAfterRequest(asked_, ToRect(asked), showsDocumentation());
            if (isVisible()) placeAndShow();
          });
  // Web links go where the opener's go, handed to the window through the opener.
  browser_->setWebLinksToBrowser(opener.webLinksToBrowser());
  Serve(*browser_);
  if (decided_) return;

  QTimer::singleShot(0, this, [this] {
    // The engine may answer while the page is being torn down, this window with it.
    browser_->page()->runJavaScript(OpenerChainScript(), QWebEngineScript::ApplicationWorld,
                                    [this, alive = alive_](const QVariant& result) {
                                      if (!*alive) return;
                                      for (const QVariant& v : result.toList())
                                        openerChain_.append(v.toString());
                                      chainKnown_ = true;
                                      decideWhenReady();
                                    });
  });
  QTimer::singleShot(kFirstUrlWaitMs, this, [this] {
    urlWaitOver_ = true;
    decideWhenReady();
  });
}

PopupWindow::~PopupWindow() {
  *alive_ = false;
  if (!decided_ && scriptWindows_) scriptWindows_->gone();
}

void PopupWindow::closeEvent(QCloseEvent* event) {
  // A page waiting for its dialog's answer never holds the pop-up open.
  if (dialogs_) dialogs_->closeAll();
  QWidget::closeEvent(event);
}

void PopupWindow::decideWhenReady() {
  if (decided_ || openerGone_ ||
      !NewWindowReadyToJudge(chainKnown_, !firstUrl_.isEmpty(), urlWaitOver_))
    return;
  decided_ = true;
  const bool opens =
      opener_.OnPageRequest &&
      opener_.OnPageRequest(NewWindowNavigation(ToU16(firstUrl_), ToU16List(openerChain_))).Popup;
  if (scriptWindows_) scriptWindows_->decided(opens);
  if (!opens) {
    // Refused, or a command carried out: the window never shows, and its page goes with it.
    hide();
    deleteLater();
    return;
  }
  placeAndShow();
  if (NewWindowLoadsFirstUrl(ToU16(firstUrl_))) open(firstUrl_);
}

void PopupWindow::open(const QString& url) {
  // The window's handler let the documentation open it there: a file it turns out to be was
  // linked by the documentation.
  if (TForm1* form = browser_->form()) form->FollowedByDocumentation(AddressOf(QUrl(url)));
  browser_->Navigate(ToU16(url));
}

bool PopupWindow::showsDocumentation() const {
  const QUrl url = browser_->page()->url();
  const std::u16string address = AddressOf(url);
  TForm1* form = browser_->form();
  return PopupShowsDocumentation(address, form && form->IsDocumentationPage(address));
}

void PopupWindow::placeAndShow() {
  QWidget* openerWindow = opener_.view()->window();
  const QScreen* screen = openerWindow->screen();
  const TRect available = screen ? ToRect(screen->availableGeometry()) : TRect{};
  const TRect client = PlanPopup(asked_, ToRect(openerWindow->geometry()), available);
  setGeometry(client.Left, client.Top, client.Width, client.Height);
  show();
}

}  // namespace dochost
