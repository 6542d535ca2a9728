// What the front ends hand to the window procedures: keys, mouse and the
// other window messages, and the local time of the clock service.
// Standard library only.
#pragma once

#include "platform/console/events.h"

namespace vx::console {

// Keys as the front ends see them, before the window procedure translates them.
enum class Key {
  kNone, kChar,
  kEnter, kEsc, kTab, kBackspace,
  kUp, kDown, kLeft, kRight, kHome, kEnd, kPgUp, kPgDn, kIns, kDel,
  kF1, kF2, kF3, kF4, kF5, kF6, kF7, kF8, kF9, kF10, kF11, kF12,
  kKP0, kKP1, kKP2, kKP3, kKP4, kKP5, kKP6, kKP7, kKP8, kKP9, kKPEnter, kKPDivide,
};

struct KeyInput {
  Key key = Key::kNone;
  char32_t ch = 0;  // with kChar: the character of the key's label (Unicode)
  bool alt = false;
  bool ctrl = false;
  bool shift = false;
  bool repeat = false;  // an auto-repeat of a held key
};

struct WindowMessage {
  enum Type { kKey, kMouse, kTimer, kCommand, kClose, kMinimise, kRestore } type = kKey;
  KeyInput key;
  MouseRecord mouse;  // message, key state and position (child pixels)
  int command = 0;    // menu command
};

struct LocalTime {
  int year = 2000, month = 1, day = 1, hour = 0, minute = 0, second = 0, millisecond = 0;
};

}  // namespace vx::console
