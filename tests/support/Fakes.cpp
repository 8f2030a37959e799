/*
 * Reads files back for tests and gives each TempFolder object its own randomly named directory,
 * which lives from constructor to destructor.
 */
#include "tests/support/Fakes.h"

#include <fstream>
#include <random>
#include <sstream>
#include <stdexcept>

namespace dochost::testing {

std::string ReadFile(const std::filesystem::path& path) {
  // Binary mode keeps line endings as stored, so tests can compare exact bytes.
  std::ifstream in(path, std::ios::binary);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

TempFolder::TempFolder() {
  const std::filesystem::path base = std::filesystem::temp_directory_path();
  std::random_device seed;
  std::mt19937_64 random(seed());
  static constexpr char kDigits[] = "0123456789abcdefghijklmnopqrstuvwxyz";
  // create_directory answers false for a name that exists already: then another one is drawn.
  for (int attempt = 0; attempt < 100; ++attempt) {
    std::string name = "dochost-test-";
    // sizeof counts the terminating null, so 37 - 1 leaves indexes 0 to 35.
    for (int i = 0; i < 12; ++i) name += kDigits[random() % (sizeof kDigits - 1)];
    if (std::filesystem::create_directory(base / name)) {
      // Resolves symbolic links, which needs the folder to exist already.
      path_ = std::filesystem::canonical(base / name);
      return;
    }
  }
  throw std::runtime_error("no free temporary folder name under " + base.string());
}

TempFolder::~TempFolder() {
  std::error_code ignored;
  // Without owner rights on the folder, its entries could not be deleted; the error code overloads
  // keep filesystem errors from throwing out of the destructor.
  std::filesystem::permissions(path_, std::filesystem::perms::owner_all,
                               std::filesystem::perm_options::add, ignored);
  std::filesystem::remove_all(path_, ignored);
}

std::u16string TempFolder::u16() const {
  return path_.u16string() + kNativeDelim;
}

}  // namespace dochost::testing
