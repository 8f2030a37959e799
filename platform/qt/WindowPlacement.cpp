#include "platform/qt/WindowPlacement.h"

#include <QScreen>
#include <QTimer>
#include <QWidget>
#include <QWindow>
#include <algorithm>
#include <cstdint>

#include "platform/os/OsLayer.h"
#include "platform/qt/X11WindowHints.h"

namespace dochost {

namespace {

TRect ToRect(const QRect& rect) {
  return {rect.x(), rect.y(), rect.width(), rect.height()};
}

}  // namespace

WindowPlacement::WindowPlacement(QWidget& window)
    : window_(window), x11Hints_(CreateX11WindowHints(window)) {}

WindowPlacement::~WindowPlacement() = default;

bool WindowPlacement::isNormal() const {
  return !(window_.windowState() &
           (Qt::WindowMaximized | Qt::WindowFullScreen | Qt::WindowMinimized));
}

void WindowPlacement::constrainSize() {
  const bool pinned = !borderFixedBySystem_ && isNormal();
  if (pinned) {
    window_.setFixedSize(clientSize_);
  } else {
    window_.setMinimumSize(0, 0);
    window_.setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
  }
}

QMargins WindowPlacement::frameMargins() const {
  const QRect frame = window_.frameGeometry();
  const QRect client = window_.geometry();
  return QMargins(client.left() - frame.left(), client.top() - frame.top(),
                  frame.right() - client.right(), frame.bottom() - client.bottom());
}

void WindowPlacement::fitToScreen() {
  if (fitting_ || !isNormal()) return;
  fitting_ = true;
  // The frame is known once the window system has framed the window; until then it counts as
  // nothing, and the fit is made again when it is known.
  const QMargins margins = frameMargins();
  const QScreen* screen = window_.screen();
  const QRect area = screen ? screen->availableGeometry() : QRect();
  const TRect designed = {kDesignedClientArea.Left, kDesignedClientArea.Top,
                          kDesignedClientArea.Width + margins.left() + margins.right(),
                          kDesignedClientArea.Height + margins.top() + margins.bottom()};
  const TRect fitted = FitToArea(designed, ToRect(area));
  clientSize_ = QSize(std::max(1, fitted.Width - margins.left() - margins.right()),
                      std::max(1, fitted.Height - margins.top() - margins.bottom()));
  fittedFrame_ = margins;
  constrainSize();
  window_.move(fitted.Left, fitted.Top);
  window_.resize(clientSize_);
  fitting_ = false;
}

void WindowPlacement::setFixedBorder() {
  if (x11Hints_) {
    x11Hints_->apply();
    borderFixedBySystem_ = true;
  } else {
    borderFixedBySystem_ = SetFixedBorderFrame(static_cast<std::uintptr_t>(window_.winId()));
  }
  constrainSize();
}

void WindowPlacement::watchScreen() {
  QWindow* window = window_.windowHandle();
  if (!window || watchingScreen_) return;
  watchingScreen_ = true;
  // The area of the screen the window is on, now and after it moves to another screen.
  const auto watch = [this](QScreen* screen) {
    disconnect(screenArea_);
    if (screen)
      screenArea_ =
          connect(screen, &QScreen::availableGeometryChanged, this, [this] { fitToScreen(); });
  };
  connect(window, &QWindow::screenChanged, this, [this, watch](QScreen* screen) {
    watch(screen);
    fitToScreen();
  });
  watch(window->screen());
}

void WindowPlacement::refitIfFrameChanged() {
  if (!fitting_ && window_.isVisible() && isNormal() && frameMargins() != fittedFrame_)
    fitToScreen();
}

void WindowPlacement::shown() {
  setFixedBorder();
  watchScreen();
}

void WindowPlacement::moved() {
  refitIfFrameChanged();
}

void WindowPlacement::resized() {
  refitIfFrameChanged();
  // A window manager that offers maximize only to resizable windows lets the reader drag the
  // border too: the window takes its size back. Checked once the events at hand are handled,
  // as the new size of a maximize may come before its new state.
  if (x11Hints_ && !fitting_ && window_.isVisible() && isNormal() &&
      window_.size() != clientSize_) {
    QTimer::singleShot(0, this, [this] {
      if (fitting_ || !isNormal() || window_.size() == clientSize_) return;
      // Under load the new state can come later still: the window manager's word decides.
      if (x11Hints_->maximizedByWindowManager()) return;
      // The frame stays where the drag left its corner.
      const QPoint corner = window_.frameGeometry().topLeft();
      window_.resize(clientSize_);
      window_.move(corner);
    });
  }
}

void WindowPlacement::stateChanged() {
  // The browser follows the client area of a maximized window; back to normal, the window
  // has its fitted size again.
  constrainSize();
}

}  // namespace dochost
