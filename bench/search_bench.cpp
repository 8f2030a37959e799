// Full-text search over a generated documentation set (generate-search-docs.py): index build
// time, query latency over queries drawn from the set's own words, memory the index adds, and
// `grep -r -i -l` per query over the same folder as the naive baseline.
//
//   search_bench FOLDER [QUERIES] [GREP_QUERIES]
//
// Queries are single words, one in four two words, asked for the results the search panel
// shows (SearchPanel::kMaxResults) with their excerpts. They are drawn two ways: from the
// running text, so that frequent words are asked for often (the hardest case: a word on every
// page ranks every page), and from the set's vocabulary, each distinct word equally often.
// Times are wall-clock, and the query thread's processor time beside them, which other work on
// the machine does not inflate.

#include <sqlite3.h>
#include <time.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "base/Text.h"
#include "search/PageText.h"
#include "search/SearchIndex.h"

namespace {

using Clock = std::chrono::steady_clock;

double Ms(Clock::duration d) {
  return std::chrono::duration<double, std::milli>(d).count();
}

// Resident memory of this process, in bytes.
long long ResidentBytes() {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line))
    if (line.rfind("VmRSS:", 0) == 0) return std::atoll(line.c_str() + 6) * 1024;
  return 0;
}

double ThreadCpuMs() {
  timespec now{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) / 1e6;
}

double ProcessCpuMs() {
  timespec now{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) / 1e6;
}

// Results asked for per query: as many as the search panel shows.
constexpr std::size_t kResults = 20;

std::string LoadAverage() {
  std::ifstream file("/proc/loadavg");
  std::string line;
  std::getline(file, line);
  return line + "\n";
}

double Percentile(std::vector<double> values, double p) {
  std::sort(values.begin(), values.end());
  const auto index = static_cast<std::size_t>(p * static_cast<double>(values.size() - 1) + 0.5);
  return values[index];
}

