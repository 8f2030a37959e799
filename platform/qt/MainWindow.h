#pragma once

#include <QMargins>
#include <QRect>
#include <QWidget>
#include <memory>

#include "app/HostText.h"
#include "app/Main.h"
#include "app/Platform.h"
#include "app/WindowGeometry.h"
#include "platform/qt/WebBrowser.h"

class QTranslator;
class QWebEngineProfile;

namespace dochost {

class DownloadBar;
class PageDialogs;
class ReaderFeatures;
class WebBar;
class X11WindowHints;

// The host's single window: a 1022 x 625 client area with its frame's corner at (10, 10), filled
// by the browser control, no menu bar, and an empty title until a page sets one. The border
// cannot be dragged, but the window can be maximized and the browser then follows. On a screen
// too small for it, it is fitted into the screen's available area.
class MainWindow : public QWidget, public TFormWindow {
  Q_OBJECT
 public:
  MainWindow(TApplication& application, TSystem& system, const TLocaleServices& locale,
             QWebEngineProfile* profile);
  ~MainWindow() override;

  void SetCaption(const std::u16string& caption) override;

  TForm1& form() { return *form_; }
  WebBrowser& browser() { return *browser_; }
  ReaderFeatures& reader() { return *reader_; }
  // The bar over pages that are not documentation, and the one that tells of a download.
  WebBar& webBar() { return *webBar_; }
  DownloadBar& downloadBar() { return *downloadBar_; }
  PageDialogs& dialogs() { return *dialogs_; }
  // The language of the host's own words, the documentation's language for the reader.
  const THostLanguage& language() const { return language_; }

 protected:
  void showEvent(QShowEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void changeEvent(QEvent* event) override;
  void moveEvent(QMoveEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  // The top document shown, as the browser control knows it.
  std::u16string TopUrl() const;
  // Places the window by the design, fitted to its screen's available area.
  void fitToScreen();
  // Where the window system cannot forbid resizing by the border, the window's size is pinned
  // while it is neither maximized nor full screen.
  void constrainSize();
  // Fits the window again once the window system has framed it, or framed it anew.
  void refitIfFrameChanged();
  void setFixedBorder();
  void watchScreen();
  bool isNormal() const;
  QMargins frameMargins() const;

  const THostLanguage& language_;
  // The toolkit's own dialogs (printing) in that language.
  std::unique_ptr<QTranslator> qtTranslator_;
  WebBrowser* browser_;
  ReaderFeatures* reader_;
  WebBar* webBar_ = nullptr;
  DownloadBar* downloadBar_ = nullptr;
  PageDialogs* dialogs_;
  std::unique_ptr<TForm1> form_;
  std::unique_ptr<X11WindowHints> x11Hints_;
  bool shown_ = false;
  // The window system keeps the border from being dragged (X11 hints, the Windows style).
  bool borderFixedBySystem_ = false;
  // The client size the window has when it is neither maximized nor minimized.
  QSize clientSize_{kDesignedClientArea.Width, kDesignedClientArea.Height};
  // The frame the last fit was made for.
  QMargins fittedFrame_;
  bool fitting_ = false;
  bool watchingScreen_ = false;
  QMetaObject::Connection screenArea_;
};

}  // namespace dochost
