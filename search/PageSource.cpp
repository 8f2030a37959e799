#include "search/PageSource.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "base/Text.h"
#include "search/FileRead.h"

namespace dochost::search {

namespace fs = std::filesystem;

namespace {

bool EndsWithNoCase(std::u16string_view text, std::u16string_view end) {
  if (text.size() < end.size()) return false;
  const auto tail = text.substr(text.size() - end.size());
  return std::equal(tail.begin(), tail.end(), end.begin(),
                    [](char16_t a, char16_t b) { return AsciiLower(a) == b; });
}

}  // namespace

bool IsPageName(std::u16string_view name) {
  return EndsWithNoCase(name, u".htm") || EndsWithNoCase(name, u".html");
}

TFolderPageSource::TFolderPageSource(const std::u16string& folder)
    : folder_(folder), resolved_(folder) {}

namespace {

// A path's bytes as text when they are UTF-8; a name in another encoding (Latin-1 from an older
// medium) cannot be named to the rest of the program without changing it, and is left out.
std::optional<std::u16string> Utf8Name(std::string_view bytes) {
  if (!IsValidUtf8(bytes)) return std::nullopt;
  return FromUtf8(bytes);
}

// The name as a reader can find it: bytes that are not UTF-8 written as \xFF.
std::u16string ShownName(std::string_view bytes) {
  std::u16string shown;
  for (std::size_t at = 0; at < bytes.size();) {
    const Utf8Sequence sequence = ReadUtf8(bytes, at);
    if (sequence.valid) {
      shown += FromUtf8(bytes.substr(at, sequence.length));
      at += sequence.length;
    } else {
      static constexpr char16_t kDigits[] = u"0123456789ABCDEF";
      const auto byte = static_cast<unsigned char>(bytes[at]);
      shown += u"\\x";
      shown += kDigits[byte >> 4];
      shown += kDigits[byte & 0x0F];
      ++at;
    }
  }
  return shown;
}

std::string_view Bytes(const std::u8string& text) {
  return {reinterpret_cast<const char*>(text.data()), text.size()};
}

}  // namespace

std::vector<std::u16string> TFolderPageSource::Pages() {
  std::vector<std::u16string> pages;
  leftOut_.clear();
  std::error_code error;
  const fs::path root(folder_);
  // Linked folders are not entered: their files are checked one by one like any other.
  fs::recursive_directory_iterator it(root, fs::directory_options::skip_permission_denied, error);
  for (; !error && it != fs::recursive_directory_iterator(); it.increment(error)) {
    const fs::path& path = it->path();
    // Names are handled as the system's bytes until they are known to be UTF-8.
    const std::u8string relative = path.lexically_relative(root).generic_u8string();
    const std::optional<std::u16string> name = Utf8Name(Bytes(relative));
    if (!IsPageName(name ? *name : ShownName(Bytes(relative)))) continue;
    // Through links: a link is what it leads to.
    std::error_code typeError;
    const fs::file_status status = fs::status(path, typeError);
    // A folder named like a page: its pages are listed as it is entered.
    if (fs::is_directory(status)) continue;
    // Anything else in place of a page is named with why, as a page that cannot be read is.
    const char16_t* problem = nullptr;
    if (!name) {
      problem = u"its name is not UTF-8";
    } else if (!fs::exists(status)) {
      problem = u"it cannot be read";
    } else if (!fs::is_regular_file(status)) {
      problem = u"it is not a file";
    } else if (!resolved_.Contains((root / fs::path(*name)).u16string())) {
      problem = u"it leads out of the documentation folder";
    }
    if (problem) {
      leftOut_.emplace_back(name ? *name : ShownName(Bytes(relative)), problem);
      continue;
    }
    pages.push_back(*name);
  }
  std::sort(pages.begin(), pages.end());
  return pages;
}

std::optional<std::string> TFolderPageSource::Read(const std::u16string& page,
                                                   std::u16string& problem) {
  const fs::path path = fs::path(folder_) / fs::path(page);
  // Checked again at reading: the folder may have changed since it was listed.
  if (!resolved_.Contains(path.u16string())) {
    problem = u"it leads out of the documentation folder";
    return std::nullopt;
  }
  TFileBytes file = ReadRegularFile(path, kMaxPageBytes);
  switch (file.problem) {
    case TFileProblem::None:
      break;
    case TFileProblem::NotAFile:
      problem = u"it is not a file";
      break;
    case TFileProblem::TooLarge:
      problem = u"it is larger than 32 MiB";
      break;
    case TFileProblem::CannotOpen:
    case TFileProblem::CannotRead:
      problem = u"it cannot be read";
      break;
  }
  return std::move(file.bytes);
}

std::u16string LeftOutLine(std::u16string_view page, std::u16string_view reason) {
  std::u16string line = u"Search: left out ";
  line += EscapeControls(page);
  line += u": ";
  line += EscapeControls(reason);
  return line;
}

}  // namespace dochost::search
