#pragma once

// What the host lets the browser engine do with an address, decided by scheme. Which pages
// may ask for services is the window's own rule (TForm1::SentByDocumentation).

#include <string>
#include <string_view>

namespace dochost {

// The URL's scheme in lower case; empty when it has none.
std::u16string SchemeOf(std::u16string_view url);

// Schemes the engine loads itself (files, web pages, the host's own data: pages). Anything
// else would be handed to the desktop by the engine, which the host never lets it do.
bool EngineLoadsScheme(std::u16string_view scheme);

// Mail and phone links, the only addresses besides the commands that go to the desktop, and
// only on a documentation page's behalf.
bool IsDesktopLinkScheme(std::u16string_view scheme);

// An empty document (the first one a frame or window holds, about:blank, about:srcdoc): its
// content is what the document that made it put there, and it is judged as that document.
bool IsEmptyDocument(std::u16string_view url);

// Whether the engine may load a local file: the documentation's own always; a file outside
// the documentation folder (a readme beside the manual's folder) only as the window's page,
// and only when the page shown is the documentation's, which led there. It gets no service;
// never in a frame, where it would share the documentation page's origin.
bool MayLoadFile(bool insideFolder, bool mainFrame, bool documentationShown);

}  // namespace dochost
