#pragma once

// Text crosses between the host's UTF-16 strings and Qt's here; both are UTF-16, so nothing
// is converted.

#include <QString>
#include <QStringList>
#include <QUrl>
#include <string>
#include <string_view>
#include <vector>

namespace dochost {

inline QString FromU16(std::u16string_view text) {
  return QString::fromUtf16(text.data(), static_cast<qsizetype>(text.size()));
}

// A window title shown exactly as given. Qt reads "[*]" in a title as the place of its
// "modified" mark and drops it, and shows "[*][*]" as one literal "[*]".
inline QString LiteralWindowTitle(std::u16string_view title) {
  QString text = FromU16(title);
  text.replace(QStringLiteral("[*]"), QStringLiteral("[*][*]"));
  return text;
}

inline std::u16string ToU16(const QString& text) {
  return std::u16string(reinterpret_cast<const char16_t*>(text.utf16()),
                        static_cast<std::size_t>(text.size()));
}

inline std::vector<std::u16string> ToU16List(const QStringList& list) {
  std::vector<std::u16string> result;
  for (const QString& item : list) result.push_back(ToU16(item));
  return result;
}

// An address as the host's rules compare it: every character outside ASCII and every reserved
// one percent-encoded, as the engine reports addresses and page-side code reads them.
inline std::u16string AddressOf(const QUrl& url) {
  return ToU16(url.toString(QUrl::FullyEncoded));
}

}  // namespace dochost
