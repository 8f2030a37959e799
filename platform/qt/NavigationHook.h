#pragma once

#include <QString>

namespace dochost {

// The script the browser control injects, in a script world of its own that the page's
// scripts cannot reach, into every frame as each document is created. It watches the page's
// navigations through the Navigation API, which sees every URL exactly as the page wrote
// it, and stops each command and desktop link before it leaves the page; it also stops a
// link that would open a new window. It hands each to the host over the top frame's web
// channel, together with the addresses of the documents from the sender up to the top, each
// read from that window's own location in this world. A frame reaches the top frame's relay
// only through same-origin access, so a frame below a document of another origin cannot
// relay at all, and nothing is ever posted where a page could listen.
QString NavigationHookScript(const QString& bridgeObject, const QString& bridgeMethod);

// Run in the hook's script world of a top document: marks it so that the hook hands the web
// links of documents inside `folderUrl` (the documentation folder's address, ending with '/')
// to the host, for the reader's browser, rather than letting them load.
QString WebLinksMarkScript(const QString& folderUrl);
// Takes that mark away from the top document it is run in.
QString WebLinksUnmarkScript();

// Injected into every frame's page world as each document is created, before the page's own
// scripts. Navigations that the hook's Navigation API cannot see (a frame or window still
// holding its first, empty document) start from window.open and a frame's src: this script
// stands in for them and hands a command or desktop link to the hook instead, exactly as
// written, and a pop-up that keeps no opener ("noopener"), which the host opens itself. What
// it hands over is judged as the document that holds it, by the hook; a page's script can
// change or bypass it, and can then reach only what it could reach by navigating itself.
QString PageWorldScript();

// Run in a new window's page, in the hook's script world: the documents from the window's
// opener up to the opener's top, read as the hook reads them; empty without an opener or when
// one of them is of another origin.
QString OpenerChainScript();

}  // namespace dochost
