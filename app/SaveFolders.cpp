#include "app/SaveFolders.h"

#include "base/Text.h"

namespace dochost {

namespace {

// Characters of a title a file name on the reader's file systems cannot hold, or would read
// as something else (a separator, a drive, a wildcard).
constexpr std::u16string_view kNotInFileNames = u"/\\:*?\"<>|";

// Long enough for a page's title; short enough for every file system, with ".pdf" after it.
constexpr std::size_t kNameLength = 120;

}  // namespace

std::optional<std::u16string> SaveFolder(const TUserFolders& folders) {
  for (const auto* folder : {&folders.Documents, &folders.Downloads, &folders.Home})
    if (*folder && !(*folder)->empty()) return **folder;
  return std::nullopt;
}

std::optional<std::u16string> UserFolderFromConfig(std::u16string_view config,
                                                   std::u16string_view key,
                                                   std::u16string_view home) {
  std::optional<std::u16string> found;
  while (!config.empty()) {
    const auto end = config.find(u'\n');
    std::u16string_view line = config.substr(0, end);
    config = end == std::u16string_view::npos ? std::u16string_view() : config.substr(end + 1);
    while (!line.empty() && IsWhiteSpace(line.front())) line.remove_prefix(1);
    while (!line.empty() && IsWhiteSpace(line.back())) line.remove_suffix(1);
    if (line.substr(0, key.size()) != key) continue;
    line.remove_prefix(key.size());
    if (line.size() < 3 || line.front() != u'=' || line[1] != u'"' || line.back() != u'"')
      continue;
    std::u16string_view value = line.substr(2, line.size() - 3);
    std::u16string path;
    if (value.substr(0, 5) == u"$HOME") {
      path = std::u16string(home) + std::u16string(value.substr(5));
    } else if (!value.empty() && value.front() == u'/') {
      path = std::u16string(value);
    } else {
      continue;
    }
    while (path.size() > 1 && path.back() == u'/') path.pop_back();
    std::u16string homeFolder(home);
    while (homeFolder.size() > 1 && homeFolder.back() == u'/') homeFolder.pop_back();
    // The last line naming the key counts, as the desktop reads the file.
    found = path == homeFolder ? std::nullopt : std::optional<std::u16string>(path);
  }
  return found;
}

std::u16string PdfFileName(std::u16string_view title) {
  std::u16string name;
  bool space = false;
  for (const char16_t c : title) {
    if (IsWhiteSpace(c) || IsControlOrFormat(c) || kNotInFileNames.find(c) != std::u16string::npos) {
      space = !name.empty();
      continue;
    }
    if (space) name += u' ';
    space = false;
    name += c;
  }
  if (name.size() > kNameLength) {
    name.resize(kNameLength);
    // Never half of a surrogate pair.
    if (!name.empty() && name.back() >= 0xD800 && name.back() <= 0xDBFF) name.pop_back();
  }
  // A name of dots alone is a folder's name to the system.
  if (name.find_first_not_of(u'.') == std::u16string::npos) name = u"document";
  return name + u".pdf";
}

}  // namespace dochost
