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

// A local file outside the documentation folder is never shown in the host, in no window or
// frame: it would share the documentation's origin and could read the reader's files or act
// through the documentation's windows. A page that the reader's browser shows (a web page, text,
// a picture, a PDF) goes there, when the documentation led to it; anything else (a program, an
// archive, a folder) is refused.
enum class TOutsideFile {
  Browser,  // handed to the desktop, which opens it in the reader's browser or viewer
  Refuse,
};

TOutsideFile OutsideFileDestination(std::u16string_view url, bool fromDocumentation);

// Whether the address names what a browser shows as a page, by the extension of its last path
// segment: HTML, plain text, a picture, a PDF.
bool IsBrowserPage(std::u16string_view url);

}  // namespace dochost
