#pragma once

// Where a file the reader asked to keep (a page printed to a PDF file) is offered first, and
// under which name: in the reader's own folders, never in one of the host's, which goes when the
// window closes.

#include <optional>
#include <string>
#include <string_view>

namespace dochost {

// The desktop's user folders of the reader, each as it exists: none where it does not.
struct TUserFolders {
  std::optional<std::u16string> Documents;
  std::optional<std::u16string> Downloads;
  std::optional<std::u16string> Home;
};

// The folder a saved file is offered in: the reader's documents folder, else their downloads
// folder, else their home; none without any.
std::optional<std::u16string> SaveFolder(const TUserFolders& folders);

// A user folder as the desktop's configuration of them names it (`config`, the text of
// user-dirs.dirs: lines such as XDG_DOCUMENTS_DIR="$HOME/Documents", `key` such as
// XDG_DOCUMENTS_DIR), with `home` put in for $HOME. None where the file does not name it, or
// names the home itself (the desktop's way to say the folder is not kept).
std::optional<std::u16string> UserFolderFromConfig(std::u16string_view config,
                                                   std::u16string_view key,
                                                   std::u16string_view home);

// The file name a page saved as a PDF is offered under: its title, without what a file name
// cannot hold (separators, control characters), cut to a length every file system takes, with
// ".pdf"; "document.pdf" for a page without a title.
std::u16string PdfFileName(std::u16string_view title);

}  // namespace dochost
