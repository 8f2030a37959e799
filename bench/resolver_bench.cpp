// The host's own work per request, without the browser: the language resolver as the bridge
// runs it for every getlanguage:// (the table is built anew for each request), and one pass of
// a navigation through the bridge.

#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "app/Main.h"
#include "app/Paths.h"
#include "language/LanguageUtility.h"
#include "platform/os/LocaleLinux.h"
#include "tests/support/Fakes.h"

namespace dochost {
namespace {

namespace fs = std::filesystem;
using testing::FakeApplication;
using testing::FakeBrowser;
using testing::FakeLocale;
using testing::FakeSystem;
using testing::FakeWindow;

// The first call to the Linux locale list builds it from ICU; the host pays this once, on the
// first getlanguage:// of the process. Measured once, before
// any other benchmark of this program uses the list.
void BM_LinuxLocaleList_FirstBuild(benchmark::State& state) {
  for (auto _ : state) {
    const auto& list = TLinuxLocaleServices().Languages();
    benchmark::DoNotOptimize(list.data());
    state.counters["locales"] = static_cast<double>(list.size());
  }
}
BENCHMARK(BM_LinuxLocaleList_FirstBuild)
    ->Iterations(1)
    ->Repetitions(1)
    ->Unit(benchmark::kMicrosecond);

// A fake with the locale list the Linux layer builds on this machine (about 200 entries),
// falling back to 200 made-up ones where ICU yields none.
FakeLocale LocaleWithRealList(std::uint16_t language) {
  FakeLocale locale;
  locale.language = language;
  locale.locales = TLinuxLocaleServices().Languages();
  if (locale.locales.size() < 100) {
    locale.locales.clear();
    for (std::uint16_t i = 0; i < 200; ++i)
      locale.locales.push_back({static_cast<std::uint16_t>(1025 + i * 37), u"xx-XX"});
  }
  return locale;
}

void ResolveWith(benchmark::State& state, const TLocaleServices& locale) {
  for (auto _ : state) {
    TAppLog log;
    TLanguageUtility utility(log, locale);
    std::u16string code = utility.GetLocaleName();
    benchmark::DoNotOptimize(code);
  }
}

// Arguments: the user's language identifier. 1031 (de-DE) and 1033 (en-US) stand early in the
// list; -1 stands for the list's last entry; 0 is in neither the list nor the table, so the
// whole list is scanned and the answer is the fallback.
void BM_GetLocaleName_FakeLocales(benchmark::State& state) {
  FakeLocale locale = LocaleWithRealList(static_cast<std::uint16_t>(state.range(0)));
  if (state.range(0) < 0) locale.language = locale.locales.back().LocaleID;
  state.counters["locales"] = static_cast<double>(locale.locales.size());
  state.counters["language"] = locale.language;
  ResolveWith(state, locale);
}
BENCHMARK(BM_GetLocaleName_FakeLocales)->Arg(1031)->Arg(1033)->Arg(-1)->Arg(0);

// The real Linux services: the language is read from the environment (through ICU) on every
// call; the list is the one built once per process.
void BM_GetLocaleName_Linux(benchmark::State& state, const char* lang) {
  const TLinuxLocaleServices locale([lang](const char* name) -> const char* {
    return std::string_view(name) == "LANG" ? lang : nullptr;
  });
  state.counters["locales"] = static_cast<double>(locale.Languages().size());
  ResolveWith(state, locale);
}
BENCHMARK_CAPTURE(BM_GetLocaleName_Linux, de_DE, "de_DE.UTF-8");
BENCHMARK_CAPTURE(BM_GetLocaleName_Linux, en_US, "en_US.UTF-8");
BENCHMARK_CAPTURE(BM_GetLocaleName_Linux, pt_BR, "pt_BR.UTF-8");
BENCHMARK_CAPTURE(BM_GetLocaleName_Linux, C, "C.UTF-8");

// A documentation folder on disk: the bridge resolves the paths of the pages that send
// commands against it.
class DocsFolder {
 public:
  DocsFolder() {
    std::string pattern = (fs::temp_directory_path() / "dochost_bench.XXXXXX").string();
    if (mkdtemp(pattern.data())) path_ = pattern;
    std::ofstream(path_ / "index.htm") << "<!DOCTYPE html><title>docs</title>";
  }
  ~DocsFolder() {
    std::error_code ignored;
    fs::remove_all(path_, ignored);
  }
  std::u16string file(const char* name) const {
    const std::string text = (path_ / name).string();
    return std::u16string(text.begin(), text.end());
  }

