// The command round trip and the burst of commands (dochost only).

#include "bench/host/Experiments.h"

namespace dochost::bench {

// Sets up one Program per variant, then runs every variant once in each round, so that a slow
// change in the machine's load touches them all alike. The page does the timing and reports its
// figures in a URL; a single missing result ends the experiment with exit code 1 and no table.
int RoundTrip(const Options& options, std::ostream& out) {
  std::vector<Variant> variants;
  for (const std::string& text : options.variants) variants.push_back(ParseVariant(text, options));
  if (variants.empty()) variants.push_back({"dochost", "dochost", {}, {}});
  // Held by pointer because a Program can be neither copied nor moved, which a vector needs to
  // grow.
  std::vector<std::unique_ptr<Program>> programs;
  for (const Variant& variant : variants)
    programs.push_back(
        std::make_unique<Program>(variant, options, options.pages / "roundtrip" / "index.htm"));
  struct Figures {
    std::vector<double> medians, p99s, maxima, firsts;
  };
  // Runs parallel to variants and programs: index i means the same variant in all three.
  std::vector<Figures> figures(variants.size());
  for (int run = 0; run < options.runs; ++run) {
    for (std::size_t i = 0; i < variants.size(); ++i) {
      Program& program = *programs[i];
      program.start({}, 0);
      const auto result = WaitForSignal(program, "http://result/roundtrip", nullptr);
      // Stopped before the result is looked at, so both outcomes leave no process running; the
      // output file stays readable for Tail until the Program is destroyed.
      program.stop();
      if (!result) {
        std::cerr << variants[i].label << ": no round-trip result from the page; its output:\n"
                  << Tail(program.output());
        return 1;
      }
      auto fields = QueryFields(result->second);
      // A field missing from the URL reads as 0 here, so a result without a trip count fails this
      // check too.
      if (fields["trips"] != 1000) Fail("round trip: unexpected result " + result->second);
      if (options.verbose) std::cerr << variants[i].label << ": " << result->second << "\n";
      figures[i].medians.push_back(fields["median"]);
      figures[i].p99s.push_back(fields["p99"]);
      figures[i].maxima.push_back(fields["max"]);
      figures[i].firsts.push_back(fields["first"]);
      SleepMs(300);
    }
  }
  // The summary takes the first variant only, which is dochost when none were given.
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
  // Returns an empty string when the log is right, otherwise the first problem found. Lines that
  // are neither of the two commands are ignored.
  std::ifstream in(log, std::ios::binary);
  if (!in) return "no log.txt";
  std::string line;
  int next = 0;
  bool answered = false;
  while (std::getline(in, line)) {
    // With the carriage return gone, the exact comparisons below work for both kinds of line
    // ending.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    // A byte order mark would keep the prefix from matching at the start of the line.
    if (line.rfind("\xEF\xBB\xBF", 0) == 0) line.erase(0, 3);
    const std::string title = "Received command: changetitle://n";
    if (line.rfind(title, 0) == 0) {
      if (answered) return "a changetitle:// after the getlanguage://";
      // next is the number expected: after n0, n1 and n2 it is 3, so finding n4 reports n3 as
      // missing or out of order.
      if (line.substr(title.size()) != std::to_string(next))
        return "changetitle://n" + std::to_string(next) + " missing or out of order (found " +
               line + ")";
      ++next;
    } else if (line == "Received command: getlanguage://") {
      answered = true;
    }
  }
  // Gaps were caught in the loop; this catches a log that stops early, such as one ending at n9998
  // when 10,000 were sent.
  if (next != count) return "only " + std::to_string(next) + " changetitle:// in the log";
  if (!answered) return "no getlanguage:// in the log";
  return {};
}

// Checks each run in two ways, by the title of the real window and by the log written after that
// window is closed. The speed figures come from the page and are kept even for runs that fail a
// check; only a page that reports nothing ends the experiment early.
int Burst(const Options& options, std::ostream& out) {
  if (options.display.empty()) Fail("burst needs --display");
  constexpr int kCount = 10000;
  // These settings replace the offscreen platform that start would choose, since the title and the
  // closing go through an X display.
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
    // The wait below takes the file's existence as the sign that the host has written its log, so
    // the previous run's log must go first.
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
    // Titles count from 0, so after 10,000 commands the last one is n9999.
    for (const XWindowInfo& window : windows)
      if (window.title != "n" + std::to_string(kCount - 1))
        problem = "window title \"" + window.title + "\"";
    for (const XWindowInfo& window : windows) CloseWindow(display, window.id);
    // Waits up to 20 seconds; if the log never appears, CheckBurstLog reports it as missing.
    const std::int64_t deadline = NowNs() + std::int64_t{20000} * 1000000;
    while (!fs::exists(program.docs() / "log.txt") && NowNs() < deadline) SleepMs(20);
    // The file exists as soon as it is created, so this leaves time for its contents to be written
    // before the process is killed.
    SleepMs(200);
    program.stop();
    // A window problem is reported in place of a log problem, so each failed run adds one entry to
    // the list.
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
  // The table is printed either way, but a single incomplete run makes the exit code 1.
  return complete == options.runs ? 0 : 1;
}

}  // namespace dochost::bench
