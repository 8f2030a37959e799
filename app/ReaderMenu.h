#pragma once

// The context menu over the page: only what a reader needs, nothing for developers (no
// "Inspect", no "View source", no "Save page").

#include <string_view>
#include <vector>

#include "app/HostText.h"

namespace dochost {

enum class TReaderMenuCommand {
  Separator,
  CopyLinkAddress,
  Cut,
  Copy,
  Paste,
  SelectAll,
  SearchDocumentation,
  Back,
  Forward,
  Print,
};

struct TReaderMenuEntry {
  TReaderMenuCommand Command = TReaderMenuCommand::Separator;
  THostText Text = THostText::Count;  // what it says; Count for a separator
  bool Enabled = true;
};

// Where the reader opened the menu, and what the window can do now.
struct TReaderMenuSpot {
  std::u16string_view Link;  // the address of the link under the mouse; empty for none
  bool Editable = false;     // a text field, or other content the reader can edit
  bool CanCut = false;
  bool CanCopy = false;
  bool CanPaste = false;
  bool CanSelectAll = false;
  bool SearchOffered = false;  // search across the documentation is there
  bool CanGoBack = false;
  bool CanGoForward = false;
  bool Printing = false;  // a print job is under way
};

// The menu's entries, in order. A link's address is offered for copying unless it is one of
// the host's commands (a pseudo-URL that means nothing outside the page); cutting and pasting
// only where the reader can edit; an entry the reader cannot use now is shown disabled.
std::vector<TReaderMenuEntry> ReaderMenu(const TReaderMenuSpot& spot);

}  // namespace dochost
