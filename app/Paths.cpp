#include "app/Paths.h"

#include <filesystem>
#include <iterator>
#include <system_error>
#include <type_traits>
#include <utility>
#include <vector>

#include "base/Text.h"

namespace dochost {

std::u16string ExtractFilePath(std::u16string_view path, std::u16string_view delimiters) {
  const auto cut = path.find_last_of(delimiters);
  if (cut == std::u16string_view::npos) return {};
  return std::u16string(path.substr(0, cut + 1));
}

std::u16string FolderUrl(std::u16string_view pageUrl) {
  return ExtractFilePath(pageUrl, u"/");
}

std::u16string IncludeTrailingPathDelimiter(std::u16string path, char16_t delim) {
  if (path.empty() || path.back() != delim) path += delim;
  return path;
}

std::u16string ExecutableFolder(const TSystem& system) {
  const auto args = system.ParamStrs();
  const std::u16string exe = args.empty() ? std::u16string() : args.front();
  return IncludeTrailingPathDelimiter(ExtractFilePath(exe, system.FolderDelimiters()),
                                      system.PathDelim());
}

namespace {

bool IsUnreserved(unsigned char c) {
  return IsAsciiLetterOrDigit(c) || c == '-' || c == '.' || c == '_' || c == '~';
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

namespace {

// A local file URL's parts: the host and the path's bytes with percent escapes decoded.
struct FileUrlParts {
  std::u16string host;
  std::string bytes;
};

std::optional<FileUrlParts> SplitFileUrl(std::u16string_view url) {
  constexpr std::u16string_view kScheme = u"file://";
  if (url.size() < kScheme.size() || AsciiLower(url.substr(0, kScheme.size())) != kScheme)
    return std::nullopt;
  std::u16string_view rest = url.substr(kScheme.size());
  // Query and fragment are not part of the path.
  rest = rest.substr(0, rest.find_first_of(u"?#"));
  const auto slash = rest.find(u'/');
  FileUrlParts parts;
  parts.host = std::u16string(rest.substr(0, slash));
  std::u16string_view encodedPath = slash == std::u16string_view::npos ? u"" : rest.substr(slash);
  for (std::size_t i = 0; i < encodedPath.size(); ++i) {
    const char16_t c = encodedPath[i];
    if (c == u'%' && i + 2 < encodedPath.size() && HexDigitValue(encodedPath[i + 1]) >= 0 &&
        HexDigitValue(encodedPath[i + 2]) >= 0) {
      parts.bytes += static_cast<char>(HexDigitValue(encodedPath[i + 1]) * 16 +
                                       HexDigitValue(encodedPath[i + 2]));
      i += 2;
    } else if (c >= 0xD800 && c <= 0xDFFF) {
      // A surrogate pair is one character; a lone one names no file.
      if (c > 0xDBFF || i + 1 >= encodedPath.size() || encodedPath[i + 1] < 0xDC00 ||
          encodedPath[i + 1] > 0xDFFF)
        return std::nullopt;
      parts.bytes += ToUtf8(encodedPath.substr(i, 2));
      ++i;
    } else {
      parts.bytes += ToUtf8(std::u16string_view(&encodedPath[i], 1));
    }
  }
  return parts;
}

bool IsLocalHost(std::u16string_view host) {
  return host.empty() || host == u"localhost";
}

}  // namespace

std::optional<std::u16string> PathFromFileUrl(std::u16string_view url, char16_t delim) {
  const auto parts = SplitFileUrl(url);
  // Bytes that are not UTF-8 have no text form: a replacement character would name another file.
  if (!parts || !IsValidUtf8(parts->bytes)) return std::nullopt;
  std::u16string path = FromUtf8(parts->bytes);
  if (delim != u'/') {
    // "/E:/Docs/x" is the drive path "E:\Docs\x"; a host makes it a UNC path.
    if (path.size() >= 3 && path[0] == u'/' && path[2] == u':') path.erase(0, 1);
    for (auto& c : path)
      if (c == u'/') c = delim;
    if (!IsLocalHost(parts->host)) path = std::u16string(2, delim) + parts->host + path;
  } else if (!IsLocalHost(parts->host)) {
    return std::nullopt;  // a file on another machine has no local path here
  }
  return path;
}

std::optional<std::filesystem::path> FilePathFromFileUrl(std::u16string_view url, char16_t delim) {
  namespace fs = std::filesystem;
  const auto parts = SplitFileUrl(url);
  // A replacement character is what a lossy conversion on the way leaves of a byte that is not
  // UTF-8: the file actually opened may be another one, so no such name is judged.
  if (!parts || parts->bytes.find("\xEF\xBF\xBD") != std::string::npos) return std::nullopt;
  if constexpr (std::is_same_v<fs::path::value_type, char>) {
    if (!IsLocalHost(parts->host) || delim != u'/') return std::nullopt;
    // The bytes as they are: a file name here is bytes, and these are the ones opened.
    return fs::path(std::u8string(parts->bytes.begin(), parts->bytes.end()));
  } else {
    // File names are UTF-16 here: UTF-8 that does not decode names no file.
    const auto path = PathFromFileUrl(url, delim);
    if (!path) return std::nullopt;
    try {
      return fs::path(*path);
    } catch (const fs::filesystem_error&) {
      return std::nullopt;
    }
  }
}

namespace {

// Links followed for one path before it counts as a loop; the system gives up after as many.
constexpr int kMaxLinks = 40;

// Queues the components of `path` so that the first is taken next.
void PushComponents(std::vector<std::filesystem::path>& pending,
                    const std::filesystem::path& path) {
  // Collected first: a path's iterator need not hand out lasting references when walked back.
  std::vector<std::filesystem::path> parts(path.begin(), path.end());
  pending.insert(pending.end(), std::make_move_iterator(parts.rbegin()),
                 std::make_move_iterator(parts.rend()));
}

// The absolute path with ".", ".." and symbolic links resolved one component at a time, the
// way opening it walks it. A link is followed even when its target does not exist (yet): it
// still leads there once someone creates it. A component that does not exist is taken as
// written, and a later ".." takes it back off.
std::optional<std::filesystem::path> ResolveComponents(const std::filesystem::path& path) {
  namespace fs = std::filesystem;
  std::error_code error;
  const fs::path absolute = fs::absolute(path, error);
  if (error) return std::nullopt;
  fs::path resolved = absolute.root_path();
  std::vector<fs::path> pending;
  PushComponents(pending, absolute.relative_path());
  int links = 0;
  // How many components at the end of `resolved` do not exist: nothing below them does either.
  std::size_t missing = 0;
  while (!pending.empty()) {
    const fs::path part = std::move(pending.back());
    pending.pop_back();
    if (part.empty() || part == ".") continue;
    if (part == "..") {
      // What exists in `resolved` holds no links, so its parent is where ".." really leads.
      resolved = resolved.parent_path();
      if (missing > 0) --missing;
      continue;
    }
    fs::path next = resolved / part;
    if (missing > 0) {
      resolved = std::move(next);
      ++missing;
      continue;
    }
    const fs::file_status status = fs::symlink_status(next, error);
    // Neither there nor missing (a folder that may not be searched): where it leads is unknown.
    if (!fs::status_known(status)) return std::nullopt;
    if (fs::is_symlink(status)) {
      if (++links > kMaxLinks) return std::nullopt;
      const fs::path target = fs::read_symlink(next, error);
      if (error) return std::nullopt;
      // "C:x" is relative to that drive's own current folder, which is not known here.
      if (target.has_root_name() && !target.has_root_directory()) return std::nullopt;
      if (target.has_root_directory())
        resolved = target.has_root_name() ? target.root_path()
                                          : resolved.root_name() / target.root_directory();
      PushComponents(pending, target.relative_path());
      continue;
    }
    resolved = std::move(next);
    if (!fs::exists(status)) ++missing;
  }
  return resolved;
}

// The path with ".", ".." and symbolic links resolved, or nothing when it has none.
std::optional<std::filesystem::path> Resolve(const std::filesystem::path& path) {
  namespace fs = std::filesystem;
  // No file name holds a NUL: the system would read such a path only up to it, so what was
  // checked here would not be what gets opened.
  if (path.native().find(fs::path::value_type{}) != fs::path::string_type::npos)
    return std::nullopt;
  std::error_code error;
  try {
    const auto physical = ResolveComponents(path);
    if (!physical) return std::nullopt;
    // Where the library reports no links, this is the only resolution the path gets.
    fs::path resolved = fs::weakly_canonical(*physical, error);
    if (error) return std::nullopt;
    return resolved;
  } catch (const fs::filesystem_error&) {
    return std::nullopt;
  }
}

std::optional<std::filesystem::path> Resolve(const std::u16string& path) {
  namespace fs = std::filesystem;
  try {
    // Text that has no file name form (a lone surrogate) throws on the way to a path.
    return Resolve(fs::path(path));
  } catch (const fs::filesystem_error&) {
    return std::nullopt;
  }
}

}  // namespace

TResolvedFolder::TResolvedFolder(const std::u16string& folder) : folder_(Resolve(folder)) {}

bool TResolvedFolder::Contains(const std::u16string& path) const {
  namespace fs = std::filesystem;
  try {
    return Contains(fs::path(path));
  } catch (const fs::filesystem_error&) {
    return false;  // text with no file name form (a lone surrogate)
  }
}

bool TResolvedFolder::Contains(const std::filesystem::path& path) const {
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
