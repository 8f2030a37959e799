#include "platform/os/LocaleWin.h"

#include <cwchar>

#include "platform/os/TextWin.h"

namespace dochost {

namespace {

// EnumSystemLocalesW hands its callback no context: the list being filled is kept here for
// the duration of one enumeration on this thread.
thread_local std::vector<LCID>* enumerated = nullptr;

BOOL CALLBACK CollectLocale(LPWSTR text) {
  // The locale identifier in hexadecimal, e.g. "00000407".
  enumerated->push_back(static_cast<LCID>(std::wcstoul(text, nullptr, 16)));
  return TRUE;
}

}  // namespace

std::u16string ReadLocaleInfo(LCID locale, LCTYPE item) {
  const int size = GetLocaleInfoW(locale, item, nullptr, 0);
  if (size <= 0) return {};
  std::u16string text(static_cast<std::size_t>(size), u'\0');
  const int length = GetLocaleInfoW(locale, item, reinterpret_cast<wchar_t*>(text.data()), size);
  if (length <= 0) return {};
  // The length counts the terminating null character.
  text.resize(static_cast<std::size_t>(length - 1));
  return text;
}

std::vector<LCID> SupportedSystemLocales() {
  std::vector<LCID> locales;
  enumerated = &locales;
  EnumSystemLocalesW(CollectLocale, LCID_SUPPORTED);
  enumerated = nullptr;
  return locales;
}

std::vector<TLocaleEntry> LocaleListFrom(const std::vector<LCID>& locales,
                                         const TLocaleInfoReader& read) {
  std::vector<TLocaleEntry> list;
  for (const LCID locale : locales) {
    if (read(locale, LOCALE_SABBREVLANGNAME).empty()) continue;
    list.push_back({LANGIDFROMLCID(locale), read(locale, LOCALE_SISO639LANGNAME) + u"-" +
                                                read(locale, LOCALE_SISO3166CTRYNAME)});
  }
  return list;
}

std::uint16_t TWindowsLocaleServices::GetUserDefaultUILanguage() const {
  return ::GetUserDefaultUILanguage();
}

const std::vector<TLocaleEntry>& TWindowsLocaleServices::Languages() const {
  static const std::vector<TLocaleEntry> list =
      LocaleListFrom(SupportedSystemLocales(), ReadLocaleInfo);
  return list;
}

}  // namespace dochost
