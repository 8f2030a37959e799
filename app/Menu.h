#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace dochost {

// The window's menu as data: one top item holding Exit, which ends the application.
// TForm1::FormCreate detaches it before the window would build a menu bar from it, so the
// window has none and the reader leaves by closing it. Locked is set but read by nothing.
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
