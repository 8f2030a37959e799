#include "language/LanguageUtility.h"

#include "base/Text.h"

#include <iterator>
#include <string>
#include <utility>

namespace dochost {

namespace {

// A row of the language table as written in LanguageTable.inc, in TLanguageCode's
// constructor order.
struct TLanguageRow {
  const char16_t* langCodeLong;
  const char16_t* langName;
  std::int32_t langNum;
  const char16_t* langCodeShort;
  const char16_t* langCodeWW;
};

constexpr TLanguageRow kLanguageTable[] = {
#include "language/LanguageTable.inc"
};

}  // namespace

TLanguageCode::TLanguageCode(std::u16string langCodeLong, std::u16string langName,
                             std::int32_t langNum, std::u16string langCodeShort,
                             std::u16string langCodeWW)
    : languageCodeLong(std::move(langCodeLong)),
      languageCodeShort(std::move(langCodeShort)),
      languageCodeWW(std::move(langCodeWW)),
      languageName(std::move(langName)),
      languageNum(langNum) {}

namespace {

// Built at the first request and kept: a page may ask for the language over and over.
const std::vector<TLanguageCode>& LanguageCodes() {
  static const std::vector<TLanguageCode> codes = [] {
    std::vector<TLanguageCode> rows;
    rows.reserve(std::size(kLanguageTable));
    for (const TLanguageRow& row : kLanguageTable) {
      rows.emplace_back(row.langCodeLong, row.langName, row.langNum, row.langCodeShort,
                        row.langCodeWW);
    }
    return rows;
  }();
  return codes;
}

}  // namespace

TLanguageUtility::TLanguageUtility(TAppLog& mylog, const TLocaleServices& locale)
    : LanguageItems(LanguageCodes()), Log(mylog), Locale(locale) {}

const TLanguageCode* TLanguageUtility::FindLanguageCode(int num) const {
  for (const TLanguageCode& item : LanguageItems) {
    if (item.languageNum == num) return &item;
  }
  return nullptr;
}

std::u16string DocumentationLanguageCode(const TLocaleServices& locale) {
  const std::uint16_t language = locale.GetUserDefaultUILanguage();
  for (const TLanguageRow& row : kLanguageTable) {
    if (row.langNum == language) return row.langCodeWW;
  }
  return u"ENWW";
}

// Its log lines are promised to page authors word for word (docs/page-protocol.md, the -log
// switch): their text must not change.
std::u16string TLanguageUtility::GetLocaleName() const {
  const std::uint16_t language = Locale.GetUserDefaultUILanguage();
  const std::u16string languageText = ToDecimal(language);
  Log.Add(u"Language from GetUserDefaultUILanguage: " + languageText);

  // The scan over the system locales only explains the situation in the log; the answer comes
  // from the table alone.
  for (const TLocaleEntry& locale : Locale.Languages()) {
    Log.Add(u"Checking " + languageText + u" against " + ToDecimal(locale.LocaleID));
    if (locale.LocaleID == language) {
      Log.Add(u"Found " + locale.LocaleName);
      break;
    }
  }

  if (const TLanguageCode* item = FindLanguageCode(language)) {
    Log.Add(u"Found " + item->languageCodeWW + u" in language utility.");
    return item->languageCodeWW;
  }
  Log.Add(u"****Language not found in language utility.  Using EN!");
  return u"ENWW";
}

}  // namespace dochost
