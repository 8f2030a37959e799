#pragma once

// Runs actions later from the thread's message loop: each is a timer of a hidden message
// window of its own, so that nothing the runtime reports is answered from inside its event.

#include <windows.h>

#include <functional>
#include <map>

namespace dochost {

class TMessageTimers {
 public:
  TMessageTimers();
  ~TMessageTimers();
  TMessageTimers(const TMessageTimers&) = delete;
  TMessageTimers& operator=(const TMessageTimers&) = delete;

  // Calls `action` once, after at least `milliseconds`, from the message loop.
  void RunLater(int milliseconds, std::function<void()> action);
  // How many actions wait.
  std::size_t Waiting() const { return actions_.size(); }

 private:
  static LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
  void Fired(UINT_PTR id);

  HWND window_ = nullptr;
  UINT_PTR nextId_ = 1;
  std::map<UINT_PTR, std::function<void()>> actions_;
};

}  // namespace dochost
