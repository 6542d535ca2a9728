/*
 * Turns the fixed-order keyword text of a wall calculation into a WallModel, and holds helpers
 * that free the model's lists, sort and interpolate. The text is cut into pieces of at most 80
 * bytes; Reader takes them one by one, Fields converts the words of a value line, and the letter
 * helpers turn codes into indices. Counts read first size the lists, which are then filled in
 * place. A wrong line throws InputError, which parse_kernel_text turns into an ErrorRecord with
 * the line number. Pieces and words are views, so the text must outlive the parse.
 */
#include "masonry/kernel/keyword_input.h"

#include <charconv>
#include <cmath>
#include <fstream>
#include <iterator>
#include <new>
#include <string>
#include <vector>

namespace vx::masonry {
namespace {

constexpr std::int16_t kInputCheck = 1;
// From here to kNoMemory: the error details that input_error_text maps to messages; a new one
// needs a case there, or it shows only as a number.
constexpr std::int16_t kCannotOpen = 1;
constexpr std::int16_t kFieldCount = 2;
constexpr std::int16_t kWallCount = 3;
constexpr std::int16_t kKeyword = 4;
constexpr std::int16_t kLetter = 5;
constexpr std::int16_t kUnknownName = 6;
constexpr std::int16_t kMagnitude = 7;
constexpr std::int16_t kNoMemory = 10;

// Limits of the input record and of the result file's header.
constexpr int kMaxWalls = 10;
constexpr int kMaxOrder = 10;
constexpr int kMaxCrossWalls = 9;
constexpr int kMaxOpenings = 9;
constexpr int kMaxCeilings = 12;
constexpr int kMaxLoads = 20;

constexpr std::size_t kPiece = 80;

// Thrown inside the reader with the reason; the line number is taken from
// the reader at the throw.
struct InputError {
  std::int16_t detail;
  bool with_line;
};

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\v' || c == '\f' || c == '\r'; }

// Decimal only: an optional sign and digits, the whole word, in 16 bits.
bool ToInt16(std::string_view w, std::int16_t& out) {
  // from_chars takes a minus but no plus, so the plus is removed first.
  if (!w.empty() && w.front() == '+') w.remove_prefix(1);
  if (w.empty() || w.front() == '+') return false;
  long v = 0;
  const auto [p, ec] = std::from_chars(w.data(), w.data() + w.size(), v, 10);
  if (ec != std::errc() || p != w.data() + w.size()) return false;
  if (v < INT16_MIN || v > INT16_MAX) return false;
  out = static_cast<std::int16_t>(v);
  return true;
}

// Decimal or exponent form, the whole word; no inf, nan or hex form.
bool ToReal(std::string_view w, float& out) {
  std::size_t i = 0;
  if (i < w.size() && (w[i] == '+' || w[i] == '-')) ++i;
  std::size_t digits = 0;
  while (i < w.size() && w[i] >= '0' && w[i] <= '9') ++i, ++digits;
  if (i < w.size() && w[i] == '.') {
    ++i;
    while (i < w.size() && w[i] >= '0' && w[i] <= '9') ++i, ++digits;
  }
  // "5." and ".5" pass, a lone point or sign does not.
  if (digits == 0) return false;
  if (i < w.size() && (w[i] == 'e' || w[i] == 'E')) {
    ++i;
    if (i < w.size() && (w[i] == '+' || w[i] == '-')) ++i;
    std::size_t exp = 0;
    while (i < w.size() && w[i] >= '0' && w[i] <= '9') ++i, ++exp;
    if (exp == 0) return false;
  }
  // from_chars in general form would accept inf and nan; the scan above has to reach the end of
  // the word first, which refuses them.
  if (i != w.size()) return false;
  if (w.front() == '+') w.remove_prefix(1);
  float v = 0;
  const auto [p, ec] = std::from_chars(w.data(), w.data() + w.size(), v, std::chars_format::general);
  if (ec != std::errc() || p != w.data() + w.size() || !std::isfinite(v)) return false;
  out = v;
  return true;
}

// The lines of the text as the reader takes them: line endings removed, a
// last line beginning with 0x1A dropped, each line cut into pieces of 80
// bytes (a line of 80 or more bytes ends in a further, possibly empty, piece).
std::vector<std::string_view> SplitPieces(std::string_view text) {
  std::vector<std::string_view> lines;
  std::size_t pos = 0;
  while (pos < text.size()) {
    std::size_t end = text.find('\n', pos);
    std::size_t next = end == std::string_view::npos ? text.size() : end + 1;
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(pos, end - pos);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    lines.push_back(line);
    pos = next;
  }
  if (!lines.empty() && !lines.back().empty() && lines.back().front() == '\x1a') lines.pop_back();
  std::vector<std::string_view> pieces;
  for (std::string_view line : lines) {
    // 200 bytes give pieces of 80, 80 and 40; 80 bytes give one full and one empty piece. Each
    // piece counts as a line of its own in error messages.
    while (line.size() >= kPiece) {
      pieces.push_back(line.substr(0, kPiece));
      line.remove_prefix(kPiece);
    }
    pieces.push_back(line);
  }
  return pieces;
}

// One value line: words converted in order while they convert.
class Fields {
 public:
  explicit Fields(std::string_view line) {
    std::size_t i = 0;
    while (i < line.size()) {
      while (i < line.size() && IsBlank(line[i])) ++i;
      const std::size_t start = i;
      while (i < line.size() && !IsBlank(line[i])) ++i;
      if (i > start) words_.push_back(line.substr(start, i - start));
    }
  }
  Fields& i(std::int16_t& out) {
    // The first word that does not convert stops the chain: ok_ stays false, next_ stands still
    // and expect() finds the count short. Later targets keep their values.
    if (ok_ && next_ < words_.size() && ToInt16(words_[next_], out)) ++next_; else ok_ = false;
    return *this;
  }
  // A real beyond kMaxInputMagnitude fails the line with sub-code 7: no
  // wall carries it, and its products would overflow the reals.
  Fields& f(float& out) {
    if (ok_ && next_ < words_.size() && ToReal(words_[next_], out)) {
      // A number outside the range of float, such as 1e39, does not convert at all and so ends as
      // kFieldCount, not kMagnitude.
      if (std::fabs(out) > kMaxInputMagnitude) throw InputError{kMagnitude, true};
      ++next_;
    } else {
      ok_ = false;
    }
    return *this;
  }
  Fields& s(std::string_view& out) {
    if (ok_ && next_ < words_.size()) out = words_[next_++]; else ok_ = false;
    return *this;
  }
  // Fails with sub-code 2 unless exactly `expected` fields converted.
  void expect(std::size_t expected) const {
    // Words beyond the expected ones are not counted, so text after the last value is ignored.
    if (next_ != expected) throw InputError{kFieldCount, true};
  }