 private:
  fs::path path_;
};

struct Host {
  explicit Host(const DocsFolder& docs) {
    system.params = {docs.file("dochost")};
    form = std::make_unique<TForm1>(application, window, browser, system, locale);
    form->FormCreate();
  }
  FakeApplication application;
  FakeWindow window;
  FakeBrowser browser;
  FakeSystem system;
  FakeLocale locale;
  std::unique_ptr<TForm1> form;
};

// One navigation through TForm1's handler, as the browser control reports it. The host's log
// keeps every line for the whole run; it is started afresh (outside the timing) every few
// thousand calls so that its growth does not dominate a long benchmark.
void Dispatch(benchmark::State& state, const std::u16string& url) {
  const DocsFolder docs;
  const std::u16string page = u"file://" + docs.file("index.htm");
  auto host = std::make_unique<Host>(docs);
  std::int64_t calls = 0;
  for (auto _ : state) {
    TTMSFMXCustomWebBrowserBeforeNavigateParams params;
    params.URL = url.empty() ? page : url;
    params.SourceChain = {page};
    params.TopURL = page;
    host->form->TMSFMXWebBrowser1BeforeNavigate(params);
    benchmark::DoNotOptimize(params.Cancel);
    if (++calls % 4096 == 0) {
      state.PauseTiming();
      host = std::make_unique<Host>(docs);
      state.ResumeTiming();
    }
  }
}

// The check the bridge makes for the page that sent a command and for the top page: both
// paths resolved against the file system ('..' and symbolic links).
void BM_IsInsideFolder(benchmark::State& state) {
  const DocsFolder docs;
  const std::u16string page = docs.file("index.htm");
  const std::u16string folder = docs.file("");
  for (auto _ : state) benchmark::DoNotOptimize(IsInsideFolder(page, folder));
}
BENCHMARK(BM_IsInsideFolder);

void BM_Dispatch_FileUrl(benchmark::State& state) {
  Dispatch(state, u"");
}
BENCHMARK(BM_Dispatch_FileUrl);

void BM_Dispatch_ChangeTitle(benchmark::State& state) {
  Dispatch(state, u"changetitle://User%20Guide%20%E2%80%93%20Chapter%202");
}
BENCHMARK(BM_Dispatch_ChangeTitle);

// Prints as the console reporter does and keeps every repetition's times for a markdown table:
// per benchmark the median and the range over the repetitions, in nanoseconds per call.
class MarkdownReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& run : runs) {
      if (run.run_type != Run::RT_Iteration || run.error_occurred) continue;
      const double toNs = 1e9 / benchmark::GetTimeUnitMultiplier(run.time_unit);
      Row& row = rows_[run.benchmark_name()];
      if (row.order == 0) row.order = ++count_;
      row.real.push_back(run.GetAdjustedRealTime() * toNs);
      row.cpu.push_back(run.GetAdjustedCPUTime() * toNs);
      for (const auto& [name, counter] : run.counters)
        row.counters[name] = static_cast<double>(counter.value);
    }
  }

  std::string Table() const {
    std::vector<std::pair<int, std::string>> order;
    for (const auto& [name, row] : rows_) order.emplace_back(row.order, name);
    std::sort(order.begin(), order.end());
    std::string table =
        "| benchmark | wall time, ns per call | CPU time, ns per call | counters |\n"
        "| --- | --- | --- | --- |\n";
    for (const auto& [position, name] : order) {
      const Row& row = rows_.at(name);
      std::string counters;
      for (const auto& [counter, value] : row.counters)
        counters += (counters.empty() ? "" : ", ") + counter + "=" + Number(value, 0);
      table += "| " + name + " | " + Summary(row.real) + " | " + Summary(row.cpu) + " | " +
               counters + " |\n";
    }
    return table;
  }

 private:
  struct Row {
    int order = 0;
    std::vector<double> real, cpu;
    std::map<std::string, double> counters;
  };

  static std::string Number(double value, int digits) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.*f", digits, value);
    return buffer;
  }
  static std::string Summary(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    const double median = n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
    const int digits = median < 100 ? 1 : 0;
    if (n == 1) return Number(median, digits);
    return Number(median, digits) + " (" + Number(values.front(), digits) + "–" +
           Number(values.back(), digits) + ")";
  }

  std::map<std::string, Row> rows_;
  int count_ = 0;
};

}  // namespace
}  // namespace dochost

// As BENCHMARK_MAIN, and with --markdown=FILE also writes the table to FILE.
int main(int argc, char** argv) {
  std::string markdown;
  std::vector<char*> args;
  for (int i = 0; i < argc; ++i) {
    const std::string_view arg = argv[i];
    if (arg.rfind("--markdown=", 0) == 0)
      markdown = arg.substr(11);
    else
      args.push_back(argv[i]);
  }
  int count = static_cast<int>(args.size());
  benchmark::Initialize(&count, args.data());
  if (benchmark::ReportUnrecognizedArguments(count, args.data())) return 1;
  dochost::MarkdownReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  if (!markdown.empty()) std::ofstream(markdown) << reporter.Table();
  return 0;
}
