/*
 * Prepares script text for injection: ScriptFile loads a built-in file without its heading,
 * FillScript puts values in place of its marks, and JsonString quotes text so that it can serve as
 * such a value.
 */
#include "platform/qt/PageScripts.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <algorithm>

namespace dochost {

QString ScriptFile(QStringView file) {
  QFile resource(QStringLiteral(":/dochost/scripts/") + file.toString());
  if (!resource.open(QIODevice::ReadOnly))
    qFatal("The script %s is not built into the program", qPrintable(file.toString()));
  QString text = QString::fromUtf8(resource.readAll());
  qsizetype start = 0;
  // Drops leading comment lines one by one: "// a\n// b\nf();\n" becomes "f();" once the last line
  // end is cut too. A comment without a line end moves start to the text's end, which stops the
  // loop.
  while (QStringView(text).sliced(start).startsWith(u"//")) {
    const qsizetype end = text.indexOf(u'\n', start);
    start = end < 0 ? text.size() : end + 1;
  }
  text.remove(0, start);
  if (text.endsWith(u'\n')) text.chop(1);
  return text;
}

QString FillScript(const QString& script,
                   std::initializer_list<std::pair<QStringView, QString>> values) {
  QString filled;
  filled.reserve(script.size());
  qsizetype at = 0;
  while (at < script.size()) {
    const qsizetype open = script.indexOf(u'@', at);
    const qsizetype close = open < 0 ? -1 : script.indexOf(u'@', open + 1);
    if (close < 0) break;
    const QStringView name = QStringView(script).sliced(open + 1, close - open - 1);
    const auto value = std::find_if(values.begin(), values.end(),
                                    [name](const auto& entry) { return entry.first == name; });
    if (value == values.end()) {
      // Not a mark of a given name: the first '@' is the script's own, the second may open one.
      filled += QStringView(script).sliced(at, close - at);
      // Restarting at the second '@' keeps it usable: with x given as 1, "a@b@x@" first yields
      // "a@b", then "1".
      at = close;
      continue;
    }
    filled += QStringView(script).sliced(at, open - at);
    filled += value->second;
    at = close + 1;
  }
  filled += QStringView(script).sliced(at);
  return filled;
}

QString JsonString(const QString& text) {
  // The text is wrapped in a one-element array to get Qt's escaping, then the brackets are cut
  // off: ["a"] becomes "a" with its quotes.
  const QString array =
      QString::fromUtf8(QJsonDocument(QJsonArray{text}).toJson(QJsonDocument::Compact));
  return array.mid(1, array.size() - 2);
}

}  // namespace dochost
