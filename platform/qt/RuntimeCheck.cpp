/*
 * Walks a fixed table of files, resolves each against the folder Qt reports for its kind, and
 * gathers those not found on disk into text with one indented line per file.
 */
#include "platform/qt/RuntimeCheck.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLibraryInfo>

namespace dochost {

namespace {

struct RuntimePart {
  QLibraryInfo::LibraryPath base;
  const char* path;
  const char* what;
};

// Without any of these the engine stops at its first page (helper, resources) or shows it
// without its own texts and error pages (locale).
constexpr RuntimePart kRuntimeParts[] = {
    {QLibraryInfo::LibraryExecutablesPath, "QtWebEngineProcess",
     "the browser engine's helper program"},
    {QLibraryInfo::DataPath, "resources/qtwebengine_resources.pak",
     "the browser engine's resources"},
    {QLibraryInfo::DataPath, "resources/qtwebengine_resources_100p.pak",
     "the browser engine's images"},
    {QLibraryInfo::TranslationsPath, "qtwebengine_locales/en-US.pak", "the browser engine's texts"},
};

}  // namespace

QString MissingRuntimeParts() {
  const QDir executableFolder(QCoreApplication::applicationDirPath());
  QString missing;
  for (const RuntimePart& part : kRuntimeParts) {
    const QString path =
        QDir(QLibraryInfo::path(part.base)).filePath(QString::fromLatin1(part.path));
    // A folder of that name, or a link whose target is gone, counts as missing too.
    if (QFileInfo(path).isFile()) continue;
    const QString relative = executableFolder.relativeFilePath(path);
    // A relative path that climbs out of the executable's folder is hard to follow, so the full
    // one is shown: from /a/bin, /a/bin/x.pak appears as x.pak, but /a/res/x.pak, relatively
    // ../res/x.pak, appears in full.
    const QString shown = relative.startsWith(QStringLiteral("..")) ? path : relative;
    missing += QStringLiteral("  %1 (%2)\n")
                   .arg(QDir::toNativeSeparators(shown), QString::fromLatin1(part.what));
  }
  return missing;
}

}  // namespace dochost
