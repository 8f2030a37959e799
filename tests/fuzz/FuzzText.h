#pragma once

// Turning fuzzer bytes into UTF-16 text, and checks on the text that comes back.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

// The harness's own code is left out of the coverage feedback: its branches say nothing about
// the code under test, and counting them costs about a third of every run.
#define FUZZ_HARNESS __attribute__((no_sanitize("coverage")))

namespace dochost::fuzz {

// Arbitrary UTF-16, lone surrogates included. A byte below 0x80 is that ASCII character, so
// dictionary words and seed files read as plain text; a byte from 0x80 up is followed by two
// bytes that give one code unit, high byte first. A cut-off unit at the end is dropped.
FUZZ_HARNESS inline std::u16string TextFromBytes(const std::uint8_t* data, std::size_t size) {
  std::u16string text;
  text.reserve(size);
  for (std::size_t i = 0; i < size;) {
    if (data[i] < 0x80) {
      text += static_cast<char16_t>(data[i]);
      ++i;
    } else if (i + 2 < size) {
      text += static_cast<char16_t>(data[i + 1] << 8 | data[i + 2]);
      i += 3;
    } else {
      break;
    }
  }
  return text;
}

FUZZ_HARNESS inline bool IsHighSurrogate(char16_t c) {
  return c >= 0xD800 && c <= 0xDBFF;
}
FUZZ_HARNESS inline bool IsLowSurrogate(char16_t c) {
  return c >= 0xDC00 && c <= 0xDFFF;
}

// Whether every surrogate in the text is half of a pair.
FUZZ_HARNESS inline bool IsWellFormed(std::u16string_view text) {
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (IsHighSurrogate(text[i])) {
      if (i + 1 >= text.size() || !IsLowSurrogate(text[i + 1])) return false;
      ++i;
    } else if (IsLowSurrogate(text[i])) {
      return false;
    }
  }
  return true;
}

// The text with every lone surrogate replaced by U+FFFD.
FUZZ_HARNESS inline std::u16string WellFormed(std::u16string_view text) {
  std::u16string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (IsHighSurrogate(text[i]) && i + 1 < text.size() && IsLowSurrogate(text[i + 1])) {
      out += text.substr(i, 2);
      ++i;
    } else if (IsHighSurrogate(text[i]) || IsLowSurrogate(text[i])) {
      out += u'\uFFFD';
    } else {
      out += text[i];
    }
  }
  return out;
}

// Strict UTF-8: shortest forms only, no encoded surrogates, nothing above U+10FFFF.
FUZZ_HARNESS inline bool IsValidUtf8(std::string_view bytes) {
  for (std::size_t i = 0; i < bytes.size();) {
    const auto b = static_cast<unsigned char>(bytes[i]);
    std::size_t length;
    char32_t c;
    if (b < 0x80) {
      ++i;
      continue;
    } else if (b >= 0xC2 && b <= 0xDF) {
      length = 2, c = b & 0x1F;
    } else if (b >= 0xE0 && b <= 0xEF) {
      length = 3, c = b & 0x0F;
    } else if (b >= 0xF0 && b <= 0xF4) {
      length = 4, c = b & 0x07;
    } else {
      return false;
    }
    if (bytes.size() - i < length) return false;
    for (std::size_t k = 1; k < length; ++k) {
      const auto next = static_cast<unsigned char>(bytes[i + k]);
      if ((next & 0xC0) != 0x80) return false;
      c = c << 6 | (next & 0x3F);
    }
    if ((length == 3 && c < 0x800) || (length == 4 && c < 0x10000) || c > 0x10FFFF ||
        (c >= 0xD800 && c <= 0xDFFF))
      return false;
    i += length;
  }
  return true;
}

// Counts the non-overlapping occurrences of `part` in `text`.
template <typename Char>
FUZZ_HARNESS std::size_t CountOf(std::basic_string_view<Char> text,
                                 std::basic_string_view<Char> part) {
  std::size_t count = 0;
  for (auto at = text.find(part); at != text.npos; at = text.find(part, at + part.size())) ++count;
  return count;
}

}  // namespace dochost::fuzz

// Stops the run with a message libFuzzer keeps next to the input that caused it.
#define FUZZ_CHECK(condition)                                                            \
  do {                                                                                   \
    if (!(condition)) {                                                                  \
      std::fprintf(stderr, "%s:%d: check failed: %s\n", __FILE__, __LINE__, #condition); \
      std::abort();                                                                      \
    }                                                                                    \
  } while (false)
