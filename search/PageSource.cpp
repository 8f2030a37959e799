#include "search/PageSource.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <system_error>

namespace dochost::search {

namespace fs = std::filesystem;

namespace {

char16_t Lower(char16_t c) {
  return c >= u'A' && c <= u'Z' ? static_cast<char16_t>(c - u'A' + u'a') : c;
}

bool EndsWithNoCase(std::u16string_view text, std::u16string_view end) {
  if (text.size() < end.size()) return false;
  const auto tail = text.substr(text.size() - end.size());
  return std::equal(tail.begin(), tail.end(), end.begin(),
                    [](char16_t a, char16_t b) { return Lower(a) == b; });
}

}  // namespace

bool IsPageName(std::u16string_view name) {
  return EndsWithNoCase(name, u".htm") || EndsWithNoCase(name, u".html");
}

TFolderPageSource::TFolderPageSource(const std::u16string& folder)
    : folder_(folder), resolved_(folder) {}

std::vector<std::u16string> TFolderPageSource::Pages() {
  std::vector<std::u16string> pages;
  std::error_code error;
  const fs::path root(folder_);
  // Linked folders are not entered: their files are checked one by one like any other.
  fs::recursive_directory_iterator it(root, fs::directory_options::skip_permission_denied, error);
  for (; !error && it != fs::recursive_directory_iterator(); it.increment(error)) {
    const fs::path& path = it->path();
    if (!IsPageName(path.filename().u16string())) continue;
    std::error_code typeError;
    if (!fs::is_regular_file(path, typeError)) continue;
    if (!resolved_.Contains(path.u16string())) continue;
    pages.push_back(path.lexically_relative(root).generic_u16string());
  }
  std::sort(pages.begin(), pages.end());
  return pages;
}

std::optional<std::string> TFolderPageSource::Read(const std::u16string& page) {
  const fs::path path = fs::path(folder_) / fs::path(page);
  // Checked again at reading: the folder may have changed since it was listed.
  if (!resolved_.Contains(path.u16string())) return std::nullopt;
  std::ifstream file(path, std::ios::binary);
  if (!file) return std::nullopt;
  std::error_code error;
  const auto size = fs::file_size(path, error);
  if (error) return std::nullopt;
  std::string bytes(static_cast<std::size_t>(size), '\0');
  file.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  if (static_cast<std::uintmax_t>(file.gcount()) != size) return std::nullopt;
  return bytes;
}

}  // namespace dochost::search
