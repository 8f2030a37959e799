#pragma once

#include <QString>
#include <QWebEnginePage>
#include <QWebEngineScript>
#include <QWebEngineScriptCollection>

namespace dochost {

// Runs `source` in every document `page` creates from now on, before the document's own
// scripts, in script world `world` (the page's own, or the host's where pages cannot reach),
// in frames too when `subFrames`.
inline void RunInEveryDocument(QWebEnginePage& page, const QString& name, quint32 world,
                               bool subFrames, const QString& source) {
  QWebEngineScript script;
  script.setName(name);
  script.setInjectionPoint(QWebEngineScript::DocumentCreation);
  script.setWorldId(world);
  script.setRunsOnSubFrames(subFrames);
  script.setSourceCode(source);
  page.scripts().insert(script);
}

}  // namespace dochost
