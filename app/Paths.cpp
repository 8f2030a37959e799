#include "app/Paths.h"

#include <filesystem>
#include <system_error>

#include "app/Text.h"

namespace dochost {

std::u16string ExtractFilePath(std::u16string_view path, std::u16string_view delimiters) {
  const auto cut = path.find_last_of(delimiters);
  if (cut == std::u16string_view::npos) return {};
  return std::u16string(path.substr(0, cut + 1));
}

std::u16string IncludeTrailingPathDelimiter(std::u16string path, char16_t delim) {
  if (path.empty() || path.back() != delim) path += delim;
  return path;
}

namespace {

bool IsUnreserved(unsigned char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
         c == '.' || c == '_' || c == '~';
}

int HexValue(char16_t c) {
  if (c >= u'0' && c <= u'9') return c - u'0';
  if (c >= u'a' && c <= u'f') return c - u'a' + 10;
  if (c >= u'A' && c <= u'F') return c - u'A' + 10;
  return -1;
}

}  // namespace

std::u16string FileUrlFromPath(std::u16string_view path, char16_t delim) {
  std::u16string slashed(path);
  if (delim != u'/') {
    for (auto& c : slashed)
      if (c == delim) c = u'/';
  }
  std::u16string url = u"file://";
  std::string bytes = ToUtf8(slashed);
  if (bytes.rfind("//", 0) == 0) {
    bytes.erase(0, 2);  // a UNC path: its server is the URL's host
  } else if (bytes.empty() || bytes.front() != '/') {
    url += u'/';  // "E:/Docs/..." becomes "file:///E:/Docs/..."
  }
  static constexpr char kHex[] = "0123456789ABCDEF";
  const bool hasDrive = delim != u'/' && bytes.size() >= 2 && bytes[1] == ':';
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    const auto c = static_cast<unsigned char>(bytes[i]);
    // A drive letter's colon stays literal so that the URL reads E:/..., as browsers write it.
    const bool driveColon = hasDrive && i == 1;
    if (IsUnreserved(c) || c == '/' || driveColon) {
      url += static_cast<char16_t>(c);
    } else {
      url += u'%';
      url += static_cast<char16_t>(kHex[c >> 4]);
      url += static_cast<char16_t>(kHex[c & 15]);
    }
  }
  return url;
}

std::optional<std::u16string> PathFromFileUrl(std::u16string_view url, char16_t delim) {
  constexpr std::u16string_view kScheme = u"file://";
  if (url.size() < kScheme.size()) return std::nullopt;
  for (std::size_t i = 0; i < kScheme.size(); ++i) {
    char16_t c = url[i];
    if (c >= u'A' && c <= u'Z') c = static_cast<char16_t>(c - u'A' + u'a');
    if (c != kScheme[i]) return std::nullopt;
  }
  std::u16string_view rest = url.substr(kScheme.size());
  // Query and fragment are not part of the path.
  rest = rest.substr(0, rest.find_first_of(u"?#"));
  const auto slash = rest.find(u'/');
  std::u16string_view host = rest.substr(0, slash);
  std::u16string_view encodedPath = slash == std::u16string_view::npos ? u"" : rest.substr(slash);
  std::string bytes;
  for (std::size_t i = 0; i < encodedPath.size(); ++i) {
    const char16_t c = encodedPath[i];
    if (c == u'%' && i + 2 < encodedPath.size() && HexValue(encodedPath[i + 1]) >= 0 &&
        HexValue(encodedPath[i + 2]) >= 0) {
      bytes += static_cast<char>(HexValue(encodedPath[i + 1]) * 16 + HexValue(encodedPath[i + 2]));
      i += 2;
    } else {
      bytes += ToUtf8(std::u16string_view(&encodedPath[i], 1));
    }
  }
  std::u16string path = FromUtf8(bytes);
  if (delim != u'/') {
    // "/E:/Docs/x" is the drive path "E:\Docs\x"; a host makes it a UNC path.
    if (path.size() >= 3 && path[0] == u'/' && path[2] == u':') path.erase(0, 1);
    for (auto& c : path)
      if (c == u'/') c = delim;
    if (!host.empty() && host != u"localhost")
      path = std::u16string(2, delim) + std::u16string(host) + path;
  } else if (!host.empty() && host != u"localhost") {
    return std::nullopt;  // a file on another machine has no local path here
  }
  return path;
}

namespace {

// The path with ".", ".." and symbolic links resolved, or nothing when it has none.
std::optional<std::filesystem::path> Resolve(const std::u16string& path) {
  namespace fs = std::filesystem;
  // No file name holds a NUL: the system would read such a path only up to it, so what was
  // checked here would not be what gets opened.
  if (path.find(u'\0') != std::u16string::npos) return std::nullopt;
  std::error_code error;
  try {
    // Text that has no file name form (a lone surrogate) throws on the way to a path.
    fs::path resolved = fs::weakly_canonical(fs::path(path), error);
    if (error) return std::nullopt;
    return resolved;
  } catch (const fs::filesystem_error&) {
    return std::nullopt;
  }
}

}  // namespace

TResolvedFolder::TResolvedFolder(const std::u16string& folder) : folder_(Resolve(folder)) {}

bool TResolvedFolder::Contains(const std::u16string& path) const {
  namespace fs = std::filesystem;
  if (!folder_) return false;
  const auto resolvedPath = Resolve(path);
  if (!resolvedPath) return false;
  const fs::path relative = resolvedPath->lexically_relative(*folder_);
  if (relative.empty() || relative.is_absolute()) return false;
  return *relative.begin() != fs::path("..");
}

bool IsInsideFolder(const std::u16string& path, const std::u16string& folder) {
  return TResolvedFolder(folder).Contains(path);
}

}  // namespace dochost
