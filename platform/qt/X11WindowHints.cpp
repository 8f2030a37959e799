/*
 * Puts Motif hints and a WM_CLASS on the host's native window through Qt's own xcb connection, and
 * reads back whether the window manager has enlarged it. The object also sits in Qt's native event
 * filter, so a property change on that window leads back into apply(), which writes only when the
 * stored hints differ. Until apply() has recorded a window id, events are ignored and the
 * maximized query answers false. Where Qt does not run on X11, or was built without xcb, the
 * factory returns null.
 */
#include "platform/qt/X11WindowHints.h"

#include <QGuiApplication>
#include <QWidget>

#if QT_CONFIG(xcb)
#include <xcb/xcb.h>

#include <QtGui/qguiapplication_platform.h>
#include <QAbstractNativeEventFilter>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#endif

namespace dochost {

#if QT_CONFIG(xcb)

namespace {

// _MOTIF_WM_HINTS: flags, functions, decorations, input mode, status.
constexpr std::uint32_t kHintsFunctions = 1;
constexpr std::uint32_t kHintsDecorations = 2;
// The chosen functions add up to 2 + 4 + 8 + 16 + 32 = 62 and the decorations to 2 + 8 + 16 + 32 +
// 64 = 122. Decoration bit 4, the resize handles, is the one left out. Bit 1 means "all" in both
// fields and turns the other bits into exceptions, so it must stay clear.
constexpr std::uint32_t kFunctionResize = 2;
constexpr std::uint32_t kFunctionMove = 4;
constexpr std::uint32_t kFunctionMinimize = 8;
constexpr std::uint32_t kFunctionMaximize = 16;
constexpr std::uint32_t kFunctionClose = 32;
constexpr std::uint32_t kDecorationBorder = 2;
constexpr std::uint32_t kDecorationTitle = 8;
constexpr std::uint32_t kDecorationMenu = 16;
constexpr std::uint32_t kDecorationMinimize = 32;
constexpr std::uint32_t kDecorationMaximize = 64;

using MotifHints = std::array<std::uint32_t, 5>;

// Everything a main window has but the resize handles. The resize function stays: window
// managers such as Openbox offer maximize only to windows they may resize. The window itself
// returns to its size when its border is dragged (WindowPlacement).
constexpr MotifHints kFixedBorderHints = {
    kHintsFunctions | kHintsDecorations,
    kFunctionResize | kFunctionMove | kFunctionMinimize | kFunctionMaximize | kFunctionClose,
    kDecorationBorder | kDecorationTitle | kDecorationMenu | kDecorationMinimize |
        kDecorationMaximize,
    0, 0};

constexpr char kClass[] = "dochost\0dochost";  // instance and class, each ending with NUL

// Waits for the server's answer. The 0 passed to xcb_intern_atom makes the server create an
// unknown name, so XCB_ATOM_NONE comes back only when the request fails.
xcb_atom_t Atom(xcb_connection_t* connection, const char* name) {
  const auto cookie =
      xcb_intern_atom(connection, 0, static_cast<std::uint16_t>(std::strlen(name)), name);
  xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(connection, cookie, nullptr);
  const xcb_atom_t atom = reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
  std::free(reply);
  return atom;
}

// Writes the hints and the class, and watches the window's properties for anyone replacing
// the hints.
class XcbWindowHints : public X11WindowHints, public QAbstractNativeEventFilter {
 public:
  XcbWindowHints(xcb_connection_t* connection, QWidget& window)
      : connection_(connection), window_(window), motif_(Atom(connection, "_MOTIF_WM_HINTS")) {
    qGuiApp->installNativeEventFilter(this);
  }
  ~XcbWindowHints() override {
    // The application object may be gone before this one, and its filter list with it.
    if (qGuiApp) qGuiApp->removeNativeEventFilter(this);
  }

