#pragma once

#include <QString>
#include <QStringView>
#include <QWebEnginePage>
#include <QWebEngineScript>
#include <QWebEngineScriptCollection>
#include <initializer_list>
#include <utility>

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

// The script in `file` of platform/qt/scripts, built into the program. A file's first lines
// that start with "//" say what it is and its last line end closes it: neither is part of the
// script. Read where it is used, once per process (a function-local static).
QString ScriptFile(QStringView file);

// The host's values in a script's text, as it writes them: the script's `@name@` marks in one
// pass, each whose name `values` holds replaced by its value; what a value holds is never read
// for marks. Each value is script text itself: JSON (JsonString), a number or a part of a script.
QString FillScript(const QString& script,
                   std::initializer_list<std::pair<QStringView, QString>> values);

// `text` as a JSON string, quotes included: a value a script reads as the very text.
QString JsonString(const QString& text);

}  // namespace dochost
