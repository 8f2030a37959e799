#pragma once

#include <QObject>
#include <functional>
#include <string>

#include "app/HostText.h"

class QVBoxLayout;

namespace dochost {

class DownloadBar;
class LinkedFileHandler;
class TForm1;
class WebBar;
class WebBrowser;

// What a window (the main one or a pop-up) has above its page and for the files its pages
// link, each asking the window's form: the bar over a page that is not documentation, the bar
// for a download not made here, and the handler that sends a linked file where it belongs.
class PageBars : public QObject {
  Q_OBJECT
 public:
  // Puts the bars at the top of `layout`, above `browser`'s view. `noDocumentation` runs when
  // "Back to the documentation" finds no documentation page in the window's history.
  PageBars(WebBrowser& browser, QVBoxLayout& layout, const THostLanguage& language, TForm1& form,
           std::function<void()> noDocumentation, QWidget* window);

  WebBar& webBar() const { return *webBar_; }
  DownloadBar& downloadBar() const { return *downloadBar_; }
  LinkedFileHandler& linkedFiles() const { return *linkedFiles_; }

 private:
  WebBar* webBar_;
  DownloadBar* downloadBar_;
  LinkedFileHandler* linkedFiles_;
};

}  // namespace dochost
