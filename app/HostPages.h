#pragma once

// When the host shows its own page for a local file the engine could not load, what that page
// says of the file, and the text of the host's pages.

#include <optional>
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

}  // namespace dochost
