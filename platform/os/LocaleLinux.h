#pragma once

#include <cstdint>
#include <functional>
#include <string_view>
#include <vector>

#include "language/LocaleServices.h"

namespace dochost {

// Reads one environment variable: its value, or nullptr when it is unset.
using TEnvironmentReader = std::function<const char*(const char*)>;

// The Windows language identifier of a POSIX locale setting,
// "language[_territory][.codeset][@modifier]", mapped through ICU:
// - the code set is ignored;
// - "@latin", "@cyrillic" and "@devanagari" select the script; other modifiers are ignored;
// - a language without a territory, or with one ICU holds no identifier for, takes the
//   language's likely territory ("de" and "de_XX" give de-DE, 1031);
// - "C", "POSIX" and the empty setting give en-US (1033);
// - where ICU holds only a neutral identifier for the language, that one is returned;
// - a setting ICU cannot map at all ("xx_YY") gives 0 (LANG_NEUTRAL), which no table row holds.
std::uint16_t LanguageIdFromPosixLocale(std::string_view posixLocale);

// The Windows language identifier of the user's message language. The setting is the first
// non-empty entry of the colon-separated LANGUAGE list, or else the first non-empty one of
// LC_ALL, LC_MESSAGES and LANG; it is mapped with LanguageIdFromPosixLocale.
std::uint16_t DisplayLanguageFromEnvironment(const TEnvironmentReader& readEnv);

// The OS services on Linux: the display language comes from the environment, the system
// locale list from ICU.
class TLinuxLocaleServices final : public TLocaleServices {
 public:
  // Reads the process environment.
  TLinuxLocaleServices();
  explicit TLinuxLocaleServices(TEnvironmentReader readEnv);

  // Read anew on every call.
  std::uint16_t GetUserDefaultUILanguage() const override;

  // Every region-specific Windows language identifier of ICU's available locales, once each,
  // in ascending order, named language-COUNTRY after the locale ICU gives for the identifier.
  // Built on the first call and kept for the rest of the process.
  const std::vector<TLocaleEntry>& Languages() const override;

 private:
  TEnvironmentReader read_env_;
};

}  // namespace dochost
