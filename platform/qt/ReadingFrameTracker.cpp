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

// When the reader last clicked or scrolled in a document (by wheel or keyboard), kept on its
// window in the host's script world, where the page's own scripts cannot see or change it.
// Keys alone do not count: Ctrl+P itself reaches the frame with the keyboard.
const QString kUseScript = QStringLiteral(R"JS((function () {
  'use strict';
  if (Object.getOwnPropertyDescriptor(window, 'dochostLastUse')) return;
  let last = 0;
  Object.defineProperty(window, 'dochostLastUse', {get: function () { return last; }});
  const mark = function () { last = Date.now(); };
  for (const type of ['pointerdown', 'wheel', 'scroll'])
    window.addEventListener(type, mark, {capture: true, passive: true});
})();)JS");

// The frames below the top document whose documents can be read from it: address, visible
// area and last use of each, and the top document's area.
const QString kFramesScript = QStringLiteral(R"JS((function () {
  'use strict';
  const frames = [];
  (function walk(w) {
    for (let i = 0; i < w.frames.length; ++i) {
      const f = w.frames[i];
      try {
        frames.push([String(f.location.href), f.innerWidth * f.innerHeight,
                     f.dochostLastUse || 0]);
      } catch (e) {
        continue;
      }
      walk(f);
    }
  })(window);
  return [window.innerWidth * window.innerHeight, frames];
})())JS");

// The frame app/FramePrinting picks from what kFramesScript found, or an empty URL.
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
                     QWebEngineScript::ApplicationWorld, true, kUseScript);
}

void ReadingFrameTracker::find(const TDocumentation* documentation,
                               std::function<void(const QUrl&)> found) {
  static_cast<WebPage*>(view_->page())
      ->runInHostWorld(kFramesScript, [documentation,
                                       found = std::move(found)](const QVariant& frames) {
        found(ReadingFrame(frames, documentation));
      });
}

}  // namespace dochost
