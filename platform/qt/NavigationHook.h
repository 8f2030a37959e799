#pragma once

#include <QString>

namespace dochost {

// The script the browser control injects, in a script world of its own that the page's
// scripts cannot reach, into every frame as each document is created. It watches the page's
// navigations through the Navigation API, which sees every URL exactly as the page wrote
// it, stops each one that carries a command prefix before it leaves the page, and hands it
// to the host with the address of the document that sent it. Frames hand theirs to the top
// frame, which alone holds the channel to the host; `token` proves a message came from this
// script.
QString NavigationHookScript(const QString& bridgeObject, const QString& bridgeMethod,
                             const QString& token);

}  // namespace dochost
