#pragma once

#include <memory>

class QWidget;

namespace dochost {

// On an X11 display, what the host window tells the window manager before it is mapped.
// The Motif hints ask for a frame that can be moved, minimized, maximized and closed, without
// resize handles; they are written again whenever Qt rewrites its own (which ask for handles)
// or anything else replaces them. WM_CLASS names the program "dochost": Qt would
// take that name from the application name, which would also fill the empty title.
class X11WindowHints {
 public:
  virtual ~X11WindowHints() = default;
  // Writes the hints; the native window must exist.
  virtual void apply() = 0;
  // Whether the window manager has the window maximized or full screen now, read from the
  // window's _NET_WM_STATE on the server: Qt learns of a new state only after the new size.
  virtual bool maximizedByWindowManager() = 0;
};

// Null on any platform but X11.
std::unique_ptr<X11WindowHints> CreateX11WindowHints(QWidget& window);

}  // namespace dochost
