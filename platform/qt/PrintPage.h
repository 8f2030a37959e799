#pragma once

#include <QUrl>
#include <QWebEnginePage>
#include <functional>

namespace dochost {

class TDocumentation;

// Loads a frame's document for printing, never shown, with only the documentation files it
// frames, as app/FramePrinting allows, and carries out nothing for it (no channel to the host,
// no new windows, no other programs).
class PrintPage : public QWebEnginePage {
  Q_OBJECT
 public:
  // `documentation` tells a documentation file from anything else.
  PrintPage(QWebEngineProfile* profile, QUrl document,
            const TDocumentation* documentation, QObject* parent);

 protected:
  bool acceptNavigationRequest(const QUrl& url, NavigationType type, bool isMainFrame) override;
  QWebEnginePage* createWindow(WebWindowType type) override;

 private:
  QUrl document_;
  const TDocumentation* documentation_;
  bool started_ = false;
};

}  // namespace dochost
