#pragma once

// Text crosses between the host's UTF-16 strings and Qt's here; both are UTF-16, so nothing
// is converted.

#include <QString>
#include <string>
#include <string_view>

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

}  // namespace dochost
