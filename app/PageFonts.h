#pragma once

// The fonts a page gets where it names none: the families a browser asks the desktop's font
// configuration for, which answers with what is installed (metric-compatible families such as
// Liberation's for Times New Roman and Arial), so that a page sets as it does in the reader's
// browser, where its publisher checked it, line breaks included.

#include <string_view>

namespace dochost {

struct TPageFonts {
  std::u16string_view Standard;
  std::u16string_view Serif;
  std::u16string_view SansSerif;
  std::u16string_view Fixed;
  std::u16string_view Cursive;
  std::u16string_view Fantasy;
};

inline constexpr TPageFonts kPageFonts{u"Times New Roman", u"Times New Roman", u"Arial",
                                       u"Monospace",       u"Comic Sans MS",   u"Impact"};

}  // namespace dochost
