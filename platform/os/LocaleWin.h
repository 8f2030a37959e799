#pragma once

#include <windows.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "language/LocaleServices.h"

namespace dochost {

// One item of a locale's information as GetLocaleInfoW gives it; empty when it has none.
using TLocaleInfoReader = std::function<std::u16string(LCID locale, LCTYPE item)>;

// GetLocaleInfoW.
std::u16string ReadLocaleInfo(LCID locale, LCTYPE item);

// The locales EnumSystemLocalesW reports with LCID_SUPPORTED, in the order it reports them.
std::vector<LCID> SupportedSystemLocales();

// The system locale list of the given locales, in their order: a locale without an
// abbreviated language name (LOCALE_SABBREVLANGNAME) is left out; an entry's identifier is
// the locale's language identifier (its low 16 bits) and its name is the ISO 639 language
// name, "-" and the ISO 3166 country name.
std::vector<TLocaleEntry> LocaleListFrom(const std::vector<LCID>& locales,
                                         const TLocaleInfoReader& read);

// The OS services on Windows: the user's display language and the system locale list.
class TWindowsLocaleServices final : public TLocaleServices {
 public:
  // GetUserDefaultUILanguage, read anew on every call.
  std::uint16_t GetUserDefaultUILanguage() const override;
  // Built from the supported system locales on the first call and kept for the rest of the
  // process.
  const std::vector<TLocaleEntry>& Languages() const override;
};

}  // namespace dochost
