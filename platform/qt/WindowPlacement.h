#pragma once

#include <QMargins>
#include <QObject>
#include <QSize>
#include <memory>

#include "app/WindowGeometry.h"

class QWidget;

namespace dochost {

class X11WindowHints;

// Keeps the host's window at its designed place and client size (a 1022 x 625 client area with
// its frame's corner at (10, 10)), fitted into its screen's available area, with a border the
// reader cannot drag; the window can still be maximized, and the browser then follows. The window
// forwards its events here, after its own handling; what the screen and the timers report reaches
// it only while it lives.
class WindowPlacement : public QObject {
 public:
  explicit WindowPlacement(QWidget& window);
  ~WindowPlacement() override;

  // Places the window by the design, fitted to its screen's available area.
  void fitToScreen();
  // The native window exists now and is not mapped yet.
  void shown();
  void moved();
  void resized();
  void stateChanged();

 private:
  // Where the window system cannot forbid resizing by the border, the window's size is pinned
  // while it is neither maximized nor full screen.
  void constrainSize();
  // Fits the window again once the window system has framed it, or framed it anew.
  void refitIfFrameChanged();
  void setFixedBorder();
  void watchScreen();
  bool isNormal() const;
  QMargins frameMargins() const;

  QWidget& window_;
  std::unique_ptr<X11WindowHints> x11Hints_;
  // The window system keeps the border from being dragged (X11 hints, the Windows style).
  bool borderFixedBySystem_ = false;
  // The client size the window has when it is neither maximized nor minimized.
  QSize clientSize_{kDesignedClientArea.Width, kDesignedClientArea.Height};
  // The frame the last fit was made for.
  QMargins fittedFrame_;
  bool fitting_ = false;
  bool watchingScreen_ = false;
  QMetaObject::Connection screenArea_;
};

}  // namespace dochost
