#include "platform/qt/MainWindow.h"

#include "platform/qt/QtText.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QIcon>
#include <QLibraryInfo>
#include <QMenuBar>
#include <QTranslator>
#include <QVBoxLayout>
#include <QWebEngineProfile>
#include <QWebEngineSettings>
#include <QWebEngineView>
#include <utility>

#include "app/FramePrinting.h"
#include "app/PageFonts.h"
#include "app/Paths.h"
#include "platform/qt/DownloadBar.h"
#include "platform/qt/FileReadGate.h"
#include "platform/qt/LinkedFileHandler.h"
#include "platform/qt/PageDialogs.h"
#include "platform/qt/PopupWindow.h"
#include "platform/qt/ReaderFeatures.h"
#include "platform/qt/WebBar.h"
#include "platform/qt/WebLinkHandOff.h"
#include "platform/qt/WindowPlacement.h"

namespace dochost {

namespace {

void AddMenuItems(QMenu* menu, const std::vector<std::unique_ptr<TMenuItem>>& items) {
  for (const auto& item : items) {
    if (item->Items.empty()) {
      QAction* action = menu->addAction(FromU16(item->Text));
      if (item->OnClick) QObject::connect(action, &QAction::triggered, item->OnClick);
    } else {
      AddMenuItems(menu->addMenu(FromU16(item->Text)), item->Items);
    }
  }
}

// Shown until the start page names an icon of its own.
QIcon DefaultIcon() {
  QIcon icon;
  for (const char* size : {"16", "32", "64"})
    icon.addFile(QStringLiteral(":/dochost/dochost-%1.png").arg(QLatin1String(size)));
  return icon;
}

}  // namespace

MainWindow::MainWindow(TApplication& application, TSystem& system, const TLocaleServices& locale,
                       QWebEngineProfile* profile)
    : language_(HostLanguage(locale)),
      qtTranslator_(std::make_unique<QTranslator>()),
      browser_(new WebBrowser(profile, this)) {
  if (qtTranslator_->load(QStringLiteral("qtbase_") + FromU16(language_.qtLocale),
                          QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
    QCoreApplication::installTranslator(qtTranslator_.get());
  browser_->setLanguage(language_);
  // No fixed-size hint: on Windows it would take the maximize box away.
  setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                 Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  layout->addWidget(browser_->view());
  form_ = std::make_unique<TForm1>(application, *this, *browser_, system, locale);
  browser_->setForm(form_.get());
  // Before the reader's features: a linked folder is taken from the engine before the page the
  // reader is on is told of the navigation.
  bars_ = new PageBars(
      *browser_, *layout, language_, *form_, [this] { form_->FormShow(); }, this);
  reader_ = new ReaderFeatures(this, browser_->view(), language_);
  reader_->reloadPage = [this] { browser_->reload(); };
  reader_->stepHistory = [this](int step) { browser_->stepHistory(step); };
  reader_->setDocumentation(form_->Documentation());

  dialogs_ = new PageDialogs(this, browser_->view(), language_);
  browser_->page()->setDialogs(dialogs_);
  dialogs_->windowShowsDocumentation = [this] { return form_->IsDocumentationPage(TopUrl()); };
  dialogs_->documentation = &form_->Documentation();

  // For every page of the profile (pop-ups and print pages too), before anything is read.
  readGate_ = std::make_unique<FileReadGate>([this](const QUrl& url, bool navigation) {
    return form_->EngineMayRead(AddressOf(url), navigation);
  });
  profile->setUrlRequestInterceptor(readGate_.get());
  // Every page of the profile (pop-ups and print pages too) sets in the fonts a browser picks.
  QWebEngineSettings* settings = profile->settings();
  for (const auto& [font, family] :
       {std::pair{QWebEngineSettings::StandardFont, kPageFonts.Standard},
        std::pair{QWebEngineSettings::SerifFont, kPageFonts.Serif},
        std::pair{QWebEngineSettings::SansSerifFont, kPageFonts.SansSerif},
        std::pair{QWebEngineSettings::FixedFont, kPageFonts.Fixed},
        std::pair{QWebEngineSettings::CursiveFont, kPageFonts.Cursive},
        std::pair{QWebEngineSettings::FantasyFont, kPageFonts.Fantasy}})
    settings->setFontFamily(font, FromU16(family));
  dialogs_->diagnostic = [this](const QString& line) {
    if (browser_->OnDiagnostic) browser_->OnDiagnostic(ToU16(line));
  };
  form_->FormCreate();
  PopupWindow::Serve(*browser_);
  const QUrl startPage(FromU16(form_->StartPageUrl()));
  const QString startAddress = startPage.toString(QUrl::FullyEncoded);
  form_->SetWebLinks(kPlatformWebLinks);
  auto* webLinks =
      new WebLinkHandOff(*browser_, startPage, FromU16(FolderUrl(ToU16(startAddress))),
                         kPlatformWebLinks, this);
  connect(webLinks, &WebLinkHandOff::choiceRead, this,
          [this](TWebLinks choice) { form_->SetWebLinks(choice); });
  // The top document prints as Ctrl+P does; a frame prints its own document.
  connect(browser_, &WebBrowser::printDecided, reader_, &ReaderFeatures::printFrame);
  // The engine's own print request comes from a document the hook could not vouch for: it is
  // judged as a print nobody vouches for.
  connect(browser_->page(), &QWebEnginePage::printRequested, this, [this] {
    TPageRequest request;
    request.Report = TPageReport::Print;
    request.TopURL = TopUrl();
    form_->PageRequest(request);
  });
  if (const TMainMenu* menu = form_->MainMenu()) {
    auto* bar = new QMenuBar(this);
    for (const auto& item : menu->Items)
      AddMenuItems(bar->addMenu(FromU16(item->Text)), item->Items);
    layout->setMenuBar(bar);
  }

  setWindowTitle(QString());
  setWindowIcon(DefaultIcon());
  connect(browser_, &WebBrowser::startPageIconChanged, this, &QWidget::setWindowIcon);
  placement_ = std::make_unique<WindowPlacement>(*this);
  placement_->fitToScreen();
}

MainWindow::~MainWindow() {
  // The profile outlives the window; its pages may still ask while they go.
  browser_->page()->profile()->setUrlRequestInterceptor(nullptr);
}

std::u16string MainWindow::TopUrl() const {
  return AddressOf(browser_->page()->url());
}

void MainWindow::SetCaption(const std::u16string& caption) {
  setWindowTitle(LiteralWindowTitle(caption));
}

void MainWindow::moveEvent(QMoveEvent* event) {
  QWidget::moveEvent(event);
  placement_->moved();
}

void MainWindow::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  placement_->resized();
}

void MainWindow::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  // The native window exists now and is not mapped yet: what the window system reads when it
  // maps it is set here.
  placement_->shown();
  // The start page is requested once, when the window first appears; later show events
  // (restoring from the taskbar) keep the page the reader is on.
  if (!shown_) {
    shown_ = true;
    form_->FormShow();
  }
}

void MainWindow::closeEvent(QCloseEvent* event) {
  // A page waiting for its dialog's answer never holds the window open.
  dialogs_->closeAll();
  form_->FormClose();
  event->accept();
}

void MainWindow::changeEvent(QEvent* event) {
  QWidget::changeEvent(event);
  if (event->type() == QEvent::WindowStateChange) placement_->stateChanged();
}

}  // namespace dochost