 private:
  std::vector<std::string_view> words_;
  std::size_t next_ = 0;
  bool ok_ = true;
};

// Letter codes; each fails with sub-code 5 when not allowed.
std::int16_t Letter(std::string_view word, std::string_view letters) {
  // Only the first letter of the word counts; its place in `letters` is the code, so "LEF" gives L
  // 0, E 1 and F 2. Reordering such a string changes the stored codes: the in-plane loads, for
  // one, take kind 0 as a band.
  const std::size_t p = word.empty() ? std::string_view::npos : letters.find(word.front());
  if (p == std::string_view::npos) throw InputError{kLetter, true};
  return static_cast<std::int16_t>(p);
}
std::int16_t SideLetter(std::string_view w) { return Letter(w, "LR"); }
std::int16_t SlabLetter(std::string_view w) { return Letter(w, "SGK"); }
std::int16_t EdgeLetter(std::string_view w) { return Letter(w, "SGN"); }
std::int16_t KindLetter(std::string_view w) { return Letter(w, "LEF"); }
// J stands at 0 and N at 1, hence the subtraction: J gives 1, N gives 0.
std::int16_t YesNo(std::string_view w) { return static_cast<std::int16_t>(1 - Letter(w, "JN")); }
std::int16_t LoadCode(std::string_view w) {
  // The position is the load code: the in-plane loads are picked by 2 for "iL" and 4 for "wI", so
  // the order must stay and a new code belongs at the end.
  static constexpr std::string_view kCodes[] = {"vG", "sW", "iL", "wS", "wI"};
  for (std::size_t c = 0; c < std::size(kCodes); ++c)
    if (w.substr(0, 2) == kCodes[c]) return static_cast<std::int16_t>(c);
  throw InputError{kLetter, true};
}

// Integer division: 15 gives 2, 25 gives 3, 35 gives 4; values between are truncated, so 20 also
// gives 2.
std::int16_t GradeIndex(std::int16_t g) { return static_cast<std::int16_t>((g - 15) / 10 + 2); }

void CheckCount(std::int16_t n, int max) {
  // Must run before the count sizes a list: a negative value turned into a size would be huge.
  if (n < 0 || n > max) throw InputError{kFieldCount, true};
}

class Reader {
 public:
  Reader(std::string_view text, WallModel& model) : pieces_(SplitPieces(text)), m_(model) {}

