/*
 * Header-only helpers for time, text, fatal errors and scratch folders. Fail ends the whole
 * process with exit code 1, so code after a failed check can rely on the check having held.
 */
#pragma once

// What every part of the host benchmark uses: clocks, failures, temporary folders.

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <unordered_set>
#include <vector>

namespace dochost::bench {

namespace fs = std::filesystem;
using Env = std::map<std::string, std::string>;

constexpr int kTimeoutMs = 60000;

inline std::int64_t NowNs() {
  timespec t{};
  clock_gettime(CLOCK_REALTIME, &t);
  // Widened before multiplying, so the product is computed in 64 bits whatever the width of
  // time_t.
  return static_cast<std::int64_t>(t.tv_sec) * 1000000000 + t.tv_nsec;
}

inline void SleepMs(int ms) {
  std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

[[noreturn]] inline void Fail(const std::string& message) {
  std::cerr << "host_bench: " << message << "\n";
  std::exit(1);
}

// Empty parts are dropped: "a,,b" split at a comma gives a and b, and empty text gives an empty
// list.
inline std::vector<std::string> Split(const std::string& text, char separator) {
  std::vector<std::string> parts;
  std::string part;
  std::istringstream in(text);
  while (std::getline(in, part, separator))
    if (!part.empty()) parts.push_back(part);
  return parts;
}

// Owns its folder and removes it when destroyed; a copy would delete the folder while the other
// object still used it.
class TempDir {
 public:
  TempDir() {
    std::string pattern = (fs::temp_directory_path() / "host_bench.XXXXXX").string();
    if (!mkdtemp(pattern.data())) Fail("cannot create a temporary folder");
    // mkdtemp has replaced the X characters in place, so the pattern now holds the real path.
    path_ = pattern;
  }
  ~TempDir() {
    std::error_code ignored;
    fs::remove_all(path_, ignored);
  }
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  const fs::path& path() const { return path_; }

 private:
  fs::path path_;
};

}  // namespace dochost::bench
