#pragma once

// Keys cross from Qt's events to the host's key rules (app/HostKeys) here.

#include <QKeyEvent>
#include <cstdint>

#include "app/HostKeys.h"

namespace dochost {

inline std::uint8_t ToModifiers(Qt::KeyboardModifiers held) {
  std::uint8_t modifiers = kNoModifier;
  if (held & Qt::ControlModifier) modifiers |= kCtrl;
  if (held & Qt::ShiftModifier) modifiers |= kShift;
  if (held & Qt::AltModifier) modifiers |= kAlt;
  if (held & Qt::MetaModifier) modifiers |= kMeta;
  return modifiers;
}

// The key as the host's key rule knows it. The keypad's keys count as the main keys.
inline TKeyPress ToKeyPress(const QKeyEvent& event) {
  TKeyPress press;
  switch (event.key()) {
    case Qt::Key_Left:
      press.key = TKey::Left;
      break;
    case Qt::Key_Right:
      press.key = TKey::Right;
      break;
    case Qt::Key_F:
      press.key = TKey::F;
      break;
    case Qt::Key_P:
      press.key = TKey::P;
      break;
    case Qt::Key_F3:
      press.key = TKey::F3;
      break;
    case Qt::Key_F5:
      press.key = TKey::F5;
      break;
    case Qt::Key_Plus:
      press.key = TKey::Plus;
      break;
    case Qt::Key_Equal:
      press.key = TKey::Equal;
      break;
    case Qt::Key_Minus:
      press.key = TKey::Minus;
      break;
    case Qt::Key_0:
      press.key = TKey::Zero;
      break;
    case Qt::Key_Escape:
      press.key = TKey::Escape;
      break;
    default:
      break;
  }
  press.modifiers = ToModifiers(event.modifiers());
  return press;
}

}  // namespace dochost
