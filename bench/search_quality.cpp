// Where the page that answers a query ranks in a real manual: search_quality FOLDER QUERIES
// [RANKS] [TEXT] reads a table of queries with their right pages (bench/search-queries-*.tsv),
// asks the index as the panel does (no language preferred) and prints the rank of the right
// page for each, how often it came first and in the first three, and the build and query
// figures. RANKS, when given, receives the ranks as "query<TAB>rank" lines and the figures
// (bench/search-peers.mjs puts them beside pagefind's and MiniSearch's); TEXT the text the
// index holds of each page, one JSON object a line, for MiniSearch to index the same text.

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "base/Text.h"
#include "search/PageText.h"
#include "search/SearchIndex.h"

namespace {

struct TQueryLine {
  std::string query, page, kind;
};

std::vector<TQueryLine> ReadQueries(const char* path) {
  std::vector<TQueryLine> queries;
  std::ifstream file(path);
  std::string line;
  while (std::getline(file, line)) {
    if (line.empty() || line[0] == '#') continue;
    std::istringstream fields(line);
    TQueryLine query;
    std::getline(fields, query.query, '\t');
    std::getline(fields, query.page, '\t');
    std::getline(fields, query.kind, '\t');
    queries.push_back(query);
  }
  return queries;
}

// The process's resident memory now and at its highest, in KiB (/proc/self/status).
long StatusKiB(const char* field) {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line))
    if (line.starts_with(field)) return std::stol(line.substr(std::string(field).size()));
  return 0;
}

std::string Json(std::string_view text) {
  std::string out = "\"";
  for (const char c : text) {
    if (c == '"' || c == '\\') {
      out += '\\';
      out += c;
    } else if (static_cast<unsigned char>(c) < 0x20) {
      char escaped[8];
      std::snprintf(escaped, sizeof escaped, "\\u%04x", c);
      out += escaped;
    } else {
      out += c;
    }
  }
  return out + "\"";
}

// Every page's title, headings and text as the index reads them.
void DumpText(const std::string& folder, const char* path) {
  dochost::search::TFolderPageSource source(dochost::FromUtf8(folder));
  std::ofstream out(path);
  for (const auto& page : source.Pages()) {
    std::u16string problem;
    const auto bytes = source.Read(page, problem);
    if (!bytes) continue;
    const auto text = dochost::search::ExtractPageText(*bytes);
    if (!text || text->noindex) continue;
    out << "{\"page\":" << Json(dochost::ToUtf8(page)) << ",\"title\":" << Json(text->title)
        << ",\"headings\":" << Json(text->headings) << ",\"body\":" << Json(text->body) << "}\n";
  }
}

double Percentile(std::vector<double> times, double p) {
  if (times.empty()) return 0;
  std::sort(times.begin(), times.end());
  return times[static_cast<std::size_t>(p * static_cast<double>(times.size() - 1))];
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: search_quality FOLDER QUERIES [RANKS] [TEXT]\n");
    return 2;
  }
  if (argc > 4) DumpText(argv[1], argv[4]);
  const long residentBefore = StatusKiB("VmRSS:");
  dochost::search::TFolderPageSource source(dochost::FromUtf8(argv[1]));
  dochost::search::TSearchIndex index;
  const auto start = std::chrono::steady_clock::now();
  index.Build(source);
  const double buildMs =
      std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
  const long residentAdded = StatusKiB("VmRSS:") - residentBefore;
  std::printf("pages indexed: %zu, build %.0f ms, resident memory added %.1f MB\n\n",
              index.PageCount(), buildMs, static_cast<double>(residentAdded) / 1024);
  std::printf(
      "| query | kind | right page | rank | searched for | ranked above it |\n"
      "|---|---|---|---|---|---|\n");
  std::FILE* ranks = argc > 3 ? std::fopen(argv[3], "w") : nullptr;
  int total = 0, first = 0, topThree = 0;
  const auto queries = ReadQueries(argv[2]);
  for (const auto& query : queries) {
    // Typed, then a space: the last word is finished.
    const auto found = index.Find(dochost::FromUtf8(query.query + " "), u"", 0, 100);
    int rank = 0;
    for (std::size_t i = 0; i < found.hits.size() && !rank; ++i)
      if (dochost::ToUtf8(found.hits[i].page) == query.page) rank = static_cast<int>(i) + 1;
    ++total;
    first += rank == 1;
    topThree += rank >= 1 && rank <= 3;
    // What came first instead, to see why.
    std::string above;
    for (std::size_t i = 0; i < found.hits.size() && i < 3 && static_cast<int>(i) + 1 != rank; ++i)
      above += (above.empty() ? "" : ", ") + dochost::ToUtf8(found.hits[i].page);
    std::printf("| `%s` | %s | %s | %s | %s | %s |\n", query.query.c_str(), query.kind.c_str(),
                query.page.c_str(), rank ? std::to_string(rank).c_str() : "not in 100",
                dochost::ToUtf8(found.searchedFor).c_str(), above.c_str());
    if (ranks) std::fprintf(ranks, "%s\t%d\n", query.query.c_str(), rank);
  }
  // Each query as the panel asks it: the first 20 results with their excerpts, 20 times over.
  std::vector<double> times;
  for (int round = 0; round < 20; ++round) {
    for (const auto& query : queries) {
      const auto asked = std::chrono::steady_clock::now();
      index.Find(dochost::FromUtf8(query.query + " "), u"", 0, 20);
      times.push_back(
          std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - asked)
              .count());
    }
  }
  std::printf("\nright page first: %d of %d; in the first three: %d of %d\n", first, total,
              topThree, total);
  std::printf("query, first 20 with excerpts: median %.2f ms, 99th percentile %.2f ms\n",
              Percentile(times, 0.5), Percentile(times, 0.99));
  if (ranks) {
    std::fprintf(ranks, "#figures\t%zu\t%.0f\t%.1f\t%.1f\t%.2f\t%.2f\n", index.PageCount(), buildMs,
                 static_cast<double>(residentAdded) / 1024,
                 static_cast<double>(StatusKiB("VmHWM:")) / 1024, Percentile(times, 0.5),
                 Percentile(times, 0.99));
    std::fclose(ranks);
  }
  return 0;
}
