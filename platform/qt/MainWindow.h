#pragma once

#include <QWidget>
#include <memory>

#include "app/HostText.h"
#include "app/Main.h"
#include "app/Platform.h"
#include "platform/qt/PageBars.h"
#include "platform/qt/WebBrowser.h"

class QTranslator;
class QWebEngineProfile;

namespace dochost {

class FileReadGate;
class DownloadBar;
class PageDialogs;
class ReaderFeatures;
class WebBar;
class WindowPlacement;

// The host's single window: it holds the browser control and the host's bars and wires them to
// the form, which decides what they do. No menu bar, and an empty title until a page sets one;
// the window's place and size are kept by its WindowPlacement.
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
  WebBar& webBar() { return bars_->webBar(); }
  DownloadBar& downloadBar() { return bars_->downloadBar(); }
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
  const THostLanguage& language_;
  // The toolkit's own dialogs (printing) in that language.
  std::unique_ptr<QTranslator> qtTranslator_;
  WebBrowser* browser_;
  ReaderFeatures* reader_;
  PageBars* bars_ = nullptr;
  PageDialogs* dialogs_;
  std::unique_ptr<TForm1> form_;
  std::unique_ptr<FileReadGate> readGate_;
  std::unique_ptr<WindowPlacement> placement_;
  bool shown_ = false;
};

}  // namespace dochost
