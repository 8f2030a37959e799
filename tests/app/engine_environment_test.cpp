// Which environment variables are cleared before the browser engine starts, and how its
// helper program is started.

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

struct HelperCase {
  const char* name;
  bool executable;
  std::u16string_view loader;
  std::vector<std::u16string> switches;
};

TEST(EngineEnvironment, HelperWithoutExecuteBitStartsThroughTheLoader) {
  const HelperCase cases[] = {
      {"executable helper starts itself", true, u"/lib64/ld-linux-x86-64.so.2", {}},
      {"helper without execute bit",
       false,
       u"/lib64/ld-linux-x86-64.so.2",
       {u"--zygote-cmd-prefix=/lib64/ld-linux-x86-64.so.2",
        u"--utility-cmd-prefix=/lib64/ld-linux-x86-64.so.2"}},
      {"no loader known", false, u"", {}},
      // The engine splits a prefix at spaces: such a loader would be started in pieces.
      {"loader path with a space", false, u"/opt/my loader/ld.so", {}},
  };
  for (const auto& c : cases)
    EXPECT_EQ(HelperLoaderSwitches(c.executable, c.loader), c.switches) << c.name;
}

}  // namespace
}  // namespace dochost::testing
