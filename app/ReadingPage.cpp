/*
 * Tests acceptance first, so a refused file address never counts.
 */
#include "app/ReadingPage.h"

#include "app/NavigationPolicy.h"

namespace dochost {

bool BecomesReadingPage(std::u16string_view url, bool accepted) {
  return accepted && SchemeOf(url) == u"file";
}

}  // namespace dochost
