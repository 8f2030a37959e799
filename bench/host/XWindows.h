/*
 * Walks the window tree from the root, picks the viewable windows whose _NET_WM_PID equals a given
 * process id, and can ask one of them to close. The ids that ViewableWindowsOf returns are what
 * CloseWindow takes, on the same display connection.
 */
#pragma once

// Finding a program's windows on the virtual display and closing them as a window manager would.

#include "bench/host/Common.h"

namespace dochost::bench {

struct XWindowInfo {
  Window id;
  std::string title;
};

inline std::vector<XWindowInfo> ViewableWindowsOf(Display* display, pid_t pid) {
  const Atom pidAtom = XInternAtom(display, "_NET_WM_PID", False);
  const Atom nameAtom = XInternAtom(display, "_NET_WM_NAME", False);
  const Atom utf8 = XInternAtom(display, "UTF8_STRING", False);
  std::vector<XWindowInfo> found;
  std::vector<Window> pending = {DefaultRootWindow(display)};
  while (!pending.empty()) {
    const Window window = pending.back();
    pending.pop_back();
    Atom type = None;
    int format = 0;
    unsigned long items = 0, after = 0;
    unsigned char* data = nullptr;
    if (XGetWindowProperty(display, window, pidAtom, 0, 1, False, XA_CARDINAL, &type, &format,
                           &items, &after, &data) == Success &&
        data) {
      // Xlib hands back 32-bit property items as an array of long, even where long has 64 bits,
      // hence the cast.
      const bool match = items == 1 && static_cast<pid_t>(*reinterpret_cast<long*>(data)) == pid;
      XFree(data);
      XWindowAttributes attributes{};
      if (match && XGetWindowAttributes(display, window, &attributes) &&
          attributes.map_state == IsViewable) {
        std::string title;
        data = nullptr;
        // The length counts 4-byte units, so up to 16,384 bytes of title are read. A window
        // without this property is still listed, with an empty title.
        if (XGetWindowProperty(display, window, nameAtom, 0, 4096, False, utf8, &type, &format,
                               &items, &after, &data) == Success &&
            data) {
          title.assign(reinterpret_cast<char*>(data), items);
          XFree(data);
        }
        found.push_back({window, title});
      }
    }
    Window root = 0, parent = 0;
    Window* children = nullptr;
    unsigned int count = 0;
    // Children are visited whether or not the window matched, because a window manager may have
    // put the program's window inside a frame of its own.
    if (XQueryTree(display, window, &root, &parent, &children, &count)) {
      for (unsigned int i = 0; i < count; ++i) pending.push_back(children[i]);
      if (children) XFree(children);
    }
  }
  return found;
}

inline void CloseWindow(Display* display, Window window) {
  XEvent event{};
  event.xclient.type = ClientMessage;
  event.xclient.window = window;
  event.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
  event.xclient.format = 32;
  event.xclient.data.l[0] = static_cast<long>(XInternAtom(display, "WM_DELETE_WINDOW", False));
  event.xclient.data.l[1] = CurrentTime;
  // With an empty event mask the message goes to the client that created the window. It is a
  // request: nothing here waits for the window to close.
  XSendEvent(display, window, False, NoEventMask, &event);
  XFlush(display);
}

}  // namespace dochost::bench
