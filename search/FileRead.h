#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>

namespace dochost::search {

// Why a file was not read.
enum class TFileProblem { None, CannotOpen, NotAFile, TooLarge, CannotRead };

struct TFileBytes {
  std::optional<std::string> bytes;
  TFileProblem problem = TFileProblem::None;
};

// The bytes of a regular file of at most `limit` bytes. Anything else is refused without
// waiting: a named pipe, a device or a socket is opened without blocking and left unread, and a
// file larger than the limit (a sparse one included) is not read at all.
TFileBytes ReadRegularFile(const std::filesystem::path& path, std::size_t limit);

}  // namespace dochost::search
