#include "platform/os/OsLayer.h"

namespace dochost {

// The window manager draws the frame; the Qt layer tells it what the window allows.
bool SetFixedBorderFrame(std::uintptr_t) {
  return false;
}

}  // namespace dochost
