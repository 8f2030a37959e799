// Start-up to the first painted page, and memory once it is shown.

#include "bench/host/Experiments.h"

namespace dochost::bench {

// One recorded run. Its index in a variant's list is its round number, which the ratios rely on.
struct Sample {
  double startMs;
  Memory memory;
};

// Runs each variant once per round and writes a markdown table to out. A run without a paint
// signal ends the whole measurement with 1 before any table text is written; otherwise the result
// is 0.
int Startup(const Options& options, std::ostream& out) {
  std::vector<Variant> variants;
  for (const std::string& text : options.variants) variants.push_back(ParseVariant(text, options));
  // The first variant is the reference for the ratios and names their columns, so the list cannot
  // be empty.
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
    // Rounds -1 and 0 both start with variant 0, since max keeps the offset from going negative.
    // With three variants, round 1 runs them as 1, 2, 0.
    for (std::size_t k = 0; k < variants.size(); ++k) {
      // The order rotates from round to round, so that none always follows the same one.
      const std::size_t i = (k + static_cast<std::size_t>(std::max(round, 0))) % variants.size();
      Program& program = *programs[i];
      // A time left from an earlier run has to be cleared before the program starts, or it would
      // pass for this run's signal.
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
      // Memory is read after the settling time but before stop(), while the process tree still
      // exists.
      const Memory memory = TreeMemory(program.pid());
      program.stop();
      // Both times are in nanoseconds: a difference of 850,000,000 becomes 850 ms.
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
    // With zero runs these lists stay empty and their cells show a dash.
    std::vector<double> ms, pss, own, rss, processes, msRatio, pssRatio, ownRatio;
    for (std::size_t r = 0; r < samples[i].size(); ++r) {
      const Sample& s = samples[i][r];
      ms.push_back(s.startMs);
      pss.push_back(s.memory.pssMb);
      own.push_back(s.memory.ownMb);
      rss.push_back(s.memory.rssMb);
      processes.push_back(s.memory.processes);
      // Both values come from round r. If the first variant took 400 ms and this one 800 ms, the
      // ratio is 0.50, so below 1 means the first was quicker or, for memory, smaller.
      msRatio.push_back(samples[0][r].startMs / s.startMs);
      pssRatio.push_back(samples[0][r].memory.pssMb / s.memory.pssMb);
      ownRatio.push_back(samples[0][r].memory.ownMb / s.memory.ownMb);
    }
    // The first variant is left out, as its ratio to itself is 1. The label is part of the key, so
    // of two variants with the same label only the later one's values remain.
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

}  // namespace dochost::bench