  std::int16_t line() const { return line_; }

  void run() {
    keyword("AL");
    ReadHeader();
    for (auto& wall : m_.walls) ReadWall(wall);
    if (m_.mode == 1 && m_.n_order > 0) {
      keyword("LA");
      for (auto& entry : m_.order) ReadOrderEntry(entry);
    }
    // Text after EN is not read.
    keyword("EN");
  }

 private:
  // The next line; at the end of the text the line before it stays.
  std::string_view next() {
    // The number goes on rising past the end of the text, though the last line is handed out
    // again; the limited counts keep the reading finite and line_ far below the 16-bit limit.
    ++line_;
    if (index_ < pieces_.size()) current_ = pieces_[index_++];
    return current_;
  }
  std::string_view keyword(std::string_view key) {
    const std::string_view l = next();
    if (l.substr(0, 2) != key) throw InputError{kKeyword, true};
    return l;
  }

  void ReadHeader() {
    std::int16_t mode = 0, n_walls = 0, n_order = 0;
    Fields(next()).i(mode).i(n_walls).i(n_order).expect(3);
    if (mode != 0 && mode != 1) throw InputError{kFieldCount, true};
    if (n_walls < 1 || n_walls > kMaxWalls) throw InputError{kWallCount, true};
    if (mode == 1 && (n_order < 0 || n_order > kMaxOrder)) throw InputError{kFieldCount, true};
    m_.mode = mode;
    m_.n_walls = n_walls;
    // Mode 0 needs the third number on the line but drops its value; no LA block is read then.
    m_.n_order = mode == 1 ? n_order : 0;
    m_.walls.resize(n_walls);
    m_.order.resize(m_.n_order);
    m_.work.resize(m_.positions());
  }

  // The fields of the wall above and the slab at the head (OB), or of the
  // wall below and the slab at the foot (UN): two value lines of one layout.
  struct EndFields {
    // ReadWall fills these references by position, and neighbours of one type would swap
    // unnoticed; their order must match both argument lists there.
    std::int16_t& stone_class;
    std::int16_t& masonry_class;
    std::int16_t& mortar_group;
    std::int16_t& slab_grade;
    float& value1;
    float& value2;
    float& value3;
    std::int16_t& left_code;
    std::int16_t& right_code;
    float& height;
    float& thickness;
    float& slab_thickness;
    float& left_span;
    float& right_span;
    float& left_dead;
    float& left_live;
    float& right_dead;
    float& right_live;
  };
  void ReadEnd(EndFields e) {
    std::int16_t grade = 0;
    std::string_view left, right;
    Fields(next())
        .i(e.stone_class).i(e.masonry_class).i(e.mortar_group).i(grade)
        .f(e.value1).f(e.value2).f(e.value3).s(left).s(right)
        .f(e.height).f(e.thickness).f(e.slab_thickness)
        .expect(12);
    e.slab_grade = GradeIndex(grade);
    e.left_code = SlabLetter(left);
    e.right_code = SlabLetter(right);
    Fields(next())
        .f(e.left_span).f(e.right_span).f(e.left_dead).f(e.left_live).f(e.right_dead).f(e.right_live)
        .expect(6);
  }

