// Where the page that answers a query ranks in a real manual: search_quality FOLDER QUERIES
// reads a table of queries with their right pages (bench/search-queries-*.tsv), asks the index
// as the panel does (no language preferred) and prints the rank of the right page for each,
// and how often it came first and in the first three.

#include <chrono>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/Text.h"
#include "search/SearchIndex.h"

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: search_quality FOLDER QUERIES\n");
    return 2;
  }
  dochost::search::TFolderPageSource source(dochost::FromUtf8(argv[1]));
  dochost::search::TSearchIndex index;
  const auto start = std::chrono::steady_clock::now();
  index.Build(source);
  const double buildMs =
      std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
  std::printf("pages indexed: %zu, build %.0f ms\n\n", index.PageCount(), buildMs);
  std::printf("| query | kind | right page | rank | searched for |\n|---|---|---|---|---|\n");
  std::ifstream queries(argv[2]);
  std::string line;
  int total = 0, first = 0, topThree = 0;
  while (std::getline(queries, line)) {
    if (line.empty() || line[0] == '#') continue;
    std::istringstream fields(line);
    std::string query, page, kind;
    std::getline(fields, query, '\t');
    std::getline(fields, page, '\t');
    std::getline(fields, kind, '\t');
    // Typed, then a space: the last word is finished.
    const auto found = index.Find(dochost::FromUtf8(query + " "), u"", 0, 100);
    int rank = 0;
    for (std::size_t i = 0; i < found.hits.size() && !rank; ++i)
      if (dochost::ToUtf8(found.hits[i].page) == page) rank = static_cast<int>(i) + 1;
    ++total;
    first += rank == 1;
    topThree += rank >= 1 && rank <= 3;
    std::printf("| `%s` | %s | %s | %s | %s |\n", query.c_str(), kind.c_str(), page.c_str(),
                rank ? std::to_string(rank).c_str() : "not in 100",
                dochost::ToUtf8(found.searchedFor).c_str());
  }
  std::printf("\nright page first: %d of %d; in the first three: %d of %d\n", first, total,
              topThree, total);
  return 0;
}
