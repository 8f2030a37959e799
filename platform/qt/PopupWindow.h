#pragma once

#include <QPointer>
#include <QStringList>
#include <QUrl>
#include <QWidget>
#include <memory>

#include "app/Popups.h"

namespace dochost {

class PageBars;
class PageDialogs;
class WebBrowser;

// A pop-up of a documentation page: a window of its own with its own browser control, whose
// navigations go to the same handler as its opener's (so the same rules hold in it), placed as
// PlanPopup says. It closes when its page calls window.close(), and goes with the window that
// opened it.
class PopupWindow : public QWidget {
  Q_OBJECT
 public:
  // Lets the pages of `browser` open pop-ups: by window.open (the engine's new window, which
  // waits here until the handler has judged its opener) and by the links and noopener calls the
  // handler has already let open.
  static void Serve(WebBrowser& browser);
  ~PopupWindow() override;

  WebBrowser& browser() const { return *browser_; }
  // Its bars and linked files; null for a pop-up of a control without a form.
  PageBars* bars() const { return bars_; }

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  class ScriptWindows;

  PopupWindow(WebBrowser& opener, bool decided);
  // Judges the engine's new window once its opener is known and its first address has come
  // (or plainly has not).
  void decideWhenReady();
  void placeAndShow();
  // Loads the first page the documentation asked for.
  void open(const QString& url);
  // The pop-up shows a documentation page, or the empty page its opener wrote into it.
  bool showsDocumentation() const;

  WebBrowser& opener_;
  WebBrowser* browser_;
  PageDialogs* dialogs_ = nullptr;
  PageBars* bars_ = nullptr;
  bool decided_;
  bool openerGone_ = false;
  // False once the window is being destroyed, for the engine's late answers.
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
  // The opener page's count of its new windows waiting, while this one waits.
  QPointer<ScriptWindows> scriptWindows_;
  bool chainKnown_ = false;
  bool urlWaitOver_ = false;
  QStringList openerChain_;
  QString firstUrl_;
  TWindowFeatures asked_;
};

}  // namespace dochost
