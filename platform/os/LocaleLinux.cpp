#include "platform/os/LocaleLinux.h"

#include <unicode/uloc.h>
#include <unicode/utypes.h>

#include <cstdlib>
#include <initializer_list>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace dochost {

namespace {

constexpr std::uint16_t kEnglishUnitedStates = 1033;
constexpr std::uint32_t kFirstRegionalLanguageId = 0x0400;  // sublanguage bits 0 below
constexpr std::uint32_t kLargestLanguageId = 0xFFFF;

// What an ICU call writes into a locale ID's buffer, or the empty string when ICU fails or the
// result does not fit.
template <typename TIcuWrite>
std::string IcuText(TIcuWrite write) {
  char buffer[ULOC_FULLNAME_CAPACITY] = {};
  UErrorCode status = U_ZERO_ERROR;
  const std::int32_t length = write(buffer, static_cast<std::int32_t>(sizeof buffer), &status);
  if (U_FAILURE(status) || status == U_STRING_NOT_TERMINATED_WARNING) return {};
  return std::string(buffer, static_cast<std::size_t>(length));
}

// The shape shared by ICU's locale ID accessors (uloc_getLanguage, uloc_addLikelySubtags, ...).
using TIcuLocaleAccessor = std::int32_t (*)(const char*, char*, std::int32_t, UErrorCode*);

// One part of a locale ID.
std::string IcuCall(TIcuLocaleAccessor accessor, const char* localeId) {
  return IcuText([&](char* buffer, std::int32_t capacity, UErrorCode* status) {
    return accessor(localeId, buffer, capacity, status);
  });
}

std::string LocaleForLanguageId(std::uint32_t languageId) {
  return IcuText([&](char* buffer, std::int32_t capacity, UErrorCode* status) {
    return uloc_getLocaleForLCID(languageId, buffer, capacity, status);
  });
}

struct TLocaleParts {
  std::string language;
  std::string script;
  std::string country;
};

TLocaleParts SplitLocaleId(const std::string& localeId) {
  return {IcuCall(uloc_getLanguage, localeId.c_str()), IcuCall(uloc_getScript, localeId.c_str()),
          IcuCall(uloc_getCountry, localeId.c_str())};
}

std::string JoinLocaleId(const TLocaleParts& parts) {
  std::string id = parts.language;
  if (!parts.script.empty()) id += "_" + parts.script;
  if (!parts.country.empty()) id += "_" + parts.country;
  return id;
}

// The parts with the likely script and territory filled in ("sr_RS" -> sr_Cyrl_RS).
TLocaleParts WithLikelySubtags(const TLocaleParts& parts) {
  const std::string likely = IcuCall(uloc_addLikelySubtags, JoinLocaleId(parts).c_str());
  return likely.empty() ? parts : SplitLocaleId(likely);
}

// The locale ICU gives for a region-specific identifier, or nothing for a neutral one. ICU
// hands out both plain neutral identifiers, with sublanguage 0 (7 for "de", 127 for the
// invariant locale), and script ones (31770 for "sr", 31764 for "nb"); the locale ICU gives
// for the latter has no territory.
std::optional<TLocaleParts> RegionalLocale(std::uint32_t languageId) {
  if (languageId < kFirstRegionalLanguageId || languageId > kLargestLanguageId) return {};
  TLocaleParts parts = SplitLocaleId(LocaleForLanguageId(languageId));
  if (parts.language.empty() || parts.country.empty()) return {};
  return parts;
}

// The script a glibc locale modifier selects, or the empty string.
std::string ScriptForModifier(std::string_view modifier) {
  if (modifier == "latin") return "Latn";
  if (modifier == "cyrillic") return "Cyrl";
  if (modifier == "devanagari") return "Deva";
  return {};
}

// Every region-specific identifier of ICU's available locales, ascending.
std::vector<TLocaleEntry> BuildLocaleList() {
  std::set<std::uint32_t> languageIds;
  const std::int32_t count = uloc_countAvailable();
  for (std::int32_t i = 0; i < count; ++i) {
    const std::uint32_t languageId = uloc_getLCID(uloc_getAvailable(i));
    if (languageId != 0) languageIds.insert(languageId);
  }

  std::vector<TLocaleEntry> list;
  for (const std::uint32_t languageId : languageIds) {
    // Several locales can share an identifier (en_US, en_AS, ...); the one ICU gives back for
    // it names the entry.
    if (const std::optional<TLocaleParts> locale = RegionalLocale(languageId)) {
      const std::string name = locale->language + "-" + locale->country;
      list.push_back(
          {static_cast<std::uint16_t>(languageId), std::u16string(name.begin(), name.end())});
    }
  }
  return list;
}

}  // namespace

