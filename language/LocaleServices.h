#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace dochost {

// One entry of the system locale list.
struct TLocaleEntry {
  std::uint16_t LocaleID;    // language identifier (low 16 bits of the locale identifier)
  std::u16string LocaleName;  // ISO 639 language, "-", ISO 3166 country, e.g. u"de-DE"
};

// What the language resolver needs from the operating system. Each OS layer implements it
// (Linux: environment + ICU; Windows: the Win32 locale API); tests use fakes.
class TLocaleServices {
 public:
  virtual ~TLocaleServices() = default;
  // The language identifier of the user's display language.
  virtual std::uint16_t GetUserDefaultUILanguage() const = 0;
  // The system locale list, built once per process on first use, in the system's order.
  virtual const std::vector<TLocaleEntry>& Languages() const = 0;
};

}  // namespace dochost
