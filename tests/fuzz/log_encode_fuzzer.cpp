// The log file's bytes for arbitrary lines, in a UTF-8 and an ISO-8859-1 locale.
//
// Input: byte 0 picks the locale (bit 0) and what separates the lines in the rest (bit 1: a
// line feed, so that lines hold no line feed; otherwise NUL); the rest is text (see
// TextFromBytes).

#include <locale.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "base/Text.h"
#include "platform/os/SystemLinux.h"
#include "tests/fuzz/FuzzText.h"

namespace dochost::fuzz {
namespace {

locale_t NeedLocale(const char* name) {
  const locale_t locale = newlocale(LC_CTYPE_MASK, name, static_cast<locale_t>(0));
  if (!locale) {
    std::fprintf(stderr, "locale %s is missing; scripts/deps.sh generates it\n", name);
    std::abort();
  }
  return locale;
}

struct Locales {
  locale_t utf8 = NeedLocale("en_US.UTF-8");
  locale_t latin1 = NeedLocale("en_US.ISO-8859-1");
};

const Locales& TheLocales() {
  static const Locales locales;
  return locales;
}

FUZZ_HARNESS std::vector<std::u16string> SplitLines(const std::u16string& text,
                                                    char16_t separator) {
  std::vector<std::u16string> lines;
  if (text.empty()) return lines;
  std::size_t start = 0;
  for (std::size_t at = text.find(separator); at != text.npos; at = text.find(separator, start)) {
    lines.push_back(text.substr(start, at - start));
    start = at + 1;
  }
  lines.push_back(text.substr(start));
  return lines;
}

// The output cut at every CR LF; what follows the last one is the last piece.
FUZZ_HARNESS std::vector<std::string> SplitAtCrLf(std::string_view bytes) {
  std::vector<std::string> pieces;
  std::size_t start = 0;
  for (auto at = bytes.find("\r\n"); at != bytes.npos; at = bytes.find("\r\n", start)) {
    pieces.emplace_back(bytes.substr(start, at - start));
    start = at + 2;
  }
  pieces.emplace_back(bytes.substr(start));
  return pieces;
}

}  // namespace
}  // namespace dochost::fuzz

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  dochost::fuzz::TheLocales();
  return 0;
}

FUZZ_HARNESS extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace dochost;
  using namespace dochost::fuzz;
  if (size == 0) return 0;
  const bool utf8 = data[0] & 1;
  const char16_t separator = data[0] & 2 ? u'\n' : u'\0';
  const std::vector<std::u16string> lines =
      SplitLines(TextFromBytes(data + 1, size - 1), separator);
  const std::string out = EncodeLogLines(lines, utf8 ? TheLocales().utf8 : TheLocales().latin1);

  bool breakFree = true;  // no line holds a CR or an LF
  for (const auto& line : lines)
    breakFree = breakFree && line.find_first_of(u"\r\n") == std::u16string::npos;

  std::string_view body = out;
  if (utf8) {
    FUZZ_CHECK(body.substr(0, 3) == "\xEF\xBB\xBF");
    body.remove_prefix(3);
    FUZZ_CHECK(fuzz::IsValidUtf8(body));
    // Read back, the file gives the lines, each with CR LF, lone surrogates as U+FFFD.
    std::u16string expected;
    for (const auto& line : lines) expected += WellFormed(line) + u"\r\n";
    FUZZ_CHECK(FromUtf8(body) == expected);
  }
  FUZZ_CHECK(lines.empty() ? body.empty()
                           : body.size() >= 2 && body.substr(body.size() - 2) == "\r\n");
  FUZZ_CHECK(CountOf<char>(body, "\r\n") >= lines.size());
  if (!breakFree) return 0;

  const std::vector<std::string> pieces = SplitAtCrLf(body);
  FUZZ_CHECK(pieces.size() == lines.size() + 1 && pieces.back().empty());
  if (utf8) return 0;
  // Text within ISO-8859-1 is written byte for byte.
  for (std::size_t i = 0; i < lines.size(); ++i) {
    bool latin1 = true;
    for (const char16_t c : lines[i]) latin1 = latin1 && c <= 0xFF;
    if (!latin1) continue;
    FUZZ_CHECK(pieces[i].size() == lines[i].size());
    for (std::size_t k = 0; k < lines[i].size(); ++k)
      FUZZ_CHECK(static_cast<unsigned char>(pieces[i][k]) == lines[i][k]);
  }
  return 0;
}