  void ReadWall(WallRecord& w) {
    const std::string_view wa = keyword("WA");
    // The name stands in bytes 5 to 15 of the WA line. The length test matters: substr starting
    // past the end throws std::out_of_range, which parse_kernel_text does not catch.
    w.name.assign(wa.size() > 5 ? wa.substr(5, 11) : std::string_view(""));
    keyword("GE");
    Fields(next())
        .i(w.type_code).f(w.length).f(w.height).f(w.thickness)
        .i(w.n_cross_walls).i(w.n_openings).i(w.n_ceilings).i(w.n_loads).i(w.category_code)
        .expect(9);
    CheckCount(w.n_cross_walls, kMaxCrossWalls);
    CheckCount(w.n_openings, kMaxOpenings);
    CheckCount(w.n_ceilings, kMaxCeilings);
    CheckCount(w.n_loads, kMaxLoads);
    // Every list has as many records as its count says, zero-filled, so that
    // no later step reads past one; only a wall system reads them from the text.
    w.cross_walls.resize(w.n_cross_walls);
    w.openings.resize(w.n_openings);
    w.ceilings.resize(w.n_ceilings);
    w.loads.resize(w.n_loads);
    const bool system = m_.mode == 1;
    // In mode 0 the QU, OE and DE blocks are not looked for, whatever the counts say, and those
    // lists stay zero-filled; the loads are read in both modes.
    if (system && w.n_cross_walls > 0) {
      keyword("QU");
      for (auto& c : w.cross_walls) {
        std::string_view side;
        Fields(next()).s(side).f(c.x).f(c.width).f(c.value3).f(c.value4).expect(5);
        c.side = SideLetter(side);
      }
    }
    if (system && w.n_openings > 0) {
      keyword("OE");
      for (auto& o : w.openings)
        Fields(next()).f(o.x).f(o.top_depth).f(o.width).f(o.height).f(o.lintel_bearing).expect(5);
    }
    keyword("AN");
    Fields(next())
        .i(w.stone_class).i(w.masonry_class).i(w.mortar_group).i(w.stone_type).i(w.spread_angle)
        .f(w.safety_wall).f(w.safety_short).i(w.basement_flag)
        .expect(8);
    if (w.basement_flag == 1) {
      keyword("KE");
      Fields(next()).f(w.soil_weight).f(w.friction_angle).f(w.surcharge).f(w.fill_height).expect(4);
      // A negative soil_weight turns the sign of the surcharge as well: -18 and 5 are stored as
      // -18 and -5.
      if (w.soil_weight < 0) w.surcharge = -w.surcharge;
    }
    if (!system) {
      keyword("OB");
      ReadEnd({w.above_stone_class, w.above_masonry_class, w.above_mortar_group, w.above_slab_grade,
               w.top_total_load, w.top_dead_load, w.top_value3, w.above_left_code, w.above_right_code,
               w.above_height, w.above_thickness, w.above_slab_thickness, w.above_left_span,
               w.above_right_span, w.above_left_dead, w.above_left_live, w.above_right_dead,
               w.above_right_live});
    }
    keyword("NA");
    std::int16_t support = 0;
    if (system) {
      Fields(next()).f(w.na_first).f(w.na_second).i(support).i(w.side_load_share).expect(4);
    } else {
      Fields(next())
          .f(w.na_first).f(w.na_second).i(support).i(w.top_fixity).i(w.foot_fixity)
          .expect(5);
    }
    // The text counts from 1, the model from 0: 1 to 4 become 0 to 3.
    w.support_code = static_cast<std::int16_t>(support - 1);
    if (!system && w.basement_flag == 0) {
      keyword("UN");
      ReadEnd({w.below_stone_class, w.below_masonry_class, w.below_mortar_group, w.below_slab_grade,
               w.foot_value1, w.foot_value2, w.foot_value3, w.below_left_code, w.below_right_code,
               w.below_height, w.below_thickness, w.below_slab_thickness, w.below_left_span,
               w.below_right_span, w.below_left_dead, w.below_left_live, w.below_right_dead,
               w.below_right_live});
    }
    if (w.n_loads > 0) {
      keyword("BE");
      for (auto& l : w.loads) {
        std::string_view kind, code;
        Fields(next())
            .s(kind).s(code).f(l.x).f(l.level).f(l.width)
            .f(l.g_start).f(l.g_end).f(l.p_start).f(l.p_end)
            .expect(9);
        l.kind = KindLetter(kind);
        l.code = LoadCode(code);
      }
    }
    if (system && w.n_ceilings > 0) {
      keyword("DE");
      for (auto& c : w.ceilings) {
        std::string_view side;
        std::array<std::string_view, 4> edges;
        std::int16_t grade = 0;
        Fields(next())
            .s(side).f(c.thickness).i(grade).f(c.dead_load).f(c.live_load)
            .s(edges[0]).s(edges[1]).s(edges[2]).s(edges[3])
            .f(c.x).f(c.length).f(c.span)
            .expect(12);
        c.side = SideLetter(side);
        for (std::size_t e = 0; e < edges.size(); ++e) c.edge_codes[e] = EdgeLetter(edges[e]);
        // Each ceiling overwrites the wall's one grade, so the last ceiling decides.
        w.above_slab_grade = GradeIndex(grade);
      }
    }
  }

