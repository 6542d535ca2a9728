/*
 * Turns the text of a script into a list of typed actions, and key names into key inputs. The text
 * is walked line by line; each line that is not blank or a comment is split into words, and its
 * lower-cased first word picks the branch that checks the operands and fills one action. Parsing
 * is all or nothing: the first bad line ends it with a message that carries the line number, and
 * no actions are returned. Nothing is executed here, and no state is kept between calls.
 */
#include "platform/console/script.h"

#include <cctype>
#include <charconv>
#include <cstdio>
#include <map>

#include "runtime/text.h"

namespace vx::console {

namespace {

// The whole string must be one decimal number: "", "+5", "12x" and values beyond int all give
// false. On false v may still have changed, as "12x" stores 12 first, so callers must not use it
// then.
bool Int(std::string_view s, int& v) {
  const auto r = std::from_chars(s.data(), s.data() + s.size(), v);
  return r.ec == std::errc{} && r.ptr == s.data() + s.size();
}

std::string Lower(std::string_view s) {
  std::string o(s);
  // The cast keeps bytes of 128 and above from reaching tolower as negative values, which would be
  // undefined.
  for (char& c : o) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return o;
}

// The words of a line; the rest after the first word for texts.
std::vector<std::string> Words(std::string_view s) {
  std::vector<std::string> w;
  std::size_t i = 0;
  while (i < s.size()) {
    while (i < s.size() && (s[i] == ' ' || s[i] == '\t')) ++i;
    std::size_t j = i;
    while (j < s.size() && s[j] != ' ' && s[j] != '\t') ++j;
    // With trailing blanks the last pass finds j == i, and this test keeps an empty word out of
    // the list.
    if (j > i) w.emplace_back(s.substr(i, j - i));
    i = j;
  }
  return w;
}

}  // namespace

// Strips the modifiers in any order, then tries the named keys, F1 to F12, the keypad digits and
// at last a single character. Whatever fits none of these gives nullopt.
std::optional<KeyInput> ParseKeyName(std::string_view name) {
  KeyInput k;
  for (;;) {
    const std::string l = Lower(name);
    // The size tests demand something after the plus sign, so a lone "alt+" is not stripped and
    // fails below as more than one character, while "Alt++" is the plus key with Alt.
    if (l.rfind("alt+", 0) == 0 && name.size() > 4) k.alt = true, name.remove_prefix(4);
    else if (l.rfind("ctrl+", 0) == 0 && name.size() > 5) k.ctrl = true, name.remove_prefix(5);
    else if (l.rfind("shift+", 0) == 0 && name.size() > 6) k.shift = true, name.remove_prefix(6);
    else break;
  }
  static const std::map<std::string, Key> names = {
      {"enter", Key::kEnter}, {"esc", Key::kEsc}, {"tab", Key::kTab}, {"backspace", Key::kBackspace},
      {"up", Key::kUp}, {"down", Key::kDown}, {"left", Key::kLeft}, {"right", Key::kRight},
      {"home", Key::kHome}, {"end", Key::kEnd}, {"pgup", Key::kPgUp}, {"pgdn", Key::kPgDn},
      {"ins", Key::kIns}, {"del", Key::kDel}, {"kpenter", Key::kKPEnter}, {"kpdivide", Key::kKPDivide},
      {"space", Key::kChar},
  };
  const std::string l = Lower(name);
  if (auto it = names.find(l); it != names.end() && name.size() > 1) {
    k.key = it->second;
    if (k.key == Key::kChar) k.ch = ' ';
    return k;
  }
  int n;
  // "f" alone is left for the character case by the length test. "F12" gives kF1 + 11, which
  // relies on the function keys being consecutive in Key; "f13" falls through and is refused.
  if (l.size() >= 2 && l[0] == 'f' && Int(l.substr(1), n) && n >= 1 && n <= 12) {
    k.key = static_cast<Key>(static_cast<int>(Key::kF1) + n - 1);
    return k;
  }
  if (l.size() == 3 && l.rfind("kp", 0) == 0 && l[2] >= '0' && l[2] <= '9') {
    k.key = static_cast<Key>(static_cast<int>(Key::kKP0) + (l[2] - '0'));
    return k;
  }
  std::size_t i = 0;
  // Decodes from name, not from the lower-cased copy, so "A" stays a capital. One character must
  // use up the whole name.
  const char32_t c = NextUtf8(name, i);
  if (name.empty() || i != name.size() || c == 0xFFFD) return std::nullopt;
  k.key = Key::kChar;
  k.ch = c;
  // "Shift+a" yields "A" with the shift flag still set. Only ASCII letters are raised; "Shift+1"
  // keeps the character "1".
  if (k.shift && c < 128 && std::islower(static_cast<int>(c))) k.ch = static_cast<char32_t>(std::toupper(static_cast<int>(c)));
  return k;
}

std::optional<std::vector<ScriptAction>> ParseScript(std::string_view text, std::string* error) {
  std::vector<ScriptAction> out;
  int lineNo = 0;
  std::size_t pos = 0;
  auto fail = [&](const std::string& why) {
    if (error) *error = "script line " + std::to_string(lineNo) + ": " + why;
    return std::nullopt;
  };
  // The test is <= so that a last line without a newline is read. When the text ends in a newline,
  // the extra pass sees an empty line and skips it.
  while (pos <= text.size()) {
    std::size_t end = text.find('\n', pos);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(pos, end - pos);
    pos = end + 1;
    ++lineNo;
    // Accepts files with CRLF line ends; otherwise the \r would stick to the last word or the
    // typed text.
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    // A line starting with 0x1A, the DOS end-of-file mark, ends the script, and whatever follows
    // is ignored.
    if (!line.empty() && line[0] == '\x1A') break;
    std::size_t lead = 0;
    while (lead < line.size() && (line[lead] == ' ' || line[lead] == '\t')) ++lead;
    line.remove_prefix(lead);
    // Past this point the line starts with a non-blank, so w[0] exists. "#" counts only at the
    // start of a line, so "type #5" types both characters.
    if (line.empty() || line[0] == '#') continue;
    const std::vector<std::string> w = Words(line);
    const std::string verb = Lower(w[0]);
    // The text after the verb and one blank, kept as it is (for type and clipboard).
    const std::string rest = line.size() > w[0].size() + 1 ? std::string(line.substr(w[0].size() + 1)) : "";
    ScriptAction a;
    a.line = lineNo;
    // Reads count numbers starting at word from. Extra words are not refused here, so the branches
    // check w.size() themselves.
    auto ints = [&](std::size_t from, std::size_t count, int* v) {
      if (w.size() < from + count) return false;
      for (std::size_t i = 0; i < count; ++i)
        if (!Int(w[from + i], v[i])) return false;
      return true;
    };
    int v[2] = {0, 0};
    if (verb == "screen") {
      if (w.size() != 3 || !ints(1, 2, v) || v[0] <= 0 || v[1] <= 0) return fail("screen needs W H");
      a.verb = ScriptAction::kScreen, a.a = v[0], a.b = v[1];
    } else if (verb == "time") {
      LocalTime t;
      if (w.size() != 3 || std::sscanf(w[1].c_str(), "%d-%d-%d", &t.year, &t.month, &t.day) != 3 ||
          std::sscanf(w[2].c_str(), "%d:%d:%d", &t.hour, &t.minute, &t.second) != 3 || t.month < 1 ||
          t.month > 12 || t.day < 1 || t.day > 31 || t.hour > 23 || t.minute > 59 || t.second > 59)
        return fail("time needs YYYY-MM-DD hh:mm:ss");
      a.verb = ScriptAction::kTime, a.time = t;
    } else if (verb == "key" || verb == "repeat") {
      if (w.size() != (verb == "key" ? 2u : 3u)) return fail(verb + " needs a key name" + (verb == "key" ? "" : " and a count"));
      auto k = ParseKeyName(w[1]);
      if (!k) return fail("unknown key \"" + w[1] + "\"");
      a.verb = verb == "key" ? ScriptAction::kKey : ScriptAction::kRepeat;
      a.key = *k;
      if (a.verb == ScriptAction::kRepeat && (!ints(2, 1, v) || v[0] < 0)) return fail("repeat needs a count");
      // For "repeat Down 3" this is 3; for "key" v[0] was never filled and stays 0.
      a.a = v[0];
    } else if (verb == "type") {
      a.verb = ScriptAction::kType, a.text = rest;
    } else if (verb == "click" || verb == "press") {
      if (w.size() < 3 || w.size() > 4 || !ints(1, 2, v)) return fail(verb + " needs COLUMN ROW [right]");
      if (w.size() == 4 && Lower(w[3]) != "right") return fail(verb + " takes only \"right\" after the cell");
      a.verb = verb == "click" ? ScriptAction::kClick : ScriptAction::kPress;
      a.a = v[0], a.b = v[1], a.right = w.size() == 4;
    } else if (verb == "release") {
      a.verb = ScriptAction::kRelease;
    } else if (verb == "move") {
      if (w.size() != 3 || !ints(1, 2, v)) return fail("move needs X Y");
      a.verb = ScriptAction::kMove, a.a = v[0], a.b = v[1];
    } else if (verb == "tick") {
      // The default for a bare "tick"; an explicit 0 is allowed.
      v[0] = 1;
      if (w.size() > 2 || (w.size() == 2 && (!ints(1, 1, v) || v[0] < 0 || v[0] > kMaxScriptTicks)))
        return fail("tick takes a count of 0 to " + std::to_string(kMaxScriptTicks));
      a.verb = ScriptAction::kTick, a.a = v[0];
    } else if (verb == "clipboard") {
      a.verb = ScriptAction::kClipboard, a.text = rest;
    } else if (verb == "menu") {
      if (w.size() != 2 || !ints(1, 1, v)) return fail("menu needs a command number");
      a.verb = ScriptAction::kMenu, a.a = v[0];
    } else if (verb == "close" || verb == "minimise" || verb == "restore") {
      a.verb = verb == "close" ? ScriptAction::kClose : verb == "minimise" ? ScriptAction::kMinimise : ScriptAction::kRestore;
    } else if (verb == "answer") {
      if (w.size() < 3) return fail("answer needs DIALOG RESULT");
      a.verb = ScriptAction::kAnswer;
      // 0 stands for a message box, so a numeric dialog must be positive and "answer 0 ok" is
      // refused.
      if (Lower(w[1]) == "box") a.dialog = 0;
      else if (!Int(w[1], a.dialog) || a.dialog <= 0) return fail("answer needs a dialog number or \"box\"");
      static const std::map<std::string, int> results = {{"ok", 1}, {"cancel", 2}, {"yes", 6}, {"no", 7}};
      if (auto it = results.find(Lower(w[2])); it != results.end()) a.result = it->second;
      else if (!Int(w[2], a.result)) return fail("answer needs a result (ok, cancel, yes, no or a number)");
      for (std::size_t i = 3; i < w.size(); ++i) {
        // Only the first "=" splits, so "2=a=b" gives field "2" with the value "a=b", and "2="
        // gives an empty value. A value cannot hold a blank: in "2=New York" the word "York" has
        // no "=" and fails the line.
        const std::size_t eq = w[i].find('=');
        if (eq == std::string::npos || eq == 0) return fail("answer fields are FIELD=VALUE");
        a.fields.emplace_back(w[i].substr(0, eq), w[i].substr(eq + 1));
      }
    } else if (verb == "dump") {
      // The name becomes part of a file name, so a slash or ".." is refused anywhere in it, even
      // in "a..b".
      if (w.size() != 2 || w[1].find('/') != std::string::npos || w[1].find("..") != std::string::npos)
        return fail("dump needs a plain name");
      a.verb = ScriptAction::kDump, a.text = w[1];
    } else {
      return fail("unknown action \"" + w[0] + "\"");
    }
    out.push_back(std::move(a));
  }
  return out;
}

}  // namespace vx::console
