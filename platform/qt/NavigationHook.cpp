#include "platform/qt/NavigationHook.h"

#include <QJsonArray>
#include <QJsonDocument>

#include "app/Commands.h"
#include "app/Platform.h"
#include "platform/qt/PageScripts.h"
#include "platform/qt/QtText.h"

namespace dochost {

namespace {

// Turns a list of UTF-16 strings into the source of a JavaScript array: the items `a:` and `b:`
// become `["a:","b:"]`, and an empty list becomes `[]`. JSON does the quoting, so a quote or
// backslash in an item cannot end the literal early.
template <typename List>
QString JsonList(const List& list) {
  QJsonArray array;
  for (const auto item : list) array.append(FromU16(item));
  return QString::fromUtf8(QJsonDocument(array).toJson(QJsonDocument::Compact));
}

// The property of a top window, in the hook's world, that says the documentation's web links go
// to the reader's browser: it holds the documentation folder's address.
const QString kWebLinksProperty = QStringLiteral("dochostWebLinks");

// The name of the event through which the page world's stand-ins hand a command or a pop-up
// to the hook.
const QString kHandOverEvent = QStringLiteral("dochost-handover");

// The parts both scripts of a pair are written with (scripts/chain-from.js, url-kinds.js,
// written-frames.js, link-clicks.js).
const QString& ChainFrom() {
  static const QString part = ScriptFile(u"chain-from.js");
  return part;
}
const QString& UrlKinds() {
  static const QString part = ScriptFile(u"url-kinds.js");
  return part;
}
const QString& WrittenFrames() {
  static const QString part = ScriptFile(u"written-frames.js");
  return part;
}
const QString& LinkClicks() {
  static const QString part = ScriptFile(u"link-clicks.js");
  return part;
}

}  // namespace

QString WebLinksMarkScript(const QString& folderUrl) {
  // Only the host's script world sees it; the host takes it away again when the start page
  // chooses the window.
  static const QString script = ScriptFile(u"web-links-mark.js");
  return FillScript(
      script, {{u"property", JsonString(kWebLinksProperty)}, {u"folder", JsonString(folderUrl)}});
}

QString WebLinksUnmarkScript() {
  static const QString script = ScriptFile(u"web-links-unmark.js");
  return FillScript(script, {{u"property", JsonString(kWebLinksProperty)}});
}

QString OpenerChainScript() {
  static const QString script = ScriptFile(u"opener-chain.js");
  return FillScript(script, {{u"chainFrom", ChainFrom()}});
}

QString NavigationHookScript(const QString& bridgeObject, const QString& bridgeMethod) {
  static const QString script = ScriptFile(u"navigation-hook.js");
  const QString endpoint = QString::fromUtf8(
      QJsonDocument(QJsonArray{bridgeObject, bridgeMethod}).toJson(QJsonDocument::Compact));
  return FillScript(script, {{u"commandPrefixes", JsonList(kCommandPrefixes)},
                             {u"desktopSchemes", JsonList(kDesktopLinkSchemes)},
                             {u"endpoint", endpoint},
                             {u"webLinksProperty", JsonString(kWebLinksProperty)},
                             {u"handOverEvent", JsonString(kHandOverEvent)},
                             {u"chainFrom", ChainFrom()},
                             {u"urlKinds", UrlKinds()},
                             {u"writtenFrames", WrittenFrames()},
                             {u"linkClicks", LinkClicks()}});
}

QString PageWorldScript() {
  static const QString script = ScriptFile(u"page-world.js");
  return FillScript(script, {{u"commandPrefixes", JsonList(kCommandPrefixes)},
                             {u"desktopSchemes", JsonList(kDesktopLinkSchemes)},
                             {u"handOverEvent", JsonString(kHandOverEvent)},
                             {u"urlKinds", UrlKinds()}});
}

}  // namespace dochost
