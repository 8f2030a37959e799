/*
 * Judges whether addresses and the documents behind a request belong to the documentation folder.
 * A URL is first turned into a file path, then tested against the resolved folder; Vouches applies
 * that test to the sender and to the documents above it, and finally to the top document the
 * control reports. The object holds no state that changes after construction.
 */
#include "app/Documentation.h"

#include <filesystem>
#include <system_error>
#include <utility>

#include "app/NavigationPolicy.h"
#include "base/AppLog.h"

namespace dochost {

// resolved_ is built from the member folder_, since the parameter has been moved from by then;
// this relies on folder_ being declared before resolved_ in the class.
TDocumentation::TDocumentation(std::u16string folder, char16_t delim)
    : folder_(std::move(folder)), delim_(delim), resolved_(folder_) {}

// A URL that yields no file path is not a page, so web addresses are refused here. Whether the
// file exists is not asked by this method itself.
bool TDocumentation::IsPage(std::u16string_view url) const {
  const auto path = FilePathFromFileUrl(url, delim_);
  return path && resolved_.Contains(*path);
}

// The disk is asked only about a path already known to lie inside the folder. The error_code
// overload makes a missing or unreadable path count as no folder instead of throwing.
bool TDocumentation::IsFolder(std::u16string_view url) const {
  const auto path = FilePathFromFileUrl(url, delim_);
  std::error_code error;
  return path && resolved_.Contains(*path) && std::filesystem::is_directory(*path, error);
}

// Walks from the sender upwards and stops at the first document that is not documentation, so
// `foreign` names the one nearest the sender. On success `foreign` is left untouched; a caller
// must read it only after false.
bool TDocumentation::Vouches(const std::vector<std::u16string>& chain,
                             const std::u16string& topUrl, std::u16string* foreign) const {
  const auto refuse = [foreign](std::u16string who) {
    if (foreign) *foreign = std::move(who);
    return false;
  };
  // An empty chain would pass the loop without a single check, so it has to be refused beforehand.
  if (chain.empty()) return refuse(u"no page");
  for (std::size_t i = 0; i < chain.size(); ++i) {
    if (IsEmptyDocument(chain[i])) {
      // An empty document hands the question to the next in the chain. A chain of one empty
      // document followed by a documentation page passes; one that ends in an empty document has
      // nobody left to answer for it.
      if (i + 1 < chain.size()) continue;
      return refuse(u"no page");
    }
    if (!IsPage(chain[i])) return refuse(LoggedUrl(chain[i]));
  }
  // The control knows the top document itself: it is checked too, not taken from the chain.
  if (topUrl != chain.back() && !IsEmptyDocument(topUrl) && !IsPage(topUrl))
    return refuse(topUrl.empty() ? std::u16string(u"no page") : LoggedUrl(topUrl));
  return true;
}

}  // namespace dochost