std::uint16_t LanguageIdFromPosixLocale(std::string_view posixLocale) {
  std::string_view modifier;
  if (const auto at = posixLocale.find('@'); at != std::string_view::npos) {
    modifier = posixLocale.substr(at + 1);
    posixLocale = posixLocale.substr(0, at);
    modifier = modifier.substr(0, modifier.find('.'));
  }
  // uloc_getLCID reads "de_DE.UTF-8" as plain "de", so the code set goes first.
  posixLocale = posixLocale.substr(0, posixLocale.find('.'));
  if (posixLocale.empty() || posixLocale == "C" || posixLocale == "POSIX") {
    return kEnglishUnitedStates;
  }

  TLocaleParts parts = SplitLocaleId(std::string(posixLocale));
  if (parts.language.empty()) return 0;
  // ICU would read "@latin" as a variant and ignore it, so the script is set here.
  if (std::string script = ScriptForModifier(modifier); !script.empty()) {
    parts.script = std::move(script);
  }

  // First as given, then, for a territory ICU has no identifier for, the language alone.
  // Each with its likely subtags: with the script first, since only that form tells the Latin
  // uz_UZ of glibc (1091) from ICU's Cyrillic default (2115), then without the script, which is
  // the only form ICU maps for most languages (de_Latn_DE gives the neutral 7, de_DE 1031).
  std::vector<TLocaleParts> attempts = {parts};
  if (!parts.country.empty()) attempts.push_back({parts.language, parts.script, {}});
  std::uint32_t neutral = 0;
  for (const TLocaleParts& given : attempts) {
    const TLocaleParts likely = WithLikelySubtags(given);
    for (const TLocaleParts& candidate :
         {likely, TLocaleParts{likely.language, {}, likely.country}, given}) {
      const std::uint32_t languageId = uloc_getLCID(JoinLocaleId(candidate).c_str());
      if (RegionalLocale(languageId)) return static_cast<std::uint16_t>(languageId);
      if (neutral == 0 && languageId <= kLargestLanguageId) neutral = languageId;
    }
  }
  // Only a neutral identifier, or none at all (0).
  return static_cast<std::uint16_t>(neutral);
}

std::uint16_t DisplayLanguageFromEnvironment(const TEnvironmentReader& readEnv) {
  if (const char* language = readEnv("LANGUAGE"); language != nullptr) {
    std::string_view entries = language;
    while (!entries.empty()) {
      const auto colon = entries.find(':');
      const std::string_view entry = entries.substr(0, colon);
      if (!entry.empty()) return LanguageIdFromPosixLocale(entry);
      entries = colon == std::string_view::npos ? std::string_view() : entries.substr(colon + 1);
    }
  }
  for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    const char* value = readEnv(name);
    if (value != nullptr && *value != '\0') return LanguageIdFromPosixLocale(value);
  }
  return LanguageIdFromPosixLocale("");
}

TLinuxLocaleServices::TLinuxLocaleServices()
    : TLinuxLocaleServices([](const char* name) -> const char* { return std::getenv(name); }) {}

TLinuxLocaleServices::TLinuxLocaleServices(TEnvironmentReader readEnv)
    : read_env_(std::move(readEnv)) {}

std::uint16_t TLinuxLocaleServices::GetUserDefaultUILanguage() const {
  return DisplayLanguageFromEnvironment(read_env_);
}

const std::vector<TLocaleEntry>& TLinuxLocaleServices::Languages() const {
  static const std::vector<TLocaleEntry> list = BuildLocaleList();
  return list;
}

}  // namespace dochost
