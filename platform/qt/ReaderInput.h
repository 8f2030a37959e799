#pragma once

#include <QObject>
#include <functional>

#include "app/HostKeys.h"

class QKeyEvent;
class QMouseEvent;
class QWebEngineView;
class QWheelEvent;

namespace dochost {

// Hears the reader's keys, mouse buttons and wheel in the window and hands on the host's
// actions among them, as app/HostKeys decides.
class ReaderInput : public QObject {
  Q_OBJECT
 public:
  // The keys belong to `window`, so that they work wherever its keyboard focus is; the mouse
  // is heard where `view` draws the page.
  ReaderInput(QWidget* window, QWebEngineView* view, QObject* parent);

  // Carries out one of the host's actions.
  std::function<void(THostAction action)> act;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void watch(QObject* object);
  bool key(const QKeyEvent& event);
  bool mouseButton(const QMouseEvent& event);
  bool wheel(const QWheelEvent& event);
  void run(THostAction action);

  QWidget* window_;
  QWebEngineView* view_;
  // Ctrl+wheel rotation, in eighths of a degree, not yet turned into a zoom step.
  int wheelRotation_ = 0;
};

}  // namespace dochost
