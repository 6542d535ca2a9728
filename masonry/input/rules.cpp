/*
 * Answers questions about masonry walls from plain numbers and from the Mwein record: which
 * classes, mortar groups, thicknesses, heights and loads go together, where openings lie along a
 * wall, and how the material line reads. Measurements are compared through Ird, whose results -1,
 * 0 and 1 stand for below, equal and above. OpeningRunSum gives Mw_apunk its positions, and
 * CommaField cuts the list fields for Mw_typ. PresetSupports changes the record: it empties each
 * wall's support table and refills it through SupportsFromRows, side L before side R.
 */
#include "masonry/input/rules.h"

#include <algorithm>
#include <cmath>

#include "input/numpic.h"

namespace vx::masonry {

using input::Ird;

namespace {

constexpr int kClassTable[11] = {0, 2, 4, 6, 8, 12, 20, 28, 36, 48, 60};

// Clamps stored counts before they limit a loop, so a count outside its table cannot drive an
// index past the last row.
int Bound(int n, int hi) { return n < 0 ? 0 : (n > hi ? hi : n); }

bool CodeIs(std::string_view code, const char* two) {
  return code.size() >= 2 && code[0] == two[0] && code[1] == two[1];
}

// Writes s into the 80-character line from 1-based position pos on.
void PutAt(Text<80>& line, int pos, std::string_view s) {
  for (std::size_t i = 0; i < s.size(); ++i) {
    const long at = pos - 1 + static_cast<long>(i);
    // Characters that fall outside the 80 columns are dropped, so callers may let their position
    // run past the end.
    if (at >= 0 && at < 80) line[static_cast<std::size_t>(at)] = s[i];
  }
}

std::string LineOf(const std::vector<std::string>& lines, int n) {
  if (n < 1 || static_cast<std::size_t>(n) > lines.size()) return Padded("", 80);
  return Padded(lines[static_cast<std::size_t>(n - 1)], 80);
}

}  // namespace

int StrengthClassOfIndex(int index) {
  if (index < 0 || index > 10) return 0;
  return kClassTable[index];
}

// The result 0 is ambiguous: it stands for class 0 as well as for a class that is not in the
// table.
int Mwimsfk(int unitClass) {
  for (int i = 0; i <= 10; ++i)
    if (kClassTable[i] == unitClass) return i;
  return 0;
}

bool Mw_matte(int g, int c, int t) {
  // Unset or unknown input is not refused: a group or class of 0 or less, or a wall type other
  // than -1, 1 and 2, gives false.
  if (g <= 0 || c <= 0 || (t != -1 && t != 1 && t != 2)) return false;
  switch (g) {
    case 1: return c > 20;
    case 2:
    case 3: return c > 28;
    case 4: return c == 2;
    case 5: return c < 12;
    default: return c >= 29;
  }
}

// Stricter than Mw_matte for group 4: class 8 gives -1 here, while Mw_matte refuses just class 2
// in that group.
int MortarClassRule(int c, int g) {
  if ((g == 3 && c > 28) || (g == 4 && c < 12) || (g == 5 && c < 20)) return -1;
  return 0;
}

bool UnitTypeClassRule(int c, int u) {
  return (u <= 6 && c >= 1 && c <= 5) || (u >= 7 && u <= 12 && c == 2) ||
         (u >= 13 && u <= 15 && c >= 9) || (u >= 16 && c >= 13);
}

int Test1v(char code, float d, float h) {
  const bool thinnerThan24 = Ird(d - 0.24f) == -1;
  const bool above275 = Ird(h - 2.75f) == 1;
  switch (code) {
    case 'I':
      if (Ird(d - 0.115f) == -1) return 1;
      if (thinnerThan24 && above275) return 2;
      return 0;
    case 'e':
      if (Ird(d - 0.175f) == -1) return 3;
      if (thinnerThan24 && above275) return 4;
      if (!thinnerThan24 && Ird(h - 12.0f * d) == 1) return 5;
      return 0;
    case 'z':
      if (Ird(d - 0.115f) == -1) return 6;
      if (thinnerThan24 && above275) return 7;
      if (!thinnerThan24 && Ird(h - 12.0f * d) == 1) return 8;
      return 0;
    default:
      return 0;
  }
}

int LiveLoadLimitTest(char code, float d, float p) {
  if (code == 'z') {
    // A thickness of 0 does not count as thin, so such a wall gets the limit of 5 rather than 3.
    const bool thin = Ird(d - 0.175f) == -1 && Ird(d) == 1;
    if (thin) return Ird(p - 3.0f) == 1 ? 1 : 0;
    return Ird(p - 5.0f) == 1 ? 2 : 0;
  }
  return Ird(p - 5.0f) == 1 ? 3 : 0;
}

bool Mw_2dd(float height, int variant, float value) {
  return Ird(height - 3.5f) == 1 && (variant == 3 || variant == 4) && Ird(value) != 1;
}

bool Mw_6dxl(int f, int mode, char k, std::string_view c, int wallType) {
  const bool t = wallType != -1;
  const bool areaSw = k == 'F' && CodeIs(c, "sW") && t;
  const bool vG = CodeIs(c, "vG"), iL = CodeIs(c, "iL"), wI = CodeIs(c, "wI");
  // Value 6 applies in both modes and to each kind and code, so it is settled before the mode is
  // looked at.
  if (f == 6) return true;
  if (mode == 0) {
    switch (f) {
      case 2:
      case 3: return areaSw;
      case 4:
      case 5:
      case 7: return (k == 'L' && vG) || areaSw;
      default: return false;
    }
  }
  switch (f) {
    case 1: return vG;
    case 2: return k == 'E' || (k == 'L' && (vG || iL)) || (k == 'L' && wI && t) || areaSw;
    case 3: return vG || (k == 'L' && iL) || (k == 'L' && wI && t) || areaSw;
    case 4: return vG || iL || areaSw;
    case 5:
    case 7: return (k == 'L' && (vG || iL)) || areaSw;
    default: return false;
  }
}

// With piers 1.0 and 0.5 and widths 0.8 and 1.2, mode 0 gives 1.8 for j = 2, the far edge of
// opening 1; mode 2 gives 3.5.
float OpeningRunSum(const Mwein& rec, int j, int mode, int w) {
  const int n = Bound(rec.OpeningCount(w), kOpeningRows);
  float s = 0;
  for (int k = 1; k <= n; ++k) {
    if (mode == 0 && k >= j) break;
    if (mode == 1 && k == j) continue;
    s += rec.OpeningPier(k, w) + rec.OpeningWidth(k, w);
  }
  return s;
}

// Row j selects the block by its side, and the block's first and last row come from the record. An
// empty block, or a j outside the table, gives 0.
float RowRunSum(const Mwein& rec, int j, int mode, int w) {
  if (j < 1 || j > kCrossWallRows) return 0;
  const bool left = rec.CrossWallSide(j, w) == 'L';
  const int f = left ? rec.CrossWallRowsLeft(1, w) : rec.CrossWallRowsRight(1, w);
  const int l = left ? rec.CrossWallRowsLeft(2, w) : rec.CrossWallRowsRight(2, w);
  if (f < 1) return 0;
  float s = 0;
  for (int r = f; r <= std::min(l, kCrossWallRows); ++r) {
    if (mode == 0 && r >= j) break;
    if (mode == 1 && r == j) continue;
    s += rec.CrossWallDistance(r, w) + rec.CrossWallThickness(r, w);
  }
  return s;
}

float LineDistance(float x1, float y1, float x2, float y2, float px, float py) {
  // A vertical line has no slope, so it is handled apart; the result is then positive for points
  // to its left. For other lines it is positive above the line.
  if (Ird(x1 - x2) == 0) return x1 - px;
  const float s = (y1 - y2) / (x1 - x2);
  return (py - s * px - (y1 - s * x1)) / std::sqrt(s * s + 1.0f);
}

// The lintel reaches from x1 to x2 at the height y of the opening's top. With a first pier of 1.0,
// a width of 1.01 and a bearing of 0.12, that is 0.88 to 2.13.
bool Mw_apunk(const Mwein& rec, float a, int i, int w) {
  const int n = Bound(rec.OpeningCount(w), kOpeningRows);
  if (i < 1 || i > n) return false;
  const float p = rec.OpeningPier(i, w);
  // Behind the last opening the pier is what remains of the wall length after all piers and
  // openings.
  const float q = i < n ? rec.OpeningPier(i + 1, w)
                        : rec.WallLength(w) - OpeningRunSum(rec, i, 2, w);
  const float x1 = OpeningRunSum(rec, i, 0, w) + p - a;
  const float x2 = x1 + 2.0f * a + rec.OpeningWidth(i, w);
  const float y = rec.OpeningSill(i, w) + rec.OpeningHeight(i, w);
  auto top = [&](int k) { return rec.OpeningSill(k, w) + rec.OpeningHeight(k, w); };
  // The product is negative when bottom and upper lie on opposite sides of the lintel line, that
  // is, when the line cuts through the neighbouring opening. With y = 2.26 and a neighbour from
  // 0.8 to 2.5 it is 0.24 * -1.46.
  auto spans = [&](float edge, float bottom, float upper) {
    return Ird(LineDistance(x1, y, x2, y, edge, upper) * LineDistance(x1, y, x2, y, edge, bottom)) ==
           -1;
  };

  // A bearing longer than the pier runs off the wall at the first opening; elsewhere it matters if
  // it ends in the void of the neighbour.
  if (Ird(p - a) == -1) {
    if (i == 1) return true;
    if (spans(OpeningRunSum(rec, i, 0, w), rec.OpeningSill(i - 1, w), top(i - 1))) return true;
  }
  if (Ird(q - a) == -1) {
    if (i == n) return true;
    const float edge = OpeningRunSum(rec, i + 1, 0, w) + rec.OpeningPier(i + 1, w);
    if (spans(edge, rec.OpeningSill(i + 1, w), top(i + 1))) return true;
  }
  // Two lintels at the same height share the pier, so it must hold both bearings: a pier of 0.3 is
  // too short for 0.2 + 0.2. A pier of 0 is exempt.
  if (i < n && Ird(top(i + 1) - y) == 0 && Ird(q) != 0 &&
      Ird(q - a - rec.LintelBearing(i + 1, w)) == -1)
    return true;
  if (i > 1) {
    if (Ird(top(i - 1) - y) != 0) return false;
    if (Ird(p) != 0 && Ird(p - a - rec.LintelBearing(i - 1, w)) == -1) return true;
  }
  return false;
}

float LargestLoadValue(const Mwein& rec) {
  const int w = rec.CurrentWall();
  if (w < 1 || w > kWalls) return 0;
  float m = 0;
  for (int i = 1; i <= Bound(rec.LoadCount(w), kLoadRows); ++i) {
    if (rec.LoadKind(i, w) == 'E') continue;
    for (const auto* g : {&rec.LoadValue4, &rec.LoadValue5, &rec.LoadValue6, &rec.LoadValue7})
      m = std::max(m, std::fabs((*g)(i, w)));
  }
  return m;
}

// For "a,b,c" and n = 2 the field is "b" with length 1. An n beyond the last field gives the last
// field, which runs to the end of the padded text, so its length includes the trailing blanks.
Text<80> CommaField(std::string_view text, int n, int& length) {
  const std::string t = Padded(text, 80);
  std::vector<std::size_t> commas;
  for (std::size_t i = 0; i < t.size(); ++i)
    if (t[i] == ',') commas.push_back(i);
  std::size_t from = 0;
  if (n > 1 && !commas.empty()) {
    const std::size_t k = std::min(static_cast<std::size_t>(n - 1), commas.size());
    from = commas[k - 1] + 1;
  }
  std::size_t to = t.size();
  for (std::size_t c : commas)
    if (c >= from) {
      to = c;
      break;
    }
  length = static_cast<int>(to - from);
  return Text<80>(std::string_view(t).substr(from, to - from));
}

Text<5> CompactClassText(const Text<5>& text, int& length) {
  std::string s;
  for (std::size_t i = 0; i < 5; ++i)
    if (text[i] != ' ') s += text[i];
  length = static_cast<int>(s.size());
  return Text<5>(s);
}

// The parts are appended in order: name (not in mode 1), class, "/" with the group, then for walls
// of type 2 the extra texts. Until the last step, length is the next free column, not the number
// of characters written.
Text<80> Mw_typ(const Mwein& rec, const std::vector<std::string>& lines, int u,
                const Text<5>& classText, int g, int c, int w, int m, int& length) {
  const std::string classList = m == 2 ? LineOf(lines, 19) : LineOf(lines, 10);
  const int offset = m == 2 ? 0 : 1;
  Text<80> line;
  int fl = 0;
  if (m != 1) {
    const Text<80> name = CommaField(LineOf(lines, 9), u, fl);
    PutAt(line, 1, name.view().substr(0, static_cast<std::size_t>(fl)));
  }
  length = fl + 1;
  const bool byText = rec.WallType(w) == 2 && rec.ClassTextFlag(w) == 1;
  int cl = 0;
  const Text<5> compact = CompactClassText(classText, cl);
  const std::string_view compactText = compact.view().substr(0, static_cast<std::size_t>(cl));
  if (byText && m == 1) {
    PutAt(line, length, " ");
    PutAt(line, length + 1, compactText);
    length += cl + 1;
  } else {
    int n = 0;
    const Text<80> f = CommaField(classList, c + offset, n);
    PutAt(line, length, " ");
    PutAt(line, length + 1, f.view().substr(0, static_cast<std::size_t>(n)));
    length += n + 1;
  }
  {
    int n = 0;
    // The shift by 2 lets group -1 take the first field and group 0 the second.
    const Text<80> f = CommaField(LineOf(lines, 11), g + 2, n);
    PutAt(line, length, "/");
    PutAt(line, length + 1, f.view().substr(0, static_cast<std::size_t>(n)));
    length += n + 1;
  }
  if (m != 1 && rec.WallType(w) == 2) {
    if (byText || m == 2) {
      PutAt(line, length, " (");
      PutAt(line, length + 2, compactText);
      PutAt(line, length + 2 + cl, ")");
      length += cl + 3;
    }
    PutAt(line, length, " ");
    PutAt(line, length + 1, LineOf(lines, byText ? 14 : 13).substr(0, 3));
    // Four characters were written but 3 are added, which leaves length on the last written
    // column.
    length += 3;
  }
  for (int i = std::max(length + 1, 1); i <= 80; ++i) line[static_cast<std::size_t>(i - 1)] = ' ';
  return line;
}

void SupportsFromRows(Mwein& rec, int w, int f, int l, int sign, char side) {
  if (f < 1 || l > kCrossWallRows || f > l) return;
  // Returns the new row number, or 0 when the table is full, so callers must test it before they
  // index the codes.
  auto append = [&](float start, float len, float value) -> int {
    if (rec.SupportCount(w) >= kSupportRows) return 0;
    const int k = ++rec.SupportCount(w);
    rec.SupportSide(k, w) = side;
    rec.SupportStart(k, w) = start;
    rec.SupportLength(k, w) = len;
    rec.SupportValue6(k, w) = static_cast<float>(sign) * value;
    return k;
  };
  // The edge codes are set to N just while the rows are pending; otherwise the codes already in
  // the record stay.
  const bool fresh = rec.SupportRowsPending() == 1;
  if (Ird(rec.CrossWallBefore(f, w)) == 1) {
    const int k = append(0.0f, rec.CrossWallDistance(f, w), rec.CrossWallBefore(f, w));
    if (k && fresh) rec.SupportCodes(2, k, w) = 'N';
  }
  float pos = 0;  // end of the cross wall before row r
  for (int r = f; r < l; ++r) {
    const float end = pos + rec.CrossWallDistance(r, w) + rec.CrossWallThickness(r, w);
    // A stretch without a positive value gets no row, but pos still moves on so that later starts
    // stay right.
    if (Ird(rec.CrossWallAfter(r, w)) == 1)
      append(end, rec.CrossWallDistance(r + 1, w), rec.CrossWallAfter(r, w));
    pos = end;
  }
  // The last stretch reaches to the wall's end: with length 4.0, distance 2.0 and thickness 0.115
  // it starts at 2.115 and is 1.885 long.
  const float total = pos + rec.CrossWallDistance(l, w) + rec.CrossWallThickness(l, w);
  if (Ird(rec.CrossWallAfter(l, w)) == 1) {
    const int k = append(total, rec.WallLength(w) - total, rec.CrossWallAfter(l, w));
    if (k && fresh) rec.SupportCodes(4, k, w) = 'N';
  }
}

void PresetSupports(Mwein& rec) {
  const int walls = Bound(rec.WallCount(), kWalls);
  for (int w = 1; w <= walls; ++w) {
    rec.SupportCount(w) = 0;
    if (rec.CrossWallRowsLeft(1, w) > 0)
      SupportsFromRows(rec, w, rec.CrossWallRowsLeft(1, w), rec.CrossWallRowsLeft(2, w), 1, 'L');
    if (rec.CrossWallRowsRight(1, w) > 0)
      SupportsFromRows(rec, w, rec.CrossWallRowsRight(1, w), rec.CrossWallRowsRight(2, w), -1, 'R');
  }
  // Cleared after the last wall, because SupportsFromRows reads the flag for each one.
  rec.SupportRowsPending() = 0;
}

}  // namespace vx::masonry
