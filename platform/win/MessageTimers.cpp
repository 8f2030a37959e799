/*
 * Turns Windows timers into one-shot callbacks on the thread that made the object, which must run
 * a message loop. RunLater files an action under a new timer id, WM_TIMER brings that id to
 * WindowProc, and Fired looks the action up and runs it. If the window could not be created,
 * RunLater drops its actions.
 */
#include "platform/win/MessageTimers.h"

#include <algorithm>
#include <utility>

namespace dochost {

namespace {

const wchar_t kClassName[] = L"DochostMessageTimers";

HINSTANCE ThisModule() { return GetModuleHandleW(nullptr); }

}  // namespace

TMessageTimers::TMessageTimers() {
  WNDCLASSEXW windowClass = {};
  windowClass.cbSize = sizeof windowClass;
  windowClass.lpfnWndProc = &TMessageTimers::WindowProc;
  windowClass.hInstance = ThisModule();
  windowClass.lpszClassName = kClassName;
  // A second object finds the class registered already.
  RegisterClassExW(&windowClass);
  window_ = CreateWindowExW(0, kClassName, L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                            ThisModule(), nullptr);
  // WindowProc is static and finds its object through this pointer. Messages sent during creation
  // come before it is set, hence the null check there.
  if (window_) SetWindowLongPtrW(window_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
}

TMessageTimers::~TMessageTimers() {
  if (!window_) return;
  // Waiting actions are dropped without being run.
  for (const auto& [id, action] : actions_) KillTimer(window_, id);
  SetWindowLongPtrW(window_, GWLP_USERDATA, 0);
  DestroyWindow(window_);
}

void TMessageTimers::RunLater(int milliseconds, std::function<void()> action) {
  if (!window_) return;
  const UINT_PTR id = nextId_++;
  if (!SetTimer(window_, id, static_cast<UINT>(std::max(milliseconds, 0)), nullptr)) return;
  actions_.emplace(id, std::move(action));
}

void TMessageTimers::Fired(UINT_PTR id) {
  // A Windows timer repeats until it is killed.
  KillTimer(window_, id);
  const auto found = actions_.find(id);
  if (found == actions_.end()) return;
  // Taken out of the map before the call, so the action may itself call RunLater, and Waiting() no
  // longer counts it.
  const std::function<void()> action = std::move(found->second);
  actions_.erase(found);
  action();
}

LRESULT CALLBACK TMessageTimers::WindowProc(HWND window, UINT message, WPARAM wParam,
                                            LPARAM lParam) {
  if (message == WM_TIMER) {
    auto* timers = reinterpret_cast<TMessageTimers*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    if (timers) timers->Fired(static_cast<UINT_PTR>(wParam));
    return 0;
  }
  return DefWindowProcW(window, message, wParam, lParam);
}

}  // namespace dochost
