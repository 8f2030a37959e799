#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "app/Platform.h"

namespace dochost {

// The folder part of a path: cut after the last character of `delimiters`, that character
// included; empty when there is none.
std::u16string ExtractFilePath(std::u16string_view path, std::u16string_view delimiters);

// The address of the folder a page's URL lies in, ending with '/' (cut after its last '/'); for
// the start page's, the documentation folder's. Empty for a URL without '/'.
std::u16string FolderUrl(std::u16string_view pageUrl);

// Adds `delim` unless the path already ends with it.
std::u16string IncludeTrailingPathDelimiter(std::u16string path, char16_t delim);

// The executable's folder, cut after the last path separator of argument 0 and ending with
// the path separator: the documentation folder.
std::u16string ExecutableFolder(const TSystem& system);

// A file URL that loads exactly this local path: characters with a meaning in URLs ('#', '%',
// '?', spaces) and non-ASCII ones are percent-encoded as UTF-8, and a '\'-separated path
// ("E:\Docs\index.htm", "\\server\share\x") becomes its forward-slash form.
std::u16string FileUrlFromPath(std::u16string_view path, char16_t delim);

// The local path a file URL names (percent escapes decoded), or nothing when `url` is not
// a file URL or its bytes are not UTF-8 (no text names that file).
std::optional<std::u16string> PathFromFileUrl(std::u16string_view url, char16_t delim);

// The file a file URL names, as the system opens it: percent escapes decoded to bytes and kept
// as they are where file names are bytes, so a name that is not UTF-8 (a Latin-1 name from an
// older medium, a byte 0xFF) is that very name and never a replacement character. Where file
// names are UTF-16, bytes that are not UTF-8 name no file. Nothing for a name with a
// replacement character (U+FFFD), which a lossy conversion on the way may have put in place of
// such a byte, and nothing for other URLs.
std::optional<std::filesystem::path> FilePathFromFileUrl(std::u16string_view url, char16_t delim);

// Whether `path` lies inside `folder` (or is the folder itself) once ".", ".." and symbolic
// links are resolved in both. A path that cannot be resolved is not inside.
bool IsInsideFolder(const std::u16string& path, const std::u16string& folder);

// The same test against one folder many times: the folder is resolved once.
class TResolvedFolder {
 public:
  explicit TResolvedFolder(const std::u16string& folder);
  bool Contains(const std::u16string& path) const;
  bool Contains(const std::filesystem::path& path) const;

 private:
  std::optional<std::filesystem::path> folder_;
};

}  // namespace dochost
