// Reading a page's file with the system's own calls: the standard library's streams cannot open
// a file without blocking, nor say what a file is once it is open.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "search/FileRead.h"

namespace dochost::search {

namespace {

class TDescriptor {
 public:
  explicit TDescriptor(int fd) : fd_(fd) {}
  ~TDescriptor() {
    if (fd_ >= 0) close(fd_);
  }
  TDescriptor(const TDescriptor&) = delete;
  TDescriptor& operator=(const TDescriptor&) = delete;
  int get() const { return fd_; }

 private:
  int fd_;
};

}  // namespace

TFileBytes ReadRegularFile(const std::filesystem::path& path, std::size_t limit) {
  TFileBytes result;
  // Without blocking: opening a named pipe for reading would wait for a writer.
  const TDescriptor file(open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
  if (file.get() < 0) {
    result.problem = TFileProblem::CannotOpen;
    return result;
  }
  struct stat status {};
  if (fstat(file.get(), &status) != 0) {
    result.problem = TFileProblem::CannotRead;
    return result;
  }
  if (!S_ISREG(status.st_mode)) {
    result.problem = TFileProblem::NotAFile;
    return result;
  }
  if (status.st_size < 0 || static_cast<unsigned long long>(status.st_size) > limit) {
    result.problem = TFileProblem::TooLarge;
    return result;
  }
  std::string bytes(static_cast<std::size_t>(status.st_size), '\0');
  std::size_t done = 0;
  // Read to its end, which may have moved since: a file that grew past the limit is refused.
  for (;;) {
    if (done == bytes.size()) {
      if (bytes.size() > limit) {
        result.problem = TFileProblem::TooLarge;
        return result;
      }
      bytes.resize(bytes.size() + 4096);
    }
    const ssize_t count = read(file.get(), bytes.data() + done, bytes.size() - done);
    if (count < 0) {
      if (errno == EINTR) continue;
      result.problem = TFileProblem::CannotRead;
      return result;
    }
    if (count == 0) break;
    done += static_cast<std::size_t>(count);
  }
  if (done > limit) {
    result.problem = TFileProblem::TooLarge;
    return result;
  }
  bytes.resize(done);
  result.bytes = std::move(bytes);
  return result;
}

}  // namespace dochost::search
