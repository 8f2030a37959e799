#pragma once

// When the host shows its own page for a local file the engine could not load, what that page
// says of the file, and the text of the host's pages.

#include <optional>
#include <vector>
#include <string>
#include <string_view>

#include "app/HostText.h"

namespace dochost {

// What the host's page says of a local file whose load failed, from whether the host refused to
// read it (`outsideFolder`: it lies outside the documentation folder), whether something of that
// name `exists` and whether it is a `readableFile`: none for a readable file inside the folder,
// whose load failed for another reason the engine's own page names.
std::optional<THostText> FileNotOpened(bool outsideFolder, bool exists, bool readableFile);

// The host's own pages.
enum class THostPage { PageNotFound, PageKeepsStopping };

// A host page's short name, which the log gives when it is shown ("page-not-found").
std::u16string_view HostPageName(THostPage page);

// The page shown in place of a file that could not be opened: the file's name and the folder
// it is in, as the system names them, and why (a text FileNotOpened gave). Every word and name
// shows as written, never as markup.
std::u16string FileNotOpenedPage(const THostLanguage& language, std::u16string_view fileName,
                                 std::u16string_view folder, THostText why);

// The page shown in place of one whose renderer keeps stopping (TAfterRendererStop::GiveUp).
std::u16string KeepsStoppingPage(const THostLanguage& language);

// A history entry as the reader's way back and forward sees it: a page of its own, a page that
// failed to load (a missing file, which the host's page stands for), or one of the host's pages.
enum class THistoryEntry { Page, FailedPage, HostPage };

// The entry the reader's Back (`step` -1) or Forward (+1) goes to from `current`, while one of
// the host's pages is shown: the next one that way that is a page of its own, past the host's
// pages and the failed loads they stand for, which would only fail again and show the host's
// page once more; -1 for none.
int HistoryStep(const std::vector<THistoryEntry>& entries, int current, int step);

}  // namespace dochost
