#include "mesh/series/series_print_lines.h"

#include <cmath>

#include "mesh/series/series.h"
#include "runtime/fformat.h"

namespace vx::mesh {

namespace {

// Rounds to nearest instead of truncating, so a cell holding 149.9999 prints as 150 and not 149.
std::int32_t Whole(float v) { return static_cast<std::int32_t>(std::lround(v)); }

// Keeps only the first record, so a format must describe a single line. No record gives an empty
// string; width 0 leaves the text as formatted.
std::string Line(std::string_view format, std::initializer_list<fmt::Value> values, std::size_t width) {
  const fmt::Written w = fmt::Write(format, values);
  std::string s = w.records.empty() ? std::string() : w.records[0];
  if (width > 0) s = Padded(s, width);
  return s;
}

const char* Flag(float v) { return v > 0.1f ? "J" : "N"; }

}  // namespace

std::array<std::string, 2> StorageMatPrintLines(const SeriesTableData& t, int r) {
  const SeriesValues& v = t.values;
  const std::string name(t.names[r].view());
  std::array<std::string, 2> out;
  // A linear item prints no width and no "as". Its second format skips 36 columns, which is 28 + 6
  // (the width field) + 2, so the transverse overlap stays under that of the mats.
  if (v.at(r, sm::kMatFlag) > 0.1f) {
    out[0] = Line("(A16,3X,A1,5X,I1,5X,A1,3X,F7.3,2X,F6.3,2X,F6.3,2X,F6.2)",
                  {name, "J", Whole(v.at(r, sm::kGroup)), Flag(v.at(r, sm::kPerSquareMetre)), v.at(r, sm::kWeight),
                   v.at(r, sm::kLength), v.at(r, sm::kOverlapLong), v.at(r, sm::kAsLong)},
                  0);
    out[1] = Line("(11X,I5,28X,F6.3,2X,F6.3,2X,F6.2)",
                  {Whole(v.at(r, sm::kShortNo)), v.at(r, sm::kWidth), v.at(r, sm::kOverlapTrans), v.at(r, sm::kAsTrans)},
                  0);
  } else {
    out[0] = Line("(A16,3X,A1,5X,I1,5X,A1,3X,F7.3,2X,F6.3,2X,F6.3)",
                  {name, "N", Whole(v.at(r, sm::kGroup)), Flag(v.at(r, sm::kPerSquareMetre)), v.at(r, sm::kWeight),
                   v.at(r, sm::kLength), v.at(r, sm::kOverlapLong)},
                  0);
    out[1] = Line("(11X,I5,36X,F6.3)", {Whole(v.at(r, sm::kShortNo)), v.at(r, sm::kOverlapTrans)}, 0);
  }
  return out;
}

std::array<std::string, 3> ListMatPrintLines(const SeriesTableData& t, int r,
                                             const std::array<std::string, 3>& typeWords) {
  const SeriesValues& v = t.values;
  std::array<std::string, 3> out;
  const float type = v.at(r, lm::kType);
  // The limits lie halfway between the whole type numbers: 3, 4 and 5 select words 0, 1 and 2,
  // while anything below 2.5 prints the name alone.
  if (type >= 2.5f) {
    const std::string& word = type < 3.5f ? typeWords[0] : type < 4.5f ? typeWords[1] : typeWords[2];
    out[0] = Padded(t.names[r].view(), 20) + Padded(word, 8);
  } else {
    out[0] = std::string(t.names[r].view());
  }
  // Shared by both lines, so the two value lists must keep the same 14 entries in the same order:
  // first the lengthwise values, then the crosswise ones.
  static constexpr const char* kFormat =
      "(4X,F6.3,1X,I4,1X,F4.1,A1,1X,F4.1,A1,1X,F5.3,1X,F5.3,1X,I2,1X,I2,1X,I4,1X,I4,1X,I4,1X,F5.2)";
  auto d = [&](int c) { return v.at(r, c) != 0.0f ? "d" : " "; };
  out[1] = Line(kFormat,
                {v.at(r, lm::kLength), Whole(v.at(r, lm::kAL)), v.at(r, lm::kDL1), d(lm::kDS1), v.at(r, lm::kDL2),
                 d(lm::kDS2), v.at(r, lm::kGL1), v.at(r, lm::kGL2), Whole(v.at(r, lm::kNl)), Whole(v.at(r, lm::kNr)),
                 Whole(v.at(r, lm::kUeAn)), Whole(v.at(r, lm::kUeEn)), Whole(v.at(r, lm::kUeDL)), v.at(r, lm::kAsL)},
                0);
  out[2] = Line(kFormat,
                {v.at(r, lm::kWidth), Whole(v.at(r, lm::kAQ)), v.at(r, lm::kDQ1), d(lm::kDSQ1), v.at(r, lm::kDQ2),
                 d(lm::kDSQ2), v.at(r, lm::kGQ1), v.at(r, lm::kGQ2), Whole(v.at(r, lm::kMA)), Whole(v.at(r, lm::kME)),
                 Whole(v.at(r, lm::kUeli)), Whole(v.at(r, lm::kUere)), Whole(v.at(r, lm::kUeDQ)), v.at(r, lm::kAsQ)},
                0);
  return out;
}

std::string SpecialLengthPrintLine(const SeriesTableData& t, int r) {
  const SeriesValues& v = t.values;
  const std::string name(t.names[r].view());
  if (v.at(r, sm::kMatFlag) > 0.1f)
    return Line("(A16,3X,'j',4X,F6.2,3X,F5.2,4X,F6.2,5X,F7.2)",
                {name, v.at(r, sm::kLength), v.at(r, sm::kWidth), v.at(r, sm::kSpecialLength),
                 v.at(r, sm::kSpecialWidth)},
                63);
  // The 12 blanks replace 3 + 5 + 4 columns around the missing width, which keeps the special
  // length aligned with the mat lines.
  return Line("(A16,3X,'n',4X,F6.2,12X,F6.2,8X)", {name, v.at(r, sm::kLength), v.at(r, sm::kSpecialLength)}, 63);
}

std::string SeriesNumberHeading(int n, const Name& name) {
  return Line("(A4,I1,A2,A16)", {"Nr. ", static_cast<std::int32_t>(n), "  ", std::string(name.view())}, 0);
}

}  // namespace vx::mesh
