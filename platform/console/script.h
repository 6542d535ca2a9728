// The script of a headless run: one action per line, "#" starts a comment.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/console/input.h"

namespace vx::console {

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
