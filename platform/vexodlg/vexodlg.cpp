/*
 * Lets the user enter a load as an own value or take it over from another position of the project,
 * in a modal dialog of plain text fields. The load stores are read once before the dialog opens,
 * and every answer is checked against that snapshot. A wrong answer is explained and the dialog
 * shown again with the typed text. The sign of the source number tells the two kinds apart:
 * negative for an own value, positive for a taken-over load. The caller's variables are written
 * only after an answer has passed all checks.
 */
#include "platform/vexodlg/vexodlg.h"

#include <algorithm>
#include <atomic>
#include <charconv>
#include <cmath>
#include <vector>

#include "platform/tessera/dialog_host.h"
#include "platform/vexostore/vexostore.h"
#include "runtime/text.h"

namespace vx::vexodlg {
namespace vs = vexostore;
namespace {

// Keeps the text up to and including the last backslash and ignores everything from a NUL on:
// "P:\Decke D1" gives "P:\". Without a backslash the result is empty.
std::string Directory(std::string_view path) {
  const std::size_t nul = path.find('\0');
  if (nul != std::string_view::npos) path = path.substr(0, nul);
  const std::size_t b = path.find_last_of('\\');
  return b == std::string_view::npos ? std::string() : std::string(path.substr(0, b + 1));
}

// The counterpart of Directory: "P:\Decke D1" gives "Decke D1", and a bare "P:\" gives an empty
// name, which means that no position is chosen.
std::string LastName(std::string_view path) {
  const std::size_t nul = path.find('\0');
  if (nul != std::string_view::npos) path = path.substr(0, nul);
  const std::size_t b = path.find_last_of('\\');
  return std::string(Trimmed(b == std::string_view::npos ? path : path.substr(b + 1)));
}

std::string Reason(const std::string& file, std::int16_t status) {
  // Without a backslash npos + 1 wraps to 0, so the whole text is kept.
  std::string name = file.substr(file.find_last_of('\\') + 1);
  switch (status) {
    case vs::kOldVersion: return name + ": Lastdatei besch\x84" "digt oder alte Fassung";
    case vs::kCannotOpen: return name + ": Lastdatei kann nicht gelesen werden";
    case vs::kNoMemory: return name + ": zu wenig Speicher";
    default: return name + ": Lastdatei nicht lesbar (Status " + std::to_string(status) + ")";
  }
}

// The positions of the project that have a load store, but the current one;
// a position without one (no file, an empty file) is not offered.
std::vector<LoadSource> Sources(const std::string& dir, std::string_view current) {
  std::vector<LoadSource> out;
  for (const vs::ProjectPosition& p : vs::ProjectPositions(dir)) {
    if (p.name == Trimmed(current)) continue;
    char digits[8];
    // The remainder keeps the number within four digits, which fits the buffer; position 2 gives
    // "dat0002.017".
    std::snprintf(digits, sizeof digits, "%04d", static_cast<int>(p.number % 10000));
    LoadSource s;
    s.name = p.name;
    s.storeFile = dir + "dat" + digits + ".017";
    std::int32_t h = 0;
    const std::int16_t status = vs::LoadSerializeData(1, s.storeFile, h);
    // A load that succeeds but leaves the handle 0 sets neither the readable flag nor a reason,
    // and such a position is dropped below. A failed status sets a reason, so the position stays
    // listed and can explain itself.
    if (status == vs::kOk && h != 0 && vs::LoadGetContents(h, s.contents)) s.readable = true;
    else if (status != vs::kOk) s.reason = Reason(s.storeFile, status);
    vs::LoadFreeData(h);
    if (s.readable || !s.reason.empty()) out.push_back(std::move(s));
  }
  return out;
}

// Points to a local of the running dialog function, so it is valid only while the dialog is open;
// a reader must check for null and must not keep it.
std::atomic<const LoadTransferChoices*> gShown{nullptr};

// Publishes the choices for the window while the dialog is open.
class Shown {
 public:
  explicit Shown(const LoadTransferChoices& c) { gShown.store(&c); }
  ~Shown() { gShown.store(nullptr); }
  Shown(const Shown&) = delete;
  Shown& operator=(const Shown&) = delete;
};

// Accepts a decimal comma or point: "0,5" gives 0.5. The whole trimmed text must be a number, so
// "12kN" fails, and so do "inf" and "nan", which from_chars itself would take. On failure v may
// already be overwritten, hence callers pass a temporary.
bool ReadNumber(std::string text, double& v) {
  std::replace(text.begin(), text.end(), ',', '.');
  const std::string_view t = Trimmed(text);
  if (t.empty()) return false;
  auto [p, ec] = std::from_chars(t.data(), t.data() + t.size(), v);
  return ec == std::errc() && p == t.data() + t.size() && std::isfinite(v);
}

std::string Number(double v) {
  char buf[40];
  std::snprintf(buf, sizeof buf, "%.10g", v);
  return buf;
}

void Complain(const std::string& text) {
  tessera::CurrentDialogHost().MessageBox(
      {nullptr, "Last\x81" "bertragung", text, tessera::Buttons::kOk, tessera::Icon::kWarning});
}

}  // namespace

const LoadTransferChoices* ShownLoadTransferChoices() { return gShown.load(); }

// Returns 1 when something was changed and written back, 0 on cancel or when OK leaves everything
// as it was. The three options are passed through untouched.
int DoModalLoadTransferDialog(std::int32_t& source, std::int16_t kind, std::int32_t& support,
                              std::int32_t& load, std::int32_t& reaction, double& factor, double& value,
                              std::int32_t& option1, std::int32_t& option2, std::int32_t& option3,
                              std::string& sourcePath, std::string& positionName) {
  (void)option1;
  (void)option2;
  (void)option3;
  const std::string dir = Directory(sourcePath);
  LoadTransferChoices choices;
  choices.kind = kind;
  // The window reads these choices through the published pointer and the checks below refer to
  // them, so they must stay unmodified until the function returns.
  choices.sources = Sources(dir, positionName);
  const std::vector<LoadSource>& sources = choices.sources;
  std::string shown = source > 0 ? LastName(sourcePath) : std::string();
  if (shown.empty() && !sources.empty()) shown = sources.front().name;

  tessera::DialogRequest r;
  r.resource = kLoadTransferDialog;
  r.caption = "Last\x81" "bertragung";
  const char* unit = kind == 2 ? "kNm" : kind == 3 ? "kNm2" : "kN";
  r.texts.push_back(std::string("Art: E eigener Wert, L Last\x81" "bernahme; Einheit ") + unit);
  std::string list = "Positionen mit Lasten:";
  for (const LoadSource& s : sources) list += " " + s.name + (s.readable ? ";" : " (" + s.reason + ");");
  r.texts.push_back(sources.empty() ? std::string("Keine Position des Projekts hat Lasten.") : list);
  // The stored numbers are turned back into names for the fields; they stay empty unless a load is
  // already taken over and its entries are still in the store.
  std::string support0, load0, reaction0;
  for (const LoadSource& s : sources) {
    if (s.name != shown || !s.readable) continue;
    const vs::LoadStoreContents& c = s.contents;
    std::string a = "Auflager:", l = "Lasten:", x = "Reaktionen:";
    for (const auto& e : c.supports) {
      a += " " + e.name + ";";
      if (source > 0 && e.number == support) support0 = e.name;
    }
    for (const auto& e : c.loads) {
      l += " " + e.name + ";";
      if (source > 0 && e.number == load) load0 = e.name;
    }
    for (const auto& e : c.reactions) {
      x += " " + e.name + ";";
      if (source > 0 && e.support == support && e.load == load && e.reaction == reaction) reaction0 = e.name;
    }
    r.texts.insert(r.texts.end(), {a, l, x});
  }
  // The answer comes back in this same order and is read by index below, so a field added or moved
  // here has to be followed there.
  r.fields = {source > 0 ? "L" : "E", Number(value), Number(factor), shown, support0, load0, reaction0};

  for (;;) {
    tessera::DialogResult answer;
    {
      // The inner block ends the publication as soon as the dialog closes, before any message box
      // is shown.
      const Shown open(choices);
      answer = tessera::CurrentDialogHost().ModalDialog(r);
    }
    if (answer.button != tessera::Button::kOk) return 0;
    // Pads a shorter answer with empty texts, so that indices 0 to 6 exist.
    answer.fields.resize(7);
    r.fields = answer.fields;
    const std::string what(Trimmed(answer.fields[0]));
    double newFactor = 0, newValue = value;
    // The factor applies to both kinds and is therefore checked first.
    if (!ReadNumber(answer.fields[2], newFactor)) {
      Complain("Der Faktor \"" + answer.fields[2] + "\" ist keine Zahl.");
      continue;
    }
    if (what == "E" || what == "e") {
      if (!ReadNumber(answer.fields[1], newValue)) {
        Complain("Der Wert \"" + answer.fields[1] + "\" ist keine Zahl.");
        continue;
      }
      // A source of 0 or more was not an own value before, so the switch counts as a change even
      // with equal numbers. Source -3 with value 2 and factor 1, answered "2" and "1", returns 0.
      const bool changed = source >= 0 || newValue != value || newFactor != factor;
      if (!changed) return 0;
      // An own value that already has a negative number keeps it.
      if (source >= 0) source = -1;
      support = load = reaction = 0;
      value = newValue;
      factor = newFactor;
      sourcePath = dir;
      return 1;
    }
    if (what != "L" && what != "l") {
      Complain("Art \"" + what + "\": bitte E (eigener Wert) oder L (Last\x81" "bernahme).");
      continue;
    }
    const std::string name(Trimmed(answer.fields[3]));
    auto s = std::find_if(sources.begin(), sources.end(), [&](const LoadSource& x) { return x.name == name; });
    if (s == sources.end()) {
      Complain("Die Position \"" + name + "\" hat keine Lasten im Projekt.");
      continue;
    }
    if (!s->readable) {
      Complain("Die Lasten der Position \"" + name + "\" k\x94nnen nicht gelesen werden:\n" + s->reason);
      continue;
    }
    const vs::LoadStoreContents& c = s->contents;
    // 0 means not found. A reaction counts only together with the chosen support and load, so its
    // name alone is not enough; among entries of equal name the last one wins.
    std::int32_t ns = 0, nl = 0, nr = 0;
    for (const auto& e : c.supports)
      if (e.name == Trimmed(answer.fields[4])) ns = e.number;
    for (const auto& e : c.loads)
      if (e.name == Trimmed(answer.fields[5])) nl = e.number;
    for (const auto& e : c.reactions)
      if (e.support == ns && e.load == nl && e.name == Trimmed(answer.fields[6])) nr = e.reaction;
    if (ns == 0 || nl == 0 || nr == 0) {
      Complain("Auflager, Last oder Reaktion sind in der Position \"" + name + "\" nicht vorhanden.");
      continue;
    }
    const std::string newPath = dir + name;
    // Compared before anything is written. The value field is left out, since a taken-over load
    // neither uses nor changes it.
    const bool changed = source <= 0 || ns != support || nl != load || nr != reaction ||
                         newFactor != factor || LastName(sourcePath) != name;
    if (!changed) return 0;
    if (source <= 0) source = 1;
    support = ns;
    load = nl;
    reaction = nr;
    factor = newFactor;
    sourcePath = newPath;
    return 1;
  }
}

}  // namespace vx::vexodlg
