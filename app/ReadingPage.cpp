#include "app/ReadingPage.h"

#include "base/Text.h"

namespace dochost {

bool BecomesReadingPage(std::u16string_view url, bool accepted) {
  constexpr std::u16string_view kFileScheme = u"file:";
  return accepted && AsciiLower(url.substr(0, kFileScheme.size())) == kFileScheme;
}

}  // namespace dochost
