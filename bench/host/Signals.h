/*
 * Supplies the time at which a page reports itself painted, by two routes. A copied xdg-open
 * program writes lines to a text file, which FirstRecord searches by URL prefix; Beacon instead
 * listens on a loopback port and notes when an HTTP request arrives. The time passes from its
 * serving thread to the caller through an atomic in which 0 means not yet.
 */
#pragma once

// The pages' signals: the opener stand-in's records and the beacon for a browser without a host.

#include "bench/host/Common.h"

namespace dochost::bench {

// The first "TIME URL" line the stand-in xdg-open wrote.
inline std::optional<std::pair<std::int64_t, std::string>> FirstRecord(const fs::path& file,
                                                                       const std::string& prefix) {
  std::ifstream in(file);
  std::string line;
  while (std::getline(in, line)) {
    const auto space = line.find(' ');
    if (space == std::string::npos) continue;
    const std::string url = line.substr(space + 1);
    if (url.rfind(prefix, 0) == 0) return std::make_pair(std::stoll(line.substr(0, space)), url);
  }
  return {};
}

// The stand-in records into "opened" beside itself.
inline void WriteStandIn(const fs::path& bin) {
  fs::create_directories(bin);
  fs::copy_file(DOCHOST_OPENER_STANDIN, bin / "xdg-open");
  fs::permissions(bin / "xdg-open", fs::perms::owner_all);
}

// Records when the first request for /painted arrives, for a browser that has no host.
class Beacon {
 public:
  Beacon() {
    fd_ = socket(AF_INET, SOCK_STREAM, 0);
    const int one = 1;
    setsockopt(fd_, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (bind(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        listen(fd_, 16) != 0)
      Fail("cannot listen on 127.0.0.1");
    socklen_t length = sizeof address;
    // bind was given port 0, so the kernel chose a free port, which is read back here.
    getsockname(fd_, reinterpret_cast<sockaddr*>(&address), &length);
    port_ = ntohs(address.sin_port);
    thread_ = std::thread([this] { serve(); });
  }
  ~Beacon() {
    // The flag must be set first: shutdown makes a blocked accept fail, and serve() leaves its
    // loop only if it then finds stop_ set.
    stop_ = true;
    shutdown(fd_, SHUT_RDWR);
    close(fd_);
    thread_.join();
  }
  int port() const { return port_; }
  void reset() { painted_ = 0; }
  std::int64_t painted() const { return painted_; }

 private:
  void serve() {
    while (!stop_) {
      const int client = accept(fd_, nullptr, nullptr);
      if (client < 0) continue;
      std::string request;
      char buffer[2048];
      while (request.find("\r\n\r\n") == std::string::npos) {
        const ssize_t got = recv(client, buffer, sizeof buffer, 0);
        if (got <= 0) break;
        request.append(buffer, static_cast<std::size_t>(got));
      }
      // Later requests do not move the time until reset() clears it.
      if (request.rfind("GET /painted", 0) == 0 && painted_ == 0) painted_ = NowNs();
      const char reply[] =
          "HTTP/1.1 204 No Content\r\nCache-Control: no-store\r\nConnection: close\r\n\r\n";
      send(client, reply, sizeof reply - 1, MSG_NOSIGNAL);
      close(client);
    }
  }

  int fd_ = -1;
  int port_ = 0;
  std::atomic<bool> stop_{false};
  std::atomic<std::int64_t> painted_{0};
  std::thread thread_;
};

}  // namespace dochost::bench
