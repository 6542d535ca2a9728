/*
 * Reads a wall's status entry from the result array, sorts a failure into a class and writes the
 * matching mask text to the list. Mw_aerr drives this: it clears the shared failure state, fills
 * it for the failing row and returns whether the wall's listing stops there. The state belongs to
 * the process and holds one wall at a time, so tables that use it must be written before the next
 * wall's call.
 */
#include "masonry/calc/kernel_messages.h"

#include "masonry/calc/result_array.h"
#include "runtime/fformat.h"
#include "runtime/text.h"

namespace vx::masonry {
namespace {

// The view points into the mask's own string, so the mask must outlive it; a line number outside
// the mask gives an empty view.
std::string_view MaskLine(const std::vector<std::string>& mask, int n) {
  if (n < 1 || static_cast<std::size_t>(n) > mask.size()) return {};
  return mask[static_cast<std::size_t>(n - 1)];
}

// A mask line used as a format; a format that does not serve gives the
// numbers in a plain form, so that the list never loses a message.
std::string Formatted(std::string_view format, std::initializer_list<fmt::Value> values) {
  // The format may yield several records; they are joined without a separator into one list line.
  const fmt::Written w = fmt::Write(format, values);
  std::string out;
  if (w.status.ok()) {
    for (const auto& r : w.records) out += r;
    return std::string(Trimmed(out));
  }
  for (const fmt::Value& v : values) {
    std::visit(
        [&](const auto& x) {
          using T = std::decay_t<decltype(x)>;
          if constexpr (std::is_same_v<T, std::string_view>) out += " " + std::string(x);
          else out += " " + std::to_string(x);
        },
        v.get());
  }
  return out;
}

void Line(const ListLineSink& out, std::string_view text) { out(Trimmed(text)); }

}  // namespace

FailureState& failureState() {
  static FailureState state;
  return state;
}

// For check 46 the class is the sub-code plus one, so sub-code 3 gives class 4. A result of 0
// makes Mw_aerr print the raw numbers.
int ClassifyKernelMessage(int check, int sub) {
  if (check == 44 && sub == 2) return 1;
  if (check == 46 && sub >= 1 && sub <= 5) return sub + 1;
  if (check == 472 && sub == 1) return 7;
  if (check == 4 && sub == 1) return 8;
  if (check == 44 && sub == 4) return 9;
  if (check == 41 && sub == 3) return 10;
  if (sub == 10) return 100;
  return 0;
}

void ResultMessageHead(const MessageMasks& masks, const ListLineSink& out, bool head) {
  if (!head) return;
  out("");
  Line(out, MaskLine(masks.mask100, 6));
  out("");
}

std::string KernelErrorLine(const MessageMasks& masks, int wall, int result, int errorClass, int check, int sub) {
  return Formatted(MaskLine(masks.mask100, 2), {wall, result, errorClass, check, sub});
}

int Mw_aerr(int wall, int mode, const MessageMasks& masks, const ListLineSink& out) {
  FailureState& f = failureState();
  f = FailureState{};
  // Two entries per wall: wall 1 uses 2 and 3, wall 2 uses 4 and 5.
  const std::int64_t w = 2 * static_cast<std::int64_t>(wall);
  const int result = ResultWord(w, 1);
  if (result == 0) return 0;
  const int errorClass = ResultWord(w, 2);
  const int check = ResultWord(w + 1, 1);
  const int sub = ResultWord(w + 1, 2);
  const int cls = ClassifyKernelMessage(check, sub);
  if (cls == 0) {
    ResultMessageHead(masks, out);
    out(KernelErrorLine(masks, wall, result, errorClass, check, sub));
    return 1;
  }
  f.failureClass = cls;
  // The stored offset is divided by 4 to give an entry index: 400 gives b = 100, so the failure
  // record is read from entries 101 and 102 and its four reals from 103 to 106.
  const std::int64_t b = ResultWord(wall + 21) / 4;
  // The kernel writes no failure record for the material search (class 8):
  // the tables then list every segment, with no failing one.
  if (cls != 8) {
    f.segment = ResultWord(b + 1, 1) + 1;
    f.strip = ResultWord(b + 1, 2) + 1;
    f.combination = ResultWord(b + 2, 1) + 1;
    f.tableKind = ResultWord(b + 2, 2);
    for (int i = 0; i < 4; ++i) f.values[static_cast<std::size_t>(i)] = ResultReal(b + 3 + i);
  }
  switch (cls) {
    case 7: {
      ResultMessageHead(masks, out);
      std::string l = Formatted(MaskLine(masks.mask100, 20), {f.segment, f.values[0]});
      if (mode == 0) l.erase(0, std::min<std::size_t>(15, l.size()));
      Line(out, l);
      Line(out, Formatted(MaskLine(masks.mask100, 21), {f.values[1]}));
      return 1;
    }
    case 8:
      out("");
      for (int n : {3, 4, 5, 6}) Line(out, MaskLine(masks.mask101, n));
      return 0;
    case 9:
      ResultMessageHead(masks, out);
      Line(out, MaskLine(masks.mask101, 7));
      Line(out, MaskLine(masks.mask101, 8));
      return 1;
    case 10:
      ResultMessageHead(masks, out);
      Line(out, MaskLine(masks.mask101, 9));
      return 1;
    case 100:
      ResultMessageHead(masks, out);
      Line(out, MaskLine(masks.mask101, 10));
      return 1;
    // Classes 1 to 6 write no message here; the failure state alone carries them to the tables
    // that follow.
    default:
      return 0;
  }
}

}  // namespace vx::masonry
