#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "base/AppLog.h"
#include "language/LocaleServices.h"

namespace dochost {

// One row of the language table: a Windows language identifier and the documentation language
// code it maps to. Only languageNum and languageCodeWW are read; the rest is carried as data.
class TLanguageCode {
 public:
  // The parameter order differs from the field order on purpose: it is the order the table
  // rows are written in.
  TLanguageCode(std::u16string langCodeLong, std::u16string langName, std::int32_t langNum,
                std::u16string langCodeShort, std::u16string langCodeWW);

  std::u16string languageCodeLong;   // culture name, e.g. u"en-US" or older forms like u"Cy-az-AZ"
  std::u16string languageCodeShort;  // short language code, e.g. u"en", u"zhcn"
  std::u16string languageCodeWW;     // documentation language code, e.g. u"ENWW", u"ZHCN"
  std::u16string languageName;       // English display name, e.g. u"English - United States"
  std::int32_t languageNum;          // Windows language identifier
};

// Picks the documentation language code for the current user from the display language and
// explains each step in the log. Made for one request; the table it reads is built once.
class TLanguageUtility {
 public:
  // Reads nothing from the OS yet.
  TLanguageUtility(TAppLog& mylog, const TLocaleServices& locale);

  // The documentation language code for the user's display language; "ENWW" for a language
  // the table does not hold. Never empty.
  std::u16string GetLocaleName() const;

 private:
  friend class TLanguageUtilityTestPeer;

  // The first row whose languageNum equals num, or nullptr.
  const TLanguageCode* FindLanguageCode(int num) const;

  const std::vector<TLanguageCode>& LanguageItems;
  TAppLog& Log;
  const TLocaleServices& Locale;
};

// The code GetLocaleName picks, decided from the same table but without a word to the log:
// for the host's own texts, which must not add lines a page never asked for.
std::u16string DocumentationLanguageCode(const TLocaleServices& locale);

}  // namespace dochost
