#pragma once

#include <QUrl>
#include <QWebEngineUrlRequestInterceptor>
#include <functional>

namespace dochost {

// Asks, for every request the engine makes for a page of the profile (a window's or frame's
// document, a picture, a style sheet, a script, a fetch, a worker), whether the host lets it read
// that address, and refuses the request when not.
class FileReadGate : public QWebEngineUrlRequestInterceptor {
 public:
  // `mayRead` decides; `navigation` tells a window's or frame's document from what a page loads.
  explicit FileReadGate(std::function<bool(const QUrl& url, bool navigation)> mayRead,
                        QObject* parent = nullptr);

  void interceptRequest(QWebEngineUrlRequestInfo& info) override;

 private:
  std::function<bool(const QUrl& url, bool navigation)> mayRead_;
};

}  // namespace dochost
