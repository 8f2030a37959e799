/*
 * Builds the menu from top to bottom out of a snapshot of the window's state. Entries that do not
 * apply at the spot are left out, while those that are only impossible now are added disabled.
 * Each optional group brings its own separator, so omitting it never leaves two in a row.
 */
#include "app/ReaderMenu.h"

#include "app/Commands.h"

namespace dochost {

std::vector<TReaderMenuEntry> ReaderMenu(const TReaderMenuSpot& spot) {
  using C = TReaderMenuCommand;
  std::vector<TReaderMenuEntry> menu;
  const auto add = [&menu](C command, THostText text, bool enabled) {
    menu.push_back({command, text, enabled});
  };
  // A default entry is already a separator.
  const auto separate = [&menu] { menu.push_back({}); };

  if (!spot.Link.empty() && !IsCommandUrl(spot.Link)) {
    add(C::CopyLinkAddress, THostText::CopyLinkAddress, true);
    separate();
  }
  if (spot.Editable) add(C::Cut, THostText::Cut, spot.CanCut);
  add(C::Copy, THostText::Copy, spot.CanCopy);
  if (spot.Editable) add(C::Paste, THostText::Paste, spot.CanPaste);
  add(C::SelectAll, THostText::SelectAll, spot.CanSelectAll);
  separate();
  if (spot.SearchOffered) {
    add(C::SearchDocumentation, THostText::SearchDocumentation, true);
    separate();
  }
  add(C::Back, THostText::Back, spot.CanGoBack);
  add(C::Forward, THostText::Forward, spot.CanGoForward);
  separate();
  add(C::Print, THostText::Print, !spot.Printing);
  return menu;
}

}  // namespace dochost
