/*
 * Passes each intercepted request's address to the mayRead callback and blocks the request when
 * the answer is false.
 */
#include "platform/qt/FileReadGate.h"

namespace dochost {

FileReadGate::FileReadGate(std::function<bool(const QUrl& url, bool navigation)> mayRead,
                           QObject* parent)
    : QWebEngineUrlRequestInterceptor(parent), mayRead_(std::move(mayRead)) {}

void FileReadGate::interceptRequest(QWebEngineUrlRequestInfo& info) {
  const auto type = info.resourceType();
  // Frames inside a page count as navigation too; an image or script gives false.
  const bool navigation = type == QWebEngineUrlRequestInfo::ResourceTypeMainFrame ||
                          type == QWebEngineUrlRequestInfo::ResourceTypeSubFrame;
  if (!mayRead_(info.requestUrl(), navigation)) info.block(true);
}

}  // namespace dochost
