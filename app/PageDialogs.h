#pragma once

#include <string_view>

namespace dochost {

// Whether a dialog that a page's script asks for (alert, confirm, prompt, the question before
// leaving a page) is shown, judged by the origin of the frame that asked, as the engine
// reports it. Only the documentation's own pages, local files (the host loads no others),
// speak to the reader through the host's dialogs. Every other page gets none: an alert returns
// at once, a question is answered no, a prompt as cancelled. So a framed web page can neither
// put its words under the documentation's name, ask the reader for anything, nor hold the
// window with a loop of dialogs. A file's origin names no folder, so a file from outside the
// documentation, shown as the window's page, would pass for it: dialogs come only while the
// window shows a documentation page (`windowShowsDocumentation`).
bool ShowsPageDialog(std::u16string_view origin, bool windowShowsDocumentation);

// A page's question that is not shown is answered for the reader: its confirm() no, but the
// question before leaving it "leave", so a page that is not documentation never keeps the
// reader from going back to the documentation.
enum class TPageQuestion { Confirm, Leave };
bool RefusedQuestionAnswer(TPageQuestion question);

// Whether a pop-up of the documentation shows the documentation now, given its page's address
// and whether that is a documentation page: a page written into it by script (still the empty
// page's address) is its opener's, which opened it only as the documentation.
bool PopupShowsDocumentation(std::u16string_view url, bool urlIsDocumentation);

}  // namespace dochost
