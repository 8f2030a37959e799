// Which environment variables are cleared before the browser engine starts.

#include <gtest/gtest.h>

#include "app/EngineEnvironment.h"
#include "app/Text.h"

namespace dochost::testing {
namespace {

struct VariableCase {
  std::u16string_view name;
  bool cleared;
};

TEST(EngineEnvironment, EngineSwitchesAndPathsAreClearedTheRootSwitchStays) {
  const VariableCase cases[] = {
      {u"QTWEBENGINE_CHROMIUM_FLAGS", true},
      {u"QTWEBENGINE_REMOTE_DEBUGGING", true},
      {u"QTWEBENGINEPROCESS_PATH", true},
      {u"QTWEBENGINE_RESOURCES_PATH", true},
      {u"QTWEBENGINE_LOCALES_PATH", true},
      {u"CHROME_DEVEL_SANDBOX", true},
      {u"QTWEBENGINE_DISABLE_SANDBOX", false},
      // Only the exact names: neither case variants nor look-alikes.
      {u"qtwebengine_chromium_flags", false},
      {u"MY_QTWEBENGINE_CHROMIUM_FLAGS", false},
      {u"HOME", false},
      {u"LANG", false},
      {u"", false},
  };
  for (const auto& c : cases)
    EXPECT_EQ(IsEngineControlVariable(c.name), c.cleared) << ToUtf8(c.name);
}

}  // namespace
}  // namespace dochost::testing
