#pragma once

// The documentation folder and who speaks for it: which addresses are its pages, and whether
// the documents behind a request, from the one that sent it up to the top one, are all
// documentation, as every service and every pop-up needs.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/Paths.h"

namespace dochost {

class TDocumentation {
 public:
  // `folder` is the executable's folder, ending with the path separator `delim`.
  TDocumentation(std::u16string folder, char16_t delim);

  const std::u16string& Folder() const { return folder_; }
  // Whether the path lies inside the folder, `..` and symbolic links resolved.
  bool Contains(const std::u16string& path) const { return resolved_.Contains(path); }
  // Whether the URL is a file of the documentation folder, judged on the bytes the engine opens:
  // a name that is not UTF-8 is that name, never text with a replacement character that names
  // nothing and so looks harmless.
  bool IsPage(std::u16string_view url) const;
  // Whether the URL is a folder of the documentation, which the engine would list as a page.
  bool IsFolder(std::u16string_view url) const;

  // Whether a request was sent by a documentation page whose frames up to the top are
  // documentation pages too: `chain` lists the documents from the sender up to the top (and on
  // through a pop-up's opener), `topUrl` is the top document the control itself shows. An empty
  // document counts as the one that made it, the next in the chain; with none after it, no page
  // vouches for it. Otherwise `foreign` (when given) names the first document that is not
  // documentation, or "no page".
  bool Vouches(const std::vector<std::u16string>& chain, const std::u16string& topUrl,
               std::u16string* foreign = nullptr) const;

 private:
  std::u16string folder_;
  char16_t delim_;
  TResolvedFolder resolved_;
};

}  // namespace dochost