std::vector<std::string> Words(const std::string& text) {
  std::vector<std::string> words;
  std::string word;
  for (const char c : text) {
    if (c == ' ' || c == '.' || c == ',' || c == '\n' || c == ';' || c == '=') {
      if (word.size() >= 3) words.push_back(word);
      word.clear();
    } else {
      word += c;
    }
  }
  if (word.size() >= 3) words.push_back(word);
  return words;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: search_bench FOLDER [QUERIES] [GREP_QUERIES]\n");
    return 2;
  }
  const std::string folder = argv[1];
  const int queryCount = argc > 2 ? std::atoi(argv[2]) : 1000;
  const int grepCount = argc > 3 ? std::atoi(argv[3]) : 100;

  dochost::search::TFolderPageSource source(dochost::FromUtf8(folder));
  const auto pages = source.Pages();

  // The text the index holds, and the words queries are drawn from (not timed).
  std::size_t htmlBytes = 0, textBytes = 0;
  std::mt19937 random(42);
  std::vector<std::vector<std::string>> pageWords;
  for (const auto& page : pages) {
    std::u16string problem;
    const auto bytes = source.Read(page, problem);
    if (!bytes) continue;
    htmlBytes += bytes->size();
    if (const auto text = dochost::search::ExtractPageText(*bytes)) {
      textBytes += text->title.size() + text->headings.size() + text->body.size();
      if (pageWords.size() < 2000) pageWords.push_back(Words(text->body));
    }
  }
  const auto draw = [&](const std::function<std::string()>& word) {
    std::vector<std::string> queries;
    while (static_cast<int>(queries.size()) < queryCount) {
      std::string query = word();
      // One query in four has two words, as a reader narrows a search.
      if (random() % 4 == 0) query += " " + word();
      queries.push_back(dochost::AsciiLower(query));
    }
    return queries;
  };
  const auto fromText = draw([&] {
    for (;;) {
      const auto& words = pageWords[random() % pageWords.size()];
      if (!words.empty()) return words[random() % words.size()];
    }
  });
  std::set<std::string> distinct;
  for (const auto& words : pageWords) distinct.insert(words.begin(), words.end());
  const std::vector<std::string> vocabulary(distinct.begin(), distinct.end());
  const auto fromVocabulary = draw([&] { return vocabulary[random() % vocabulary.size()]; });
  // What the panel searches while a word is typed: its first two to four characters.
  std::vector<std::string> typed;
  for (const auto& query : fromText) {
    const std::string word = query.substr(0, query.find(' '));
    typed.push_back(word.substr(0, 2 + random() % 3));
  }

  const long long rssBefore = ResidentBytes();
  const sqlite3_int64 sqliteBefore = sqlite3_memory_used();
  const double buildCpuStart = ProcessCpuMs();
  const double fillCpuStart = ThreadCpuMs();
  const auto buildStart = Clock::now();
  dochost::search::TSearchIndex index;
  index.Build(source);
  const double buildMs = Ms(Clock::now() - buildStart);
  const double buildCpuMs = ProcessCpuMs() - buildCpuStart;
  // This thread fills the tables while the others parse: the build takes at least this long.
  const double fillCpuMs = ThreadCpuMs() - fillCpuStart;
  const long long rssAfter = ResidentBytes();
  const sqlite3_int64 sqliteAfter = sqlite3_memory_used();

  struct Timings {
    std::vector<double> wall, cpu;
    std::size_t hits = 0;
  };
  const auto run = [&](const std::vector<std::string>& queries) {
    Timings timings;
    for (const auto& query : queries) {
      const double cpuStart = ThreadCpuMs();
      const auto start = Clock::now();
      timings.hits += index.Search(dochost::FromUtf8(query), u"en", kResults).size();
      timings.wall.push_back(Ms(Clock::now() - start));
      timings.cpu.push_back(ThreadCpuMs() - cpuStart);
    }
    return timings;
  };
  const Timings text = run(fromText);
  const Timings vocabularyTimings = run(fromVocabulary);
  const Timings typedTimings = run(typed);
  const auto& queries = fromText;
  const auto& latencies = text.wall;
  std::vector<double> grepLatencies;
  for (int i = 0; i < grepCount && i < static_cast<int>(queries.size()); ++i) {
    // The first word only: grep finds a fixed string, not several words.
    const std::string word = queries[i].substr(0, queries[i].find(' '));
    const std::string command = "grep -r -i -l -F -- '" + word + "' '" + folder + "' >/dev/null";
    const auto start = Clock::now();
    if (std::system(command.c_str()) == -1) return 1;
    grepLatencies.push_back(Ms(Clock::now() - start));
  }

  const double median = Percentile(latencies, 0.5);
  std::printf("pages: %zu indexed of %zu, HTML %.1f MB, text %.1f MB\n", index.PageCount(),
              pages.size(), static_cast<double>(htmlBytes) / 1e6,
              static_cast<double>(textBytes) / 1e6);
  std::printf(
      "memory added: %.1f MB resident (%.2f x text), %.1f MB held by SQLite (%.2f x text)\n",
      static_cast<double>(rssAfter - rssBefore) / 1e6,
      static_cast<double>(rssAfter - rssBefore) / static_cast<double>(textBytes),
      static_cast<double>(sqliteAfter - sqliteBefore) / 1e6,
      static_cast<double>(sqliteAfter - sqliteBefore) / static_cast<double>(textBytes));
  std::printf("load average at the start: %s", LoadAverage().c_str());
  std::printf(
      "build: %.0f ms wall, %.0f ms processor time (all threads), %.0f ms of it filling the "
      "tables\n",
      buildMs, buildCpuMs, fillCpuMs);
  for (const auto& [name, timings] :
       {std::pair<const char*, const Timings&>{"words from the text", text},
        std::pair<const char*, const Timings&>{"words from the vocabulary", vocabularyTimings},
        std::pair<const char*, const Timings&>{"first 2-4 characters typed", typedTimings}}) {
    std::printf(
        "queries, %s: %zu, median %.2f ms (%.2f ms processor), 99th percentile %.2f ms "
        "(%.2f ms processor), max %.2f ms, %.1f results each\n",
        name, timings.wall.size(), Percentile(timings.wall, 0.5), Percentile(timings.cpu, 0.5),
        Percentile(timings.wall, 0.99), Percentile(timings.cpu, 0.99),
        Percentile(timings.wall, 1.0),
        static_cast<double>(timings.hits) / static_cast<double>(timings.wall.size()));
  }
  if (!grepLatencies.empty()) {
    const double grepMedian = Percentile(grepLatencies, 0.5);
    std::printf(
        "grep -r -i -l: %zu queries, median %.1f ms, 99th percentile %.1f ms; "
        "index %.0f x faster at the median (words from the text)\n",
        grepLatencies.size(), grepMedian, Percentile(grepLatencies, 0.99), grepMedian / median);
  }
  return 0;
}
