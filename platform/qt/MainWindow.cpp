#include "platform/qt/MainWindow.h"

#include "platform/qt/QtText.h"

#include <QCloseEvent>
#include <QMenuBar>
#include <QVBoxLayout>
#include <QWebEngineView>

#include "platform/qt/ReaderFeatures.h"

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

}  // namespace

MainWindow::MainWindow(TApplication& application, TSystem& system, const TLocaleServices& locale,
                       QWebEngineProfile* profile)
    : browser_(new WebBrowser(profile, this)) {
  setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                 Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint |
                 Qt::MSWindowsFixedSizeDialogHint);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  layout->addWidget(browser_->view());
  reader_ = new ReaderFeatures(this, browser_->view());

  form_ = std::make_unique<TForm1>(application, *this, *browser_, system, locale);
  form_->FormCreate();
  if (const TMainMenu* menu = form_->MainMenu()) {
    auto* bar = new QMenuBar(this);
    for (const auto& item : menu->Items)
      AddMenuItems(bar->addMenu(FromU16(item->Text)), item->Items);
    layout->setMenuBar(bar);
  }

  setWindowTitle(QString());
  move(10, 10);
  fixSize();
}

MainWindow::~MainWindow() = default;

void MainWindow::SetCaption(const std::u16string& caption) {
  setWindowTitle(FromU16(caption));
}

void MainWindow::fixSize() {
  setFixedSize(kClientWidth, kClientHeight);
}

void MainWindow::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  // The start page is requested once, when the window first appears; later show events
  // (restoring from the taskbar) keep the page the reader is on.
  if (!shown_) {
    shown_ = true;
    form_->FormShow();
  }
}

void MainWindow::closeEvent(QCloseEvent* event) {
  form_->FormClose();
  event->accept();
}

void MainWindow::changeEvent(QEvent* event) {
  QWidget::changeEvent(event);
  if (event->type() != QEvent::WindowStateChange) return;
  // The border cannot be dragged, but the window may still be maximized, and the browser
  // then follows the client area.
  if (windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen)) {
    setMinimumSize(0, 0);
    setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
  } else if (!(windowState() & Qt::WindowMinimized)) {
    fixSize();
  }
}

}  // namespace dochost
