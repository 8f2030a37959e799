#pragma once

#include <QWidget>
#include <memory>

#include "app/Main.h"
#include "app/Platform.h"
#include "platform/qt/WebBrowser.h"

class QWebEngineProfile;

namespace dochost {

class ReaderFeatures;

// The host's single window: a fixed 1022 x 625 client area at (10, 10) that the browser
// control fills, no menu bar, and an empty title until a page sets one.
class MainWindow : public QWidget, public TFormWindow {
  Q_OBJECT
 public:
  static constexpr int kClientWidth = 1022;
  static constexpr int kClientHeight = 625;

  MainWindow(TApplication& application, TSystem& system, const TLocaleServices& locale,
             QWebEngineProfile* profile);
  ~MainWindow() override;

  void SetCaption(const std::u16string& caption) override;

  TForm1& form() { return *form_; }
  WebBrowser& browser() { return *browser_; }
  ReaderFeatures& reader() { return *reader_; }

 protected:
  void showEvent(QShowEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void changeEvent(QEvent* event) override;

 private:
  void fixSize();

  WebBrowser* browser_;
  ReaderFeatures* reader_;
  std::unique_ptr<TForm1> form_;
  bool shown_ = false;
};

}  // namespace dochost
