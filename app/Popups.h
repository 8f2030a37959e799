#pragma once

// Pop-up windows of the documentation: what a page asked for and where the window goes.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/LinkedFiles.h"
#include "app/Platform.h"
#include "app/WindowGeometry.h"

namespace dochost {

// The size and place a page asks for in window.open's third argument ("width=400,height=300,
// left=20,top=10"), read as browsers read it: names in any case, separated by commas, spaces
// or '='; a value is the digits it starts with. What is not given is empty.
struct TWindowFeatures {
  std::optional<int> Left;
  std::optional<int> Top;
  std::optional<int> Width;
  std::optional<int> Height;
  bool operator==(const TWindowFeatures&) const = default;
};
TWindowFeatures ParseWindowFeatures(std::u16string_view features);

// Whether a pop-up opens and the client area it gets.
// The smallest client area a pop-up gets, as browsers keep it.
inline constexpr int kPopupMinimum = 100;
// How far down and right of its opener a pop-up opens that asked for no place.
inline constexpr int kPopupOffset = 30;

// Where a documentation page's pop-up goes (which pop-ups open is the window's handler's
// decision): its client area is the size asked for (the opener's otherwise, never below the
// minimum), where asked (otherwise a little down and right of the opener), then kept on the
// screen's available area as the main window is.
TRect PlanPopup(const TWindowFeatures& asked, const TRect& opener, const TRect& available);

// What a page's later request to move or size its pop-up (moveTo, resizeTo, as the engine
// reports it: a width or height of 0 and a place of (0, 0) ask nothing of it) makes of what was
// asked so far: followed while the pop-up shows the documentation; a page that is not
// documentation moves and sizes nothing.
TWindowFeatures AskedAfterRequest(const TWindowFeatures& asked, const TRect& request,
                                  bool showsDocumentation);

// How many of a page's new windows may wait for the host's decision at once. Each one the
// engine makes costs the page's renderer and the host a window of their own until it is judged;
// a documentation page opens one or a few at a time.
inline constexpr int kPopupsWaitingAtMost = 20;

// Whether the engine may make the new windows a page's script asks for without the reader's
// action (a click, a key): not while as many of the page's new windows wait for the host's
// decision as it allows, and not once one of them did not open since the page last loaded its
// top document (a foreign document in it asks for windows, and would have the engine make each one
// again and again for the host to refuse). The engine then refuses them itself before it
// makes anything; what the reader opens still reaches the host.
bool ScriptMayOpenWindows(int waiting, bool oneDidNotOpen);

// A new window a page's script made waits for the host's decision before anything loads in it:
// until the documents that opened it are known and it asked for its first address, or, when it
// asks for none (window.open('') and a page written into it by script), until this long has
// passed, when it is judged as empty.
inline constexpr int kFirstUrlWaitMs = 500;

// Whether such a window is judged now: its opener's chain is known, and it asked for its first
// address or waited kFirstUrlWaitMs.
bool NewWindowReadyToJudge(bool chainKnown, bool askedForAddress, bool waitOver);

// The navigation such a window is judged by: to the first address it asked for (about:blank
// when none), started by the documents that opened it (`openerChain`, from the one that opened
// it up to the top), whose top document is the last of them.
TPageRequest NewWindowNavigation(
    std::u16string_view firstUrl, const std::vector<std::u16string>& openerChain);

// Whether an allowed new window loads its first address: not when it asked for none or for
// about:blank, which it shows already.
bool NewWindowLoadsFirstUrl(std::u16string_view firstUrl);

// Whether a pop-up closes once a file its page led to went elsewhere (to the desktop, or was
// refused): when it shows nothing of its own (`shownUrl` empty or an empty document) and has
// nothing to tell the reader (no bar about a download).
bool PopupClosesAfterLinkedFile(std::u16string_view shownUrl, TLinkedFileDestination destination);

}  // namespace dochost