  void ReadOrderEntry(OrderEntry& e) {
    const std::string_view l = next();
    // The name is cut by column, bytes 0 to 10, so one with blanks stays whole; byte 11 is skipped
    // and the values start at byte 12.
    const WallName name(l.substr(0, 11));
    std::string_view check, second;
    // A line of 12 bytes or less gives no words and fails at expect(), without substr leaving the
    // line.
    Fields(l.size() > 12 ? l.substr(12) : std::string_view(""))
        .f(e.offset).f(e.overhang).s(check).s(second).f(e.strip_width)
        .i(e.percent_a).i(e.percent_b).f(e.eccentricity)
        .expect(8);
    e.check_flag = YesNo(check);
    e.second_flag = YesNo(second);
    // With equal names the first wall wins. The stored value is an index into m_.walls, so it is
    // in range whenever the text is accepted.
    for (std::size_t i = 0; i < m_.walls.size(); ++i) {
      if (m_.walls[i].name.view() == name.view()) {
        e.wall = static_cast<std::int16_t>(i);
        return;
      }
    }
    throw InputError{kUnknownName, true};
  }

  std::vector<std::string_view> pieces_;
  std::size_t index_ = 0;
  std::string_view current_ = "";
  std::int16_t line_ = 0;
  WallModel& m_;
};

}  // namespace

std::string input_error_text(const ErrorRecord& error) {
  // extra_value is the line number set by parse_kernel_text. In the messages the bytes 0x84 and
  // 0x81 are a and u with umlaut in the DOS code pages 437 and 850.
  const std::string at = "Zeile " + std::to_string(error.extra_value) + ": ";
  switch (error.error_detail) {
    case kCannotOpen: return "Eingabe nicht lesbar";
    case kFieldCount: return at + "Anzahl oder Bereich der Werte falsch";
    case kWallCount: return at + "Anzahl der W\x84nde nicht zwischen 1 und " + std::to_string(kMaxWalls);
    case kKeyword: return at + "Kennwort fehlt";
    case kLetter: return at + "Kennbuchstabe nicht zul\x84ssig";
    case kUnknownName: return at + "Name nennt keine Wand";
    // The literal is split because b and e are hex digits and would otherwise be read as part of
    // the escape before them.
    case kMagnitude: return at + "Betrag eines Wertes \x81" "ber 1.0E6, nicht bemessbar";
    case kNoMemory: return "kein Speicher f\x81r die Eingabe";
    default: return at + "Eingabefehler " + std::to_string(error.error_detail);
  }
}

std::int16_t parse_kernel_text(WallModel& model, ErrorRecord& error, std::string_view text) {
  // Starts from an empty model, so nothing of an earlier input remains; after a failure it holds
  // what was read so far.
  model = WallModel{};
  // Stands outside the try block because the handler asks it for the line.
  Reader reader(text, model);
  try {
    reader.run();
    return 0;
  } catch (const InputError& e) {
    error.set(kInputCheck, e.detail, e.with_line ? reader.line() : 0);
  } catch (const std::bad_alloc&) {
    error.set(kInputCheck, kNoMemory, 0);
  }
  return -1;
}

std::int16_t parse_kernel_input(WallModel& model, ErrorRecord& error,
                                const std::filesystem::path& path) {
  model = WallModel{};
  std::string text;
  {
    // Binary mode leaves CR and 0x1A in the text; SplitPieces deals with them.
    std::ifstream in(path, std::ios::binary);
    if (!in) {
      error.set(kInputCheck, kCannotOpen, 0);
      return -1;
    }
    try {
      text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    } catch (const std::bad_alloc&) {
      error.set(kInputCheck, kNoMemory, 0);
      return -1;
    }
    if (in.bad()) {
      error.set(kInputCheck, kCannotOpen, 0);
      return -1;
    }
  }
  return parse_kernel_text(model, error, text);
}

// n_walls and the other counts keep their values, so after this call they no longer describe the
// lists.
void release_input_lists(WallModel& model) {
  for (auto& w : model.walls) {
    // Swapping with an empty temporary gives the memory back; clear() would keep the capacity.
    std::vector<CrossWall>().swap(w.cross_walls);
    std::vector<Opening>().swap(w.openings);
    std::vector<Ceiling>().swap(w.ceilings);
    std::vector<WallLoad>().swap(w.loads);
  }
  std::vector<WallRecord>().swap(model.walls);
  std::vector<OrderEntry>().swap(model.order);
}

void release_work_records(WallModel& model) {
  for (auto& r : model.work) {
    std::vector<WallSegment>().swap(r.segments);
    std::vector<PointLoad>().swap(r.point_loads);
    std::vector<PierShear>().swap(r.shear_panels);
  }
  std::vector<WallWorkRecord>().swap(model.work);
}

void release_load_work(WallLoadWork& work) {
  std::vector<CeilingBearing>().swap(work.bearings);
  std::vector<LoadSegment>().swap(work.load_segments);
  std::vector<BeamEndValues>().swap(work.beam_end_values);
  std::vector<BeamRecord>().swap(work.beam_records);
  std::vector<float>().swap(work.x_divisions);
  std::vector<SectionPoint>().swap(work.section_points);
  // strip_load_count is left as it is and must not be used as a size afterwards.
  std::vector<StripLoad>().swap(work.strip_loads);
}

void show_kernel_status(const StatusSink& sink, std::string_view text) {
  if (!sink) return;
  sink(StatusText("Berechnung l\x84uft"), StatusText(text));
}

// Points closer than 1e-6 give y1 instead of a division by almost 0. There is no clamping: an x
// outside x1 to x2 extrapolates.
float interpolate_linear(float x1, float x2, float y1, float y2, float x) {
  if (std::fabs(x2 - x1) < 1e-6f) return y1;
  return y1 + (y2 - y1) * (x - x1) / (x2 - x1);
}

// Exchange sort, ascending: after pass i the smallest remaining value stands at i, and its code
// has moved with it. Equal values swap too, so 5, 5 with codes 1, 2 end with codes 2, 1; do not
// rely on the order of ties. `codes` may be null.
void sort_with_codes(int n, float* values, std::int16_t* codes) {
  for (int i = 0; i < n; ++i)
    for (int j = i; j < n; ++j)
      if (values[j] <= values[i]) {
        std::swap(values[j], values[i]);
        if (codes) std::swap(codes[j], codes[i]);
      }
}

void sort_values(int n, float* values) { sort_with_codes(n, values, nullptr); }

}  // namespace vx::masonry
