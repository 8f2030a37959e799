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

#include "bench/host/Experiments.h"

using namespace dochost::bench;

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
