/*
 * Turns a variant's text into a running program and waits for what its page reports. ParseVariant
 * fills a Variant; a Program built from it copies its files once, and each start makes a new
 * environment and command line and spawns a process. WaitForSignal then polls the record file or a
 * beacon, and QueryFields reads the numbers out of a reported URL. Call stop before the next
 * start, because only the latest process id is kept.
 */
#pragma once

// The programs compared, each set up in folders of its own and started as often as needed.

#include "bench/host/Common.h"
#include "bench/host/Processes.h"
#include "bench/host/Signals.h"

namespace dochost::bench {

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
  // Passed on for the chromium kind only; start leaves them out for the others.
  std::vector<std::string> args;
};

// For example, "x|bare|A=1|ARGS=--p --q" gives label x, kind bare, A=1 in the environment and the
// two arguments --p and --q. Repeated ARGS fields add up, while for other names the last value
// wins.
inline Variant ParseVariant(const std::string& text, const Options& options) {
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
    // Replaced only when it is the entire value; "@display" inside a longer value stays as it is.
    if (value == "@display") value = options.display;
    if (name == "ARGS")
      for (const std::string& arg : Split(value, ' ')) variant.args.push_back(arg);
    else
      variant.env[name] = value;
  }
  return variant;
}

inline bool IsChromium(const Variant& variant) {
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
    // A record left from the previous run would otherwise be taken for this run's signal.
    fs::remove(record(), ignored);
    // emplace destroys the previous folder before making the next, so each start gets an empty
    // home, runtime and profile folder, while docs() and output() last as long as the Program.
    home_.emplace();
    runtime_.emplace();
    profile_.emplace();
    fs::create_directories(home_->path() / "home");

    // Spawn hands over exactly this map, so nothing is inherited from the benchmark's own
    // environment. bin() comes first in PATH so that programs there are found before the system's.
    Env env = {{"PATH", bin().string() + ":/usr/bin:/bin"},
               {"HOME", (home_->path() / "home").string()},
               {"LANG", "C.UTF-8"},
               {"XDG_RUNTIME_DIR", runtime_->path().string()}};
    std::vector<std::string> argv;
    const std::string page = (docs() / "index.htm").string();
    if (IsChromium(variant_)) {
      env["DISPLAY"] = options_.display;
      // execvpe looks this name up in the benchmark's own PATH, not in the one set in env.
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
        // Unlike the other kinds, this one gets no page path; the page lies beside the copied
        // executable as index.htm.
        argv = {(docs() / "dochost").string()};
        argv.insert(argv.end(), hostArguments.begin(), hostArguments.end());
      } else {
        argv = {variant_.kind == "bare" ? options_.bare : variant_.kind, page};
      }
    }
    // Applied last, so a variant can override the settings above; an empty value, as in
    // "QT_QPA_PLATFORM=", removes the variable.
    for (const auto& [name, value] : variant_.env) {
      if (value.empty())
        env.erase(name);
      else
        env[name] = value;
    }
    // Taken before the fork, so the cost of creating the process counts in times measured from it.
    const std::int64_t before = NowNs();
    pid_ = Spawn(argv, env, output());
    return before;
  }

  pid_t pid() const { return pid_; }

  // Resetting pid_ lets stop be called again, as the destructor does, without signalling an old
  // process id.
  void stop() {
    if (pid_ > 0) KillTree(pid_);
    pid_ = -1;
  }

  // This body runs before the members are destroyed, so the processes are killed before their
  // folders are removed.
  ~Program() { stop(); }

 private:
  const Variant variant_;
  // Held by reference: the Options must outlive the Program.
  const Options& options_;
  TempDir folder_;
  std::optional<TempDir> home_, runtime_, profile_;
  pid_t pid_ = -1;
};

// Waits for the first record with the prefix, or for the beacon when beacon is set.
inline std::optional<std::pair<std::int64_t, std::string>> WaitForSignal(const Program& program,
                                                                         const std::string& prefix,
                                                                         const Beacon* beacon) {
  // The 64-bit factor is needed: 60000 × 1000000 is 60 billion, too large for a 32-bit int.
  const std::int64_t deadline = NowNs() + std::int64_t{kTimeoutMs} * 1000000;
  while (NowNs() < deadline) {
    if (beacon) {
      if (const std::int64_t at = beacon->painted()) return std::make_pair(at, "http://painted");
    } else if (auto record = FirstRecord(program.record(), prefix)) {
      return record;
    }
    int status = 0;
    // A program that has exited ends the wait at once, with an empty result as on a timeout.
    if (waitpid(program.pid(), &status, WNOHANG) == program.pid()) return {};
    SleepMs(1);
  }
  return {};
}

inline std::string Tail(const fs::path& file) {
  std::ifstream in(file);
  std::vector<std::string> lines;
  std::string line;
  while (std::getline(in, line)) lines.push_back(line);
  std::string tail;
  // Starts at the fifteenth line from the end: 20 lines start at index 5. The comparison keeps the
  // unsigned subtraction from wrapping when there are fewer.
  for (std::size_t i = lines.size() > 15 ? lines.size() - 15 : 0; i < lines.size(); ++i)
    tail += "    " + lines[i] + "\n";
  return tail;
}

inline std::map<std::string, double> QueryFields(const std::string& url) {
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

}  // namespace dochost::bench
