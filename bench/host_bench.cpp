// Runs dochost, the bare engine program and Chromium as separate processes and measures what a
// reader notices: how long until the start page is painted, how much memory the whole process
// tree holds once it is, and how fast pages get answers to their commands. Prints markdown.
//
//   host_bench startup   [options] VARIANT...   cold start and memory, runs interleaved
//   host_bench roundtrip [options] [VARIANT...] getlanguage:// round trips, page-measured
//   host_bench burst     [options]              10,000 commands in one loop, checked in the log
//
// Options: --dochost FILE --bare FILE --pages DIR --display :N --runs N --settle-ms N
//          --out FILE (the table) --summary FILE (NAME=VALUE lines appended) --verbose
// A VARIANT is LABEL|KIND[|NAME=VALUE...]: KIND is dochost, bare or chromium (or a path to
// another bare program); NAME=VALUE sets (an empty VALUE unsets) an environment variable of
// the program, NAME=@display sets it to the --display value, and ARGS=... adds command-line
// arguments (Chromium only; the Qt programs take engine switches from their environment).
//
// Each program starts as a fresh process in a session of its own, from a folder holding the
// page as index.htm, with an empty home folder. The start page signals once it was painted:
// the Qt programs hand "http://painted" to a stand-in xdg-open that appends "TIME URL" to a
// file; Chromium loads an image from a recorder on 127.0.0.1 instead. Start-up time is from
// just before the process is created to that signal (both on CLOCK_REALTIME).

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

