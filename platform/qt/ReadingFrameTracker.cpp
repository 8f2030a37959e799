#include "platform/qt/ReadingFrameTracker.h"

#include <QVariant>
#include <QWebEnginePage>
#include <QWebEngineScript>
#include <QWebEngineView>
#include <vector>

#include "app/FramePrinting.h"
#include "platform/qt/DocumentationUrl.h"
#include "platform/qt/PageScripts.h"
#include "platform/qt/QtText.h"
#include "platform/qt/WebPage.h"

namespace dochost {

namespace {

// When the reader last clicked or scrolled in a document (scripts/reader-use.js).
const QString& UseScript() {
  static const QString script = ScriptFile(u"reader-use.js");
  return script;
}

// The frames below the top document, each with its area and last use
// (scripts/reading-frames.js).
const QString& FramesScript() {
  static const QString script = ScriptFile(u"reading-frames.js");
  return script;
}

// The frame app/FramePrinting picks from what FramesScript() found, or an empty URL.
QUrl ReadingFrame(const QVariant& frames, const TDocumentation* documentation) {
  if (!documentation) return {};
  const QVariantList result = frames.toList();
  std::vector<TFrameOnScreen> onScreen;
  for (const QVariant& entry : result.value(1).toList()) {
    const QVariantList frame = entry.toList();
    const QUrl url(frame.value(0).toString());
    onScreen.push_back({AddressOf(url), frame.value(1).toDouble(),
                        frame.value(2).toDouble(), IsDocumentation(documentation, url)});
  }
  return QUrl(FromU16(FrameToPrint(result.value(0).toDouble(), onScreen)));
}

}  // namespace

ReadingFrameTracker::ReadingFrameTracker(QWebEngineView* view) : view_(view) {
  RunInEveryDocument(*view_->page(), QStringLiteral("dochost-reader-use"),
                     QWebEngineScript::ApplicationWorld, true, UseScript());
}

void ReadingFrameTracker::find(const TDocumentation* documentation,
                               std::function<void(const QUrl&)> found) {
  static_cast<WebPage*>(view_->page())
      ->runInHostWorld(FramesScript(), [documentation,
                                        found = std::move(found)](const QVariant& frames) {
        found(ReadingFrame(frames, documentation));
      });
}

}  // namespace dochost
