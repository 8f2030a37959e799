#pragma once

// The log lines the platform writes of what the engine and the window did, word for word as
// publishers read them in log.txt; the platform gives the facts and writes the line.

#include <string>
#include <string_view>

namespace dochost {

// The engine dropped navigations of a frame that made too many (its own limit: over 200 in 10
// seconds), commands among them; `source` is the frame's document, empty when none is known.
std::u16string NavigationsDroppedLine(std::u16string_view source);

// A document (`source`, empty when none is known) tried to navigate the window without the
// reader's click, and was stopped.
std::u16string WindowNavigationRefusedLine(std::u16string_view source);

// A document that is not documentation asked for a dialog (alert, confirm, prompt) and got
// none; `origin` as the engine names it, empty when it names none. Once per origin.
std::u16string DialogsRefusedLine(std::u16string_view origin);

// One of the host's own pages is shown, by its short name (HostPageName), other than when the
// host shows it again itself.
std::u16string HostPageShownLine(std::u16string_view name);

}  // namespace dochost