namespace {

namespace fs = std::filesystem;
using Env = std::map<std::string, std::string>;

constexpr int kTimeoutMs = 60000;

std::int64_t NowNs() {
  timespec t{};
  clock_gettime(CLOCK_REALTIME, &t);
  return static_cast<std::int64_t>(t.tv_sec) * 1000000000 + t.tv_nsec;
}

void SleepMs(int ms) {
  std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

[[noreturn]] void Fail(const std::string& message) {
  std::cerr << "host_bench: " << message << "\n";
  std::exit(1);
}

std::vector<std::string> Split(const std::string& text, char separator) {
  std::vector<std::string> parts;
  std::string part;
  std::istringstream in(text);
  while (std::getline(in, part, separator))
    if (!part.empty()) parts.push_back(part);
  return parts;
}

class TempDir {
 public:
  TempDir() {
    std::string pattern = (fs::temp_directory_path() / "host_bench.XXXXXX").string();
    if (!mkdtemp(pattern.data())) Fail("cannot create a temporary folder");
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

// ---------------------------------------------------------------------------------------------
// Statistics

double Median(std::vector<double> values) {
  if (values.empty()) return NAN;
  std::sort(values.begin(), values.end());
  const std::size_t n = values.size();
  return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

std::string Fixed(double value, int digits) {
  if (std::isnan(value)) return "–";
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%.*f", digits, value);
  return buffer;
}

// "median (min–max)".
std::string Summary(const std::vector<double>& values, int digits) {
  if (values.empty()) return "–";
  const auto [low, high] = std::minmax_element(values.begin(), values.end());
  return Fixed(Median(values), digits) + " (" + Fixed(*low, digits) + "–" + Fixed(*high, digits) +
         ")";
}

// NAME=VALUE lines for bench/run.sh's comparison with the targets (--summary FILE).
std::map<std::string, std::string>& SummaryValues() {
  static std::map<std::string, std::string> values;
  return values;
}

// ---------------------------------------------------------------------------------------------
// Processes

pid_t Spawn(const std::vector<std::string>& argv, const Env& env, const fs::path& output) {
  std::vector<char*> args;
  for (const std::string& arg : argv) args.push_back(const_cast<char*>(arg.c_str()));
  args.push_back(nullptr);
  std::vector<std::string> envText;
  for (const auto& [name, value] : env) envText.push_back(name + "=" + value);
  std::vector<char*> envp;
  for (std::string& entry : envText) envp.push_back(entry.data());
  envp.push_back(nullptr);

  const pid_t pid = fork();
  if (pid < 0) Fail("fork failed");
  if (pid == 0) {
    setsid();
    const int fd = open(output.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0600);
    if (fd >= 0) {
      dup2(fd, 1);
      dup2(fd, 2);
      close(fd);
    }
    execvpe(args[0], args.data(), envp.data());
    _exit(127);
  }
  return pid;
}

struct ProcStat {
  pid_t pid;
  pid_t ppid;
  pid_t session;
};

std::vector<ProcStat> AllProcesses() {
  std::vector<ProcStat> all;
  for (const auto& entry : fs::directory_iterator("/proc")) {
    const std::string name = entry.path().filename().string();
    if (name.empty() || !std::all_of(name.begin(), name.end(), ::isdigit)) continue;
    std::ifstream in(entry.path() / "stat");
    std::string text;
    if (!std::getline(in, text)) continue;
    // "pid (comm) state ppid pgrp session ..."; comm may hold spaces and parentheses.
    const auto close = text.rfind(')');
    if (close == std::string::npos) continue;
    std::istringstream rest(text.substr(close + 2));
    char state = 0;
    long ppid = 0, pgrp = 0, session = 0;
    rest >> state >> ppid >> pgrp >> session;
    all.push_back({static_cast<pid_t>(std::stol(name)), static_cast<pid_t>(ppid),
                   static_cast<pid_t>(session)});
  }
  return all;
}

// The process, its descendants and whatever else runs in its session (which it leads).
std::vector<pid_t> ProcessTree(pid_t root) {
  const std::vector<ProcStat> all = AllProcesses();
  std::set<pid_t> tree = {root};
  for (bool grown = true; grown;) {
    grown = false;
    for (const ProcStat& p : all)
      if ((tree.count(p.ppid) || p.session == root) && tree.insert(p.pid).second) grown = true;
  }
  return {tree.begin(), tree.end()};
}

struct Memory {
  double pssMb = 0;
  double rssMb = 0;
  // The tree's distinct physical pages: what PSS would be if no program outside the tree mapped
  // the same library pages (other engineers' browser engines lower PSS and USS, not this).
  double ownMb = 0;
  int processes = 0;
  std::string names;
};

// The number of distinct physical pages the processes have resident (from /proc/PID/pagemap,
// which gives page frame numbers to root only).
std::size_t DistinctPages(const std::vector<pid_t>& pids) {
  const std::uint64_t pageSize = static_cast<std::uint64_t>(sysconf(_SC_PAGESIZE));
  std::unordered_set<std::uint64_t> frames;
  std::vector<std::uint64_t> entries;
  for (const pid_t pid : pids) {
    const std::string base = "/proc/" + std::to_string(pid);
    const int pagemap = open((base + "/pagemap").c_str(), O_RDONLY);
    if (pagemap < 0) continue;
    std::ifstream smaps(base + "/smaps");
    std::string line;
    std::uint64_t start = 0, end = 0;
    while (std::getline(smaps, line)) {
      unsigned long long a = 0, b = 0;
      long kb = 0;
      if (std::sscanf(line.c_str(), "%llx-%llx ", &a, &b) == 2 && line.find('-') < 17) {
        start = a;
        end = b;
      } else if (std::sscanf(line.c_str(), "Rss: %ld kB", &kb) == 1 && kb > 0) {
        // Only mappings with resident pages are read.
        for (std::uint64_t page = start / pageSize; page < end / pageSize;) {
          const std::uint64_t count = std::min<std::uint64_t>(end / pageSize - page, 65536);
          entries.resize(count);
          const ssize_t got = pread(pagemap, entries.data(), count * 8, page * 8);
          if (got <= 0) break;
          for (std::size_t i = 0; i < static_cast<std::size_t>(got) / 8; ++i)
            if (entries[i] >> 63) frames.insert(entries[i] & ((std::uint64_t{1} << 55) - 1));
          page += count;
        }
      }
    }
    close(pagemap);
  }
  return frames.size();
}

Memory TreeMemory(pid_t root) {
  Memory memory;
  std::map<std::string, int> names;
  for (const pid_t pid : ProcessTree(root)) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/smaps_rollup");
    std::string line;
    bool counted = false;
    while (std::getline(in, line)) {
      long kb = 0;
      if (std::sscanf(line.c_str(), "Pss: %ld kB", &kb) == 1) {
        memory.pssMb += kb / 1024.0;
        counted = true;
      } else if (std::sscanf(line.c_str(), "Rss: %ld kB", &kb) == 1) {
        memory.rssMb += kb / 1024.0;
      }
    }
    if (!counted) continue;
    ++memory.processes;
    std::ifstream comm("/proc/" + std::to_string(pid) + "/comm");
    std::string name;
    std::getline(comm, name);
    ++names[name];
  }
  memory.ownMb = static_cast<double>(DistinctPages(ProcessTree(root))) *
                 static_cast<double>(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
  for (const auto& [name, count] : names)
    memory.names += (memory.names.empty() ? "" : ", ") + name + " ×" + std::to_string(count);
  return memory;
}

void KillTree(pid_t root) {
  for (int round = 0; round < 3; ++round) {
    const std::vector<pid_t> tree = ProcessTree(root);
    kill(-root, SIGKILL);
    for (const pid_t pid : tree) kill(pid, SIGKILL);
    SleepMs(20);
  }
  int status = 0;
  waitpid(root, &status, 0);
}

// ---------------------------------------------------------------------------------------------
// Signals from the pages

// The first "TIME URL" line the stand-in xdg-open wrote.
std::optional<std::pair<std::int64_t, std::string>> FirstRecord(const fs::path& file,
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
void WriteStandIn(const fs::path& bin) {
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
    getsockname(fd_, reinterpret_cast<sockaddr*>(&address), &length);
    port_ = ntohs(address.sin_port);
    thread_ = std::thread([this] { serve(); });
  }
  ~Beacon() {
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

// ---------------------------------------------------------------------------------------------
// X windows (the burst runs the host on a virtual display so that its window can be closed the
// way a window manager closes it, which makes it write its log)

struct XWindowInfo {
  Window id;
  std::string title;
};

std::vector<XWindowInfo> ViewableWindowsOf(Display* display, pid_t pid) {
  const Atom pidAtom = XInternAtom(display, "_NET_WM_PID", False);
  const Atom nameAtom = XInternAtom(display, "_NET_WM_NAME", False);
  const Atom utf8 = XInternAtom(display, "UTF8_STRING", False);
  std::vector<XWindowInfo> found;
  std::vector<Window> pending = {DefaultRootWindow(display)};
  while (!pending.empty()) {
    const Window window = pending.back();
    pending.pop_back();
    Atom type = None;
    int format = 0;
    unsigned long items = 0, after = 0;
    unsigned char* data = nullptr;
    if (XGetWindowProperty(display, window, pidAtom, 0, 1, False, XA_CARDINAL, &type, &format,
                           &items, &after, &data) == Success &&
        data) {
      const bool match = items == 1 && static_cast<pid_t>(*reinterpret_cast<long*>(data)) == pid;
      XFree(data);
      XWindowAttributes attributes{};
      if (match && XGetWindowAttributes(display, window, &attributes) &&
          attributes.map_state == IsViewable) {
        std::string title;
        data = nullptr;
        if (XGetWindowProperty(display, window, nameAtom, 0, 4096, False, utf8, &type, &format,
                               &items, &after, &data) == Success &&
            data) {
          title.assign(reinterpret_cast<char*>(data), items);
          XFree(data);
        }
        found.push_back({window, title});
      }
    }
    Window root = 0, parent = 0;
    Window* children = nullptr;
    unsigned int count = 0;
    if (XQueryTree(display, window, &root, &parent, &children, &count)) {
      for (unsigned int i = 0; i < count; ++i) pending.push_back(children[i]);
      if (children) XFree(children);
    }
  }
  return found;
}

void CloseWindow(Display* display, Window window) {
  XEvent event{};
  event.xclient.type = ClientMessage;
  event.xclient.window = window;
  event.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
  event.xclient.format = 32;
  event.xclient.data.l[0] = static_cast<long>(XInternAtom(display, "WM_DELETE_WINDOW", False));
  event.xclient.data.l[1] = CurrentTime;
  XSendEvent(display, window, False, NoEventMask, &event);
  XFlush(display);
}

// ---------------------------------------------------------------------------------------------
// Programs

struct Options {
  std::string summary;
  std::string dochost;
  std::string bare;
  fs::path pages;
  std::string display;
  std::string out;
  int runs = 10;
  int settleMs = 1000;
  bool verbose = false;
  std::vector<std::string> variants;
};

struct Variant {
  std::string label;
  std::string kind;  // dochost, bare, chromium, or the path of a bare-like program
  Env env;
  std::vector<std::string> args;
};

Variant ParseVariant(const std::string& text, const Options& options) {
  std::vector<std::string> parts;
  std::string part;
  std::istringstream in(text);
  while (std::getline(in, part, '|')) parts.push_back(part);
  if (parts.size() < 2) Fail("a variant is LABEL|KIND[|NAME=VALUE...]: " + text);
  Variant variant{parts[0], parts[1], {}, {}};
  for (std::size_t i = 2; i < parts.size(); ++i) {
    const auto equals = parts[i].find('=');
    if (equals == std::string::npos) Fail("not NAME=VALUE: " + parts[i]);
    const std::string name = parts[i].substr(0, equals);
    std::string value = parts[i].substr(equals + 1);
    if (value == "@display") value = options.display;
    if (name == "ARGS")
      for (const std::string& arg : Split(value, ' ')) variant.args.push_back(arg);
    else
      variant.env[name] = value;
  }
  return variant;
}

bool IsChromium(const Variant& variant) {
  return variant.kind == "chromium";
}

// One program set up in its own folders, started as often as needed.
class Program {
 public:
  Program(const Variant& variant, const Options& options, const fs::path& page)
      : variant_(variant), options_(options) {
    fs::create_directories(docs());
    fs::copy_file(page, docs() / "index.htm");
    if (variant.kind == "dochost") fs::copy_file(options.dochost, docs() / "dochost");
    WriteStandIn(bin());
  }

  fs::path docs() const { return folder_.path() / "docs"; }
  fs::path bin() const { return folder_.path() / "bin"; }
  fs::path record() const { return bin() / "opened"; }
  fs::path output() const { return folder_.path() / "output.txt"; }

  // Starts the program afresh; returns the time just before it was created.
  std::int64_t start(const std::vector<std::string>& hostArguments, int beaconPort) {
    std::error_code ignored;
    fs::remove(record(), ignored);
    home_.emplace();
    runtime_.emplace();
    profile_.emplace();
    fs::create_directories(home_->path() / "home");

    Env env = {{"PATH", bin().string() + ":/usr/bin:/bin"},
               {"HOME", (home_->path() / "home").string()},
               {"LANG", "C.UTF-8"},
               {"XDG_RUNTIME_DIR", runtime_->path().string()}};
    std::vector<std::string> argv;
    const std::string page = (docs() / "index.htm").string();
    if (IsChromium(variant_)) {
      env["DISPLAY"] = options_.display;
      argv = {"chromium",
              "--app=file://" + page + "#beacon=" + std::to_string(beaconPort),
              "--no-sandbox",
              "--no-first-run",
              "--disable-background-networking",
              "--disable-component-update",
              "--disable-sync",
              "--window-size=1022,625",
              "--window-position=10,10",
              "--user-data-dir=" + profile_->path().string()};
      argv.insert(argv.end(), variant_.args.begin(), variant_.args.end());
    } else {
      env["QT_QPA_PLATFORM"] = "offscreen";
      if (geteuid() == 0) env["QTWEBENGINE_DISABLE_SANDBOX"] = "1";
      if (variant_.kind == "dochost") {
        argv = {(docs() / "dochost").string()};
        argv.insert(argv.end(), hostArguments.begin(), hostArguments.end());
      } else {
        argv = {variant_.kind == "bare" ? options_.bare : variant_.kind, page};
      }
    }
    for (const auto& [name, value] : variant_.env) {
      if (value.empty())
        env.erase(name);
      else
        env[name] = value;
    }
    const std::int64_t before = NowNs();
    pid_ = Spawn(argv, env, output());
    return before;
  }

  pid_t pid() const { return pid_; }

  void stop() {
    if (pid_ > 0) KillTree(pid_);
    pid_ = -1;
  }

  ~Program() { stop(); }

 private:
  const Variant variant_;
  const Options& options_;
  TempDir folder_;
  std::optional<TempDir> home_, runtime_, profile_;
  pid_t pid_ = -1;
};

// Waits for the first record with the prefix, or for the beacon when beacon is set.
std::optional<std::pair<std::int64_t, std::string>> WaitForSignal(const Program& program,
                                                                  const std::string& prefix,
                                                                  const Beacon* beacon) {
  const std::int64_t deadline = NowNs() + std::int64_t{kTimeoutMs} * 1000000;
  while (NowNs() < deadline) {
    if (beacon) {
      if (const std::int64_t at = beacon->painted()) return std::make_pair(at, "http://painted");
    } else if (auto record = FirstRecord(program.record(), prefix)) {
      return record;
    }
    int status = 0;
    if (waitpid(program.pid(), &status, WNOHANG) == program.pid()) return {};
    SleepMs(1);
  }
  return {};
}

std::string Tail(const fs::path& file) {
  std::ifstream in(file);
  std::vector<std::string> lines;
  std::string line;
  while (std::getline(in, line)) lines.push_back(line);
  std::string tail;
  for (std::size_t i = lines.size() > 15 ? lines.size() - 15 : 0; i < lines.size(); ++i)
    tail += "    " + lines[i] + "\n";
  return tail;
}

std::map<std::string, double> QueryFields(const std::string& url) {
  std::map<std::string, double> fields;
  const auto question = url.find('?');
  if (question == std::string::npos) return fields;
  for (const std::string& pair : Split(url.substr(question + 1), '&')) {
    const auto equals = pair.find('=');
    if (equals == std::string::npos) continue;
    fields[pair.substr(0, equals)] = std::atof(pair.substr(equals + 1).c_str());
  }
  return fields;
}

// ---------------------------------------------------------------------------------------------
// Start-up and memory

struct Sample {
  double startMs;
  Memory memory;
};

int Startup(const Options& options, std::ostream& out) {
  std::vector<Variant> variants;
  for (const std::string& text : options.variants) variants.push_back(ParseVariant(text, options));
  if (variants.empty()) Fail("startup needs at least one variant");
  for (const Variant& variant : variants)
    if (IsChromium(variant) && options.display.empty() && !variant.env.count("DISPLAY"))
      Fail("Chromium needs --display");

  Beacon beacon;
  std::vector<std::unique_ptr<Program>> programs;
  for (const Variant& variant : variants)
    programs.push_back(
        std::make_unique<Program>(variant, options, options.pages / "start" / "index.htm"));

  std::vector<std::vector<Sample>> samples(variants.size());
  // One unrecorded round first: it brings the programs' files into the page cache.
  for (int round = -1; round < options.runs; ++round) {
    for (std::size_t k = 0; k < variants.size(); ++k) {
      // The order rotates from round to round, so that none always follows the same one.
      const std::size_t i = (k + static_cast<std::size_t>(std::max(round, 0))) % variants.size();
      Program& program = *programs[i];
      beacon.reset();
      const std::int64_t before = program.start({}, beacon.port());
      const auto signal =
          WaitForSignal(program, "http://painted", IsChromium(variants[i]) ? &beacon : nullptr);
      if (!signal) {
        std::cerr << variants[i].label << ": no signal from the page; its output:\n"
                  << Tail(program.output());
        program.stop();
        return 1;
      }
      SleepMs(options.settleMs);
      const Memory memory = TreeMemory(program.pid());
      program.stop();
      const double ms = static_cast<double>(signal->first - before) / 1e6;
      if (options.verbose)
        std::cerr << (round < 0 ? "warm-up " : "") << variants[i].label << ": " << Fixed(ms, 0)
                  << " ms, PSS " << Fixed(memory.pssMb, 1) << " MB, own " << Fixed(memory.ownMb, 1)
                  << " MB, RSS " << Fixed(memory.rssMb, 1) << " MB, " << memory.names << "\n";
      if (round >= 0) samples[i].push_back({ms, memory});
      SleepMs(300);
    }
  }

  // The first variant is the one measured against the others: its figure divided by theirs.
  const std::string ratio = " | " + variants[0].label + " ÷ this";
  out << "| program | start to first paint, ms" << ratio << " | total PSS, MB" << ratio
      << " | distinct pages, MB" << ratio << " | total RSS, MB | processes |\n";
  out << "| --- | --- | --- | --- | --- | --- | --- | --- | --- |\n";
  for (std::size_t i = 0; i < variants.size(); ++i) {
    std::vector<double> ms, pss, own, rss, processes, msRatio, pssRatio, ownRatio;
    for (std::size_t r = 0; r < samples[i].size(); ++r) {
      const Sample& s = samples[i][r];
      ms.push_back(s.startMs);
      pss.push_back(s.memory.pssMb);
      own.push_back(s.memory.ownMb);
      rss.push_back(s.memory.rssMb);
      processes.push_back(s.memory.processes);
      msRatio.push_back(samples[0][r].startMs / s.startMs);
      pssRatio.push_back(samples[0][r].memory.pssMb / s.memory.pssMb);
      ownRatio.push_back(samples[0][r].memory.ownMb / s.memory.ownMb);
    }
    if (i > 0) {
      SummaryValues()["start_ratio_" + variants[i].label] = Summary(msRatio, 2);
      SummaryValues()["pss_ratio_" + variants[i].label] = Summary(pssRatio, 2);
      SummaryValues()["own_ratio_" + variants[i].label] = Summary(ownRatio, 2);
    }
    out << "| " << variants[i].label << " | " << Summary(ms, 0) << " | "
        << (i == 0 ? std::string("1") : Summary(msRatio, 2)) << " | " << Summary(pss, 1) << " | "
        << (i == 0 ? std::string("1") : Summary(pssRatio, 2)) << " | " << Summary(own, 1) << " | "
        << (i == 0 ? std::string("1") : Summary(ownRatio, 2)) << " | " << Summary(rss, 1) << " | "
        << Fixed(Median(processes), 0) << " |\n";
  }
  out << "\n"
      << options.runs << " runs of each, interleaved (after one unrecorded round); medians with "
      << "min–max. Each ratio is taken within a round (one run of each program, one after the "
      << "other) and summarised the same way.\n";
  return 0;
}

// ---------------------------------------------------------------------------------------------
// Command round trip and burst (dochost only)

int RoundTrip(const Options& options, std::ostream& out) {
  std::vector<Variant> variants;
  for (const std::string& text : options.variants) variants.push_back(ParseVariant(text, options));
  if (variants.empty()) variants.push_back({"dochost", "dochost", {}, {}});
  std::vector<std::unique_ptr<Program>> programs;
  for (const Variant& variant : variants)
    programs.push_back(
        std::make_unique<Program>(variant, options, options.pages / "roundtrip" / "index.htm"));
  struct Figures {
    std::vector<double> medians, p99s, maxima, firsts;
  };
  std::vector<Figures> figures(variants.size());
  for (int run = 0; run < options.runs; ++run) {
    for (std::size_t i = 0; i < variants.size(); ++i) {
      Program& program = *programs[i];
      program.start({}, 0);
      const auto result = WaitForSignal(program, "http://result/roundtrip", nullptr);
      program.stop();
      if (!result) {
        std::cerr << variants[i].label << ": no round-trip result from the page; its output:\n"
                  << Tail(program.output());
        return 1;
      }
      auto fields = QueryFields(result->second);
      if (fields["trips"] != 1000) Fail("round trip: unexpected result " + result->second);
      if (options.verbose) std::cerr << variants[i].label << ": " << result->second << "\n";
      figures[i].medians.push_back(fields["median"]);
      figures[i].p99s.push_back(fields["p99"]);
      figures[i].maxima.push_back(fields["max"]);
      figures[i].firsts.push_back(fields["first"]);
      SleepMs(300);
    }
  }
  SummaryValues()["roundtrip_median"] = Summary(figures[0].medians, 3);
  SummaryValues()["roundtrip_p99"] = Summary(figures[0].p99s, 3);
  out << "| program | median of 1,000 trips, ms | 99th percentile, ms | slowest trip, ms | first "
         "trip, ms |\n| --- | --- | --- | --- | --- |\n";
  for (std::size_t i = 0; i < variants.size(); ++i)
    out << "| " << variants[i].label << " | " << Summary(figures[i].medians, 3) << " | "
        << Summary(figures[i].p99s, 3) << " | " << Summary(figures[i].maxima, 3) << " | "
        << Summary(figures[i].firsts, 3) << " |\n";
  out << "\n"
      << options.runs
      << " runs of each (interleaved), each with 1 + 19 warm-up trips and 1,000 measured ones, "
         "timed by the page with performance.now(); each figure is the median over the runs "
         "(min–max). The first trip is not among the 1,000 (in dochost it builds the locale "
         "list).\n";
  return 0;
}

// Checks the log dochost wrote: every changetitle://nI in order, then the getlanguage://.
std::string CheckBurstLog(const fs::path& log, int count) {
  std::ifstream in(log, std::ios::binary);
  if (!in) return "no log.txt";
  std::string line;
  int next = 0;
  bool answered = false;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.rfind("\xEF\xBB\xBF", 0) == 0) line.erase(0, 3);
    const std::string title = "Received command: changetitle://n";
    if (line.rfind(title, 0) == 0) {
      if (answered) return "a changetitle:// after the getlanguage://";
      if (line.substr(title.size()) != std::to_string(next))
        return "changetitle://n" + std::to_string(next) + " missing or out of order (found " +
               line + ")";
      ++next;
    } else if (line == "Received command: getlanguage://") {
      answered = true;
    }
  }
  if (next != count) return "only " + std::to_string(next) + " changetitle:// in the log";
  if (!answered) return "no getlanguage:// in the log";
  return {};
}

int Burst(const Options& options, std::ostream& out) {
  if (options.display.empty()) Fail("burst needs --display");
  constexpr int kCount = 10000;
  const Variant variant{
      "dochost", "dochost", {{"QT_QPA_PLATFORM", "xcb"}, {"DISPLAY", options.display}}, {}};
  Program program(variant, options, options.pages / "burst" / "index.htm");
  Display* display = XOpenDisplay(options.display.c_str());
  if (!display) Fail("cannot open display " + options.display);
  std::vector<double> rates, ms, loopMs;
  int complete = 0;
  std::string problems;
  for (int run = 0; run < options.runs; ++run) {
    std::error_code ignored;
    fs::remove(program.docs() / "log.txt", ignored);
    program.start({"-log"}, 0);
    const auto result = WaitForSignal(program, "http://result/burst", nullptr);
    if (!result) {
      std::cerr << "burst: no result from the page; its output:\n" << Tail(program.output());
      return 1;
    }
    if (options.verbose) std::cerr << result->second << "\n";
    auto fields = QueryFields(result->second);
    rates.push_back(fields["per_second"]);
    ms.push_back(fields["ms"]);
    loopMs.push_back(fields["loop_ms"]);

    // The window shows the last title; closing it makes the host write its log.
    SleepMs(200);
    std::vector<XWindowInfo> windows = ViewableWindowsOf(display, program.pid());
    std::string problem;
    if (windows.empty()) problem = "no window";
    for (const XWindowInfo& window : windows)
      if (window.title != "n" + std::to_string(kCount - 1))
        problem = "window title \"" + window.title + "\"";
    for (const XWindowInfo& window : windows) CloseWindow(display, window.id);
    const std::int64_t deadline = NowNs() + std::int64_t{20000} * 1000000;
    while (!fs::exists(program.docs() / "log.txt") && NowNs() < deadline) SleepMs(20);
    SleepMs(200);
    program.stop();
    if (problem.empty()) problem = CheckBurstLog(program.docs() / "log.txt", kCount);
    if (problem.empty())
      ++complete;
    else
      problems += " run " + std::to_string(run + 1) + ": " + problem + ";";
    SleepMs(300);
  }
  XCloseDisplay(display);
  SummaryValues()["burst_rate"] = Summary(rates, 0);
  SummaryValues()["burst_complete"] =
      std::to_string(complete) + " of " + std::to_string(options.runs);
  out << "| figure | value |\n| --- | --- |\n";
  out << "| commands per second | " << Summary(rates, 0) << " |\n";
  out << "| 10,000 commands and the answer, ms | " << Summary(ms, 1) << " |\n";
  out << "| the page's loop alone, ms | " << Summary(loopMs, 1) << " |\n";
  out << "| runs with all 10,000 carried out, in order | " << complete << " of " << options.runs
      << (problems.empty() ? "" : " —" + problems) << " |\n";
  out << "\n"
      << options.runs
      << " runs of dochost on the virtual display (its window is closed as a window manager "
         "closes it, so that it writes log.txt); medians with min–max. A run counts as carried "
         "out when the window's title is the last one sent and log.txt lists every "
         "changetitle://nI in order, followed by the getlanguage://.\n";
  return complete == options.runs ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::cerr << "usage: host_bench startup|roundtrip|burst [options] [VARIANT...]\n";
    return 2;
  }
  const std::string command = argv[1];
  Options options;
  for (int i = 2; i < argc; ++i) {
    const std::string arg = argv[i];
    auto value = [&]() -> std::string {
      if (i + 1 >= argc) Fail(arg + " needs a value");
      return argv[++i];
    };
    if (arg == "--dochost")
      options.dochost = value();
    else if (arg == "--bare")
      options.bare = value();
    else if (arg == "--pages")
      options.pages = value();
    else if (arg == "--display")
      options.display = value();
    else if (arg == "--out")
      options.out = value();
    else if (arg == "--summary")
      options.summary = value();
    else if (arg == "--runs")
      options.runs = std::stoi(value());
    else if (arg == "--settle-ms")
      options.settleMs = std::stoi(value());
    else if (arg == "--verbose")
      options.verbose = true;
    else if (arg.rfind("--", 0) == 0)
      Fail("unknown option " + arg);
    else
      options.variants.push_back(arg);
  }
  signal(SIGPIPE, SIG_IGN);

  std::ostringstream out;
  int status = 2;
  if (command == "startup")
    status = Startup(options, out);
  else if (command == "roundtrip")
    status = RoundTrip(options, out);
  else if (command == "burst")
    status = Burst(options, out);
  else
    Fail("unknown command " + command);
  std::cout << out.str();
  if (!options.out.empty()) std::ofstream(options.out) << out.str();
  if (!options.summary.empty()) {
    std::ofstream summary(options.summary, std::ios::app);
    for (const auto& [name, value] : SummaryValues()) summary << name << "=" << value << "\n";
  }
  return status;
}