  void apply() override {
    if (motif_ == XCB_ATOM_NONE) return;
    const auto id = static_cast<xcb_window_t>(window_.winId());
    // Qt can give the widget a new native window with a new id. The class is written once for each
    // id, while the hints are checked on every call.
    if (id != id_) {
      id_ = id;
      // The length is sizeof, not strlen, which would stop at the inner NUL: 7 + 1 + 7 + 1 = 16
      // bytes.
      xcb_change_property(connection_, XCB_PROP_MODE_REPLACE, id_, XCB_ATOM_WM_CLASS,
                          XCB_ATOM_STRING, 8, sizeof kClass, kClass);
    }
    // This check ends the loop with nativeEventFilter: writing the property raises another
    // PropertyNotify, which calls apply() again, and that call finds the hints equal and writes
    // nothing.
    if (!hintsAreOurs())
      xcb_change_property(connection_, XCB_PROP_MODE_REPLACE, id_, motif_, motif_, 32,
                          kFixedBorderHints.size(), kFixedBorderHints.data());
    // xcb buffers requests, so without the flush the hints could reach the server after the window
    // is mapped.
    xcb_flush(connection_);
  }

  // Makes five blocking round trips, four for atoms and one for the property, so it suits an
  // occasional check rather than every resize event. One maximized direction is enough for a true
  // answer.
  bool maximizedByWindowManager() override {
    if (id_ == XCB_WINDOW_NONE) return false;
    const xcb_atom_t state = Atom(connection_, "_NET_WM_STATE");
    const xcb_atom_t large[] = {Atom(connection_, "_NET_WM_STATE_MAXIMIZED_HORZ"),
                                Atom(connection_, "_NET_WM_STATE_MAXIMIZED_VERT"),
                                Atom(connection_, "_NET_WM_STATE_FULLSCREEN")};
    const auto cookie = xcb_get_property(connection_, 0, id_, state, XCB_ATOM_ATOM, 0, 64);
    xcb_get_property_reply_t* reply = xcb_get_property_reply(connection_, cookie, nullptr);
    bool maximized = false;
    if (reply && reply->format == 32) {
      const auto* atoms = static_cast<const xcb_atom_t*>(xcb_get_property_value(reply));
      // The value length is in bytes: 8 bytes hold two atoms.
      const int count = xcb_get_property_value_length(reply) / static_cast<int>(sizeof(xcb_atom_t));
      for (int i = 0; i < count && !maximized; ++i)
        for (const xcb_atom_t atom : large) maximized = maximized || atoms[i] == atom;
    }
    std::free(reply);
    return maximized;
  }

  bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) override {
    if (eventType != "xcb_generic_event_t") return false;
    const auto* event = static_cast<const xcb_generic_event_t*>(message);
    // The top bit of the type marks events sent by another client, and masking it lets those match
    // too.
    if ((event->response_type & 0x7f) != XCB_PROPERTY_NOTIFY) return false;
    const auto* notify = static_cast<const xcb_property_notify_event_t*>(message);
    if (id_ != XCB_WINDOW_NONE && notify->window == id_ && notify->atom == motif_) apply();
    // False leaves the event to Qt, which handles property changes of its own.
    return false;
  }

 private:
  bool hintsAreOurs() {
    // The length is counted in 32-bit units, so 5 asks for the 20 bytes of a whole MotifHints. A
    // missing or shorter property counts as foreign and is overwritten.
    const auto cookie = xcb_get_property(connection_, 0, id_, motif_, motif_, 0, 5);
    xcb_get_property_reply_t* reply = xcb_get_property_reply(connection_, cookie, nullptr);
    bool same = false;
    if (reply && reply->format == 32 &&
        xcb_get_property_value_length(reply) == static_cast<int>(sizeof kFixedBorderHints))
      same = std::memcmp(xcb_get_property_value(reply), kFixedBorderHints.data(),
                         sizeof kFixedBorderHints) == 0;
    std::free(reply);
    return same;
  }

  // Borrowed from Qt, which opens and closes it.
  xcb_connection_t* connection_;
  QWidget& window_;
  xcb_atom_t motif_;
  xcb_window_t id_ = XCB_WINDOW_NONE;
};

}  // namespace

std::unique_ptr<X11WindowHints> CreateX11WindowHints(QWidget& window) {
  auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
  if (!x11 || !x11->connection()) return nullptr;
  return std::make_unique<XcbWindowHints>(x11->connection(), window);
}

#else

std::unique_ptr<X11WindowHints> CreateX11WindowHints(QWidget&) {
  return nullptr;
}

#endif

}  // namespace dochost
