#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace dochost {

// The window's menu as data. The host detaches it at start-up, so no menu bar is ever built
// from it; it stays so that the window's layout keeps its one documented exit path.
struct TMenuItem {
  std::u16string Text;
  bool Locked = false;
  std::function<void()> OnClick;
  std::vector<std::unique_ptr<TMenuItem>> Items;
};

struct TMainMenu {
  std::vector<std::unique_ptr<TMenuItem>> Items;
};

}  // namespace dochost
