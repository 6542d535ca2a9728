// The script of a headless run: one action per line, "#" starts a comment.
//
//   screen W H              screen size for the resolution check (1024 768)
//   time YYYY-MM-DD hh:mm:ss the fake local clock
//   key NAME                Alt+, Ctrl+, Shift+ and Enter, Esc, Tab, Backspace,
//                           Up, Down, Left, Right, Home, End, PgUp, PgDn, Ins,
//                           Del, F1-F12, KP0-KP9, KPEnter, KPDivide, Space or
//                           one character
//   repeat NAME n           one press and n auto-repeats
//   type TEXT               one character key per character (UTF-8)
//   click COLUMN ROW [right], press COLUMN ROW [right], release, move X Y
//   tick [n]                timer ticks; the clock moves 500 ms per tick
//   clipboard TEXT, menu COMMAND, close, minimise, restore
//   answer DIALOG RESULT [FIELD=VALUE ...]
//                           the answer to the next dialog of that number ("box"
//                           for a message box); RESULT ok, cancel, yes, no or
//                           a number; FIELD the 1-based number of an edit field
//   dump NAME               NAME.txt (the cells) and NAME.png
//
// Actions are delivered one at a time, each when the program waits for an
// event with nothing queued; screen, time and clipboard at the head of the
// script hold from the start. A dialog takes the answers that follow the
// action which led to it.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/console/input.h"

namespace vx::console {

// The most clock steps one "tick" line gives (each is a step of its own).
inline constexpr int kMaxScriptTicks = 10000;

struct ScriptAction {
  enum Verb {
    kScreen, kTime, kKey, kRepeat, kType, kClick, kPress, kRelease, kMove, kTick,
    kClipboard, kMenu, kClose, kMinimise, kRestore, kAnswer, kDump,
  } verb = kKey;
  int line = 0;
  KeyInput key;          // key, repeat
  std::string text;      // type, clipboard (UTF-8), dump name
  int a = 0, b = 0;      // screen W H; click/press COLUMN ROW; move X Y; tick n; repeat n; menu
  bool right = false;    // click/press with the right button
  LocalTime time;        // time
  int dialog = 0;        // answer: resource number, 0 for a message box
  int result = 0;        // answer: button
  std::vector<std::pair<std::string, std::string>> fields;  // answer FIELD=VALUE (UTF-8)
};

// Parses a key name with its modifiers ("Alt+Y", "KP7", "F1", "ä").
std::optional<KeyInput> ParseKeyName(std::string_view name);

// Parses a whole script; nullopt with the line and reason in *error.
std::optional<std::vector<ScriptAction>> ParseScript(std::string_view text, std::string* error);

}  // namespace vx::console
