/*
 * Runs the first input page as a loop over numbered fields: Rup_1 edits type, dimensions and
 * grades in the record, and the codes the editors return pick the next field. While fieldState is
 * 1, a round only draws the fields; a type with another mask, or taking away the second grade,
 * starts such a round again through pending. Grade values depend on the factor R(1), so a new
 * factor fetches them again. At the key bar the entries are checked once more and derived words
 * are set, among them N(5), by which FastenerPage later chooses its page.
 */
#include "timber/input/page1.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "input/draw/field_editors.h"
#include "input/draw/help_messages.h"
#include "input/draw/mask_screen.h"
#include "input/draw/page_end.h"
#include "input/draw/table_editor.h"
#include "input/mask_file.h"
#include "input/numpic.h"
#include "project/records.h"
#include "runtime/fformat.h"
#include "runtime/numconv.h"
#include "screen/saved_rects.h"
#include "screen/screen_records.h"
#include "screen/text_grid.h"
#include "timber/grades.h"
#include "timber/input/pages.h"
#include "timber/input/screen_helpers.h"
#include "timber/input/timwin.h"
#include "timber/output/sketches.h"

namespace vx::timber::input {

namespace {

constexpr std::int32_t kStaticMask = 11, kHeadMask = 310, kGradeNamesMask = 316, kFactorMask = 17;
// Fields of the page in their order; kButton is the step after the last
// field (pending switch, factor button), kKeyBar the page end.
enum Field : int {
  // The numbers are the order of travel, and step relies on it: it counts up or down, ends at
  // kType and kShear2 and treats everything from kCompression2 on as values of the second grade. A
  // new field has to be placed with that in mind.
  kType = 1, kParts, kThickness, kWidth, kGap, kGap2, kMemberThickness, kDiagonalWidth, kLengthOrAngle,
  kGrade1, kGrade2, kCompression2, kBending2, kShear2, kButton, kKeyBar, kLeave, kBackOut
};

bool Lattice(char t) { return t == 'F' || t == 'G' || t == 'H'; }
// For these types N(3) follows from the type, 4 for H and 2 for the others, and is set when the
// type is changed.
bool FixedParts(char t) { return t == 'C' || t == 'F' || t == 'G' || t == 'H'; }
// The remaining types A, C and E have no field for R(28); it is copied from R(27) when the page is
// left.
bool OwnMemberThickness(char t) { return t == 'B' || t == 'D' || Lattice(t); }

// Whether field f belongs to the page of type t (field 2 of C, F, G, H is
// only shown; fields 12 to 14 are shown instead of edited with a grade).
bool OfType(int f, char t) {
  switch (f) {
    case kGap2: return t == 'H';
    case kMemberThickness: return OwnMemberThickness(t);
    case kDiagonalWidth: return Lattice(t);
    case kCompression2: return Lattice(t);
    case kBending2:
    case kShear2: return !Lattice(t);
    default: return true;
  }
}

// Any state other than 1 counts as editing.
std::int32_t Mode(std::int32_t fieldState) { return fieldState == 1 ? 1 : 2; }

// The picture defaults to 0, so a field without one clears the picture number of the field before.
void SetHelp(std::int32_t message, std::int32_t picture = 0) {
  mpull().MessageNumber = message;
  mpull().HelpPictureNumber = picture;
}

void NumberField(std::int32_t column, std::int32_t row, std::string_view format, float value,
                 std::int32_t fieldState, std::int32_t& code, float& result) {
  std::array<char, 1> unused{' '};
  // The result starts as the old value, so it is defined even if the editor writes nothing to it.
  result = value;
  vx::input::Fne(column, row, static_cast<std::int32_t>(format.size()), format, value, 'N', value, " ", code,
                 Mode(fieldState), result, unused);
}

std::string Formatted(std::string_view format, fmt::Value value) {
  const fmt::Written w = fmt::Write(format, std::span<const fmt::Value>(&value, 1));
  return w.records.empty() ? std::string() : w.records.front();
}

// The calls that read mask text name a line but no mask, so this mask has to be loaded right
// before its lines or lists are used.
void LoadGradeNames() { vx::input::ReadMaskFile(kInputMaskName, kGradeNamesMask); }

// The list n of the loaded grade-name mask for the next field.
void List(std::int32_t n) {
  LoadGradeNames();
  vx::input::rdpull(n);
}

// The type description (line 1 of the type mask) at column 28, row 16.
void DrawTypeMask(char type) {
  vx::input::rdmsk(kInputMaskName, TypeMaskNumber(type));
  Lmprin(1, 2, 28, 16, 15, vx::input::msktxt(1).view().substr(0, 15), 0);
}

void RedrawSketch(const ColumnRecord& rec) {
  // The area is cleared first, otherwise parts of the former sketch could remain beside the new
  // one.
  Lmfill(3, 45, 22, 35, 2);
  output::Rup_typ(rec);
}

// The factor button: its label (line 1 of mask 316) with R(1) in
// characters 32 to 41.
std::string FactorLabel(const ColumnRecord& rec) {
  LoadGradeNames();
  std::string label(vx::input::msktxt(1).view().substr(0, 41));
  // Both texts are brought to fixed lengths: a label shorter than 31 characters would make replace
  // throw, and a factor shorter than ten would shift the end of the label. A factor of 1 is
  // written as " 1.000" plus four blanks.
  label.resize(41, ' ');
  std::string factor = Formatted("(f6.3)", rec.R(1));
  factor.resize(10, ' ');
  label.replace(31, 10, factor);
  return label;
}

// The shown values of part kind 2 (rows 21, 22 for A to E, row 20 for F
// to H).
void ShowKind2Values(const ColumnRecord& rec) {
  // Lattice types show one value, the compression in row 20; the others show bending and shear in
  // rows 21 and 22.
  if (Lattice(rec.C(83))) {
    ShowPageValue(rec.Z(4, 3), 20, 2);
  } else {
    ShowPageValue(rec.Z(1, 3), 21, 2);
    ShowPageValue(rec.Z(7, 3), 22, 2);
  }
}

void ShowKind2Name(const ColumnRecord& rec) { Lmprin(16, 2, 35, 17, 6, GradeShortName(rec.N(2)), 1); }

}  // namespace

// Types with the same number share their field layout. Rup_1 compares the numbers to decide
// whether a change of type, such as A to C, can do without a redraw.
std::int32_t TypeMaskNumber(char type) {
  switch (type) {
    case 'A': case 'C': case 'E': return 12;
    case 'B': case 'D': return 13;
    case 'F': case 'G': return 14;
    case 'H': return 15;
    default: return 3;
  }
}

// Returns 1 after giving the message and 0 for a good value, so a nonzero result means stay on the
// field.
std::int32_t Ruperr(float value, std::int32_t message) {
  if (vx::input::Ird(value) > 0) return 0;
  vx::input::Pomoc(message);
  return 1;
}

std::int32_t MustNotBeNegative(float value, std::int32_t message) {
  // The small tolerance lets a zero with a rounding error pass, for example -0.000005.
  if (value >= -1e-5f) return 0;
  vx::input::Pomoc(message);
  return 1;
}

// Derives the least thickness R(44) and the least width R(45) from the dimensions that matter for
// the type. NailPageFault reads R(44), so this has to run again after the dimensions change.
void Rup_min(ColumnRecord& rec) {
  float& t = rec.R(44);
  float& w = rec.R(45);
  switch (rec.C(83)) {
    case 'A': case 'C': case 'E':
      t = std::min(rec.R(23), rec.R(24));
      w = rec.R(27);
      break;
    case 'B': case 'D':
      t = std::min(rec.R(28), rec.R(27));
      w = std::min(rec.R(24), rec.R(26));
      break;
    case 'F': case 'G':
      t = std::min(rec.R(27), rec.R(28));
      w = std::min(rec.R(24), rec.R(26));
      break;
    case 'H':
      t = std::min({rec.R(28), rec.R(24), rec.R(25)});
      w = std::min({rec.R(24), rec.R(25), rec.R(26)});
      break;
    default: break;
  }
  // The page's dimensions are in cm and these two words in m: 8 cm becomes 0.08, which the nail
  // page turns back into 80 mm.
  t *= 0.01f;
  w *= 0.01f;
}

// The minima are formed before the page opens because its checks use them. If N(5) is neither 1
// nor 2, no page follows.
void FastenerPage(ColumnRecord& rec) {
  Rup_min(rec);
  if (rec.N(5) == 1) pageRoutines().Verb1(rec);
  else if (rec.N(5) == 2) pageRoutines().Verb2(rec);
}

std::string GradeShortName(std::int32_t grade, std::size_t n) {
  if (grade < 0 || grade > 14) return std::string(n, ' ');
  LoadGradeNames();
  std::string s(vx::input::msktxt(grade + 2).view().substr(0, n));
  s.resize(n, ' ');
  return s;
}

void ShowPageValue(float value, std::int32_t row, std::int32_t kind) {
  // Part kind 1 lands in column 18 and kind 2 in column 31.
  Lmprin(1, 2, 13 * kind + 5, row, 8, Formatted("(f8.2)", value), 1);
}

void ShowMaterialColumn(const ColumnRecord& rec) {
  Lmprin(16, 2, 22, 17, 6, GradeShortName(rec.N(1)), 1);
  // Modulus parallel, shear modulus used, compression, bending, shear from
  // transverse force.
  const float values[] = {rec.R(2), rec.R(18), rec.Z(4, 2), rec.Z(1, 2), rec.Z(7, 2)};
  // The five values fill rows 18 to 22 in the order of the array.
  for (int i = 0; i < 5; ++i) ShowPageValue(values[i], 18 + i, 1);
}

// Works on a copy of the record and takes it over at the very end, so a grade that is not found or
// a missing file leaves the old grade and its values together. Part kind 1 uses column 2 of Z,
// kind 2 column 3.
bool FetchGradeValues(ColumnRecord& rec, int kind, std::int32_t grade) {
  const GradeFile& file = SuiteContext().grades;
  const int col = kind == 1 ? 2 : 3;
  ColumnRecord trial = rec;
  float allow[8];
  // Preloaded with the present values, so an entry that Pimmat does not write keeps its number
  // when the array is copied back.
  for (int i = 0; i < 8; ++i) allow[i] = trial.Z(i + 1, col);
  const GradeStatus s =
      kind == 1 ? Pimmat(grade, trial.R(5), trial.R(18), trial.R(2), trial.R(21), allow, trial.N(10), trial.R(1),
                         1, file)
                : Pimmat(grade, trial.R(6), trial.R(19), trial.R(3), trial.R(22), allow, trial.N(10), trial.R(1),
                         1, file);
  if (s == GradeStatus::GradeNotFound) {
    vx::input::Pomoc(kMessageGradeNotFound);
    return false;
  }
  if (s == GradeStatus::GradeFileMissing) {
    vx::input::Pomoc(kMessageGradeFileMissing);
    return false;
  }
  for (int i = 0; i < 8; ++i) trial.Z(i + 1, col) = allow[i];
  trial.N(kind) = grade;
  rec = trial;
  return true;
}

// Edits R(1) in a window and nothing else; the caller must then update N(10) and the grade values,
// which depend on it.
void FactorDialog(ColumnRecord& rec) {
  Maske& m = maske();
  const std::int32_t row = m[kCursorRow], column = m[kCursorColumn];
  Sarewin(1, 1, 18, 22);
  vx::input::Lmfens(18, 44, 5, 30);
  m[kInputState] = 1;
  vx::input::rdmsk(kInputMaskName, kFactorMask);
  for (;;) {
    SetHelp(kHelpFactor);
    std::int32_t code = 0;
    float v = 0;
    NumberField(62, 21, "f6.3", rec.R(1), 2, code, v);
    // Codes 2 and 4 have no neighbouring field to go to and ask again, while 1, 3 and 5 close the
    // window with the old factor.
    if (code == 2 || code == 4) continue;
    if (code == 1 || code == 3 || code == 5) break;
    if (Ruperr(v, kMessageNotAboveZero) != 0) continue;
    rec.R(1) = v;
    break;
  }
  // Takes the same area as the first Sarewin call. The loop is left by break alone, so this line
  // and the cursor's return are reached on each way out.
  Sarewin(2, 1, 18, 22);
  // The input goes on at the key bar of the page: no move is left under
  // way to a cell the window covered.
  m[kInputState] = 1;
  m[kCursorRow] = row;
  m[kCursorColumn] = column;
}

// The record is changed field by field while the page runs, so leaving with code 2 or 3 does not
// undo entries already taken.
void Rup_1(ColumnRecord& rec) {
  using vx::input::Belmsk;
  project::Commal& c = project::commal();
  vx::input::Eas();
  // pending says what a drawing round was started for: 1 for a new type mask, 2 for the values of
  // part kind 2. It is evaluated at kButton, once the fields are drawn.
  std::int32_t fieldState = 1, pending = 0;
  Zeiini();
  output::Rup_typ(rec);
  vx::input::rdmsk(kInputMaskName, kHeadMask);
  vx::input::rdmsk(kInputMaskName, kStaticMask);
  DrawTypeMask(rec.C(83));
  std::int32_t unusedScroll = 0;
  Lmtumr(13, 23, 2, 43, 1, unusedScroll);
  // The page opens even so, with the values already in the record.
  if (!SuiteContext().grades.present()) vx::input::Pomoc(kMessageGradeFileMissing);
  ShowMaterialColumn(rec);
  ShowKind2Name(rec);

  int f = kType;
  bool back = false;
  std::int32_t code = 0;     // the code the last field left
  std::int32_t pageCode = 0; // the key bar's code
  // The next field after f in the direction of travel, over the fields of
  // the type.
  const auto step = [&](int from, bool backwards) {
    const char t = rec.C(83);
    int g = from;
    for (;;) {
      g += backwards ? -1 : 1;
      if (g < kType) return static_cast<int>(kType);
      if (g > kShear2) return static_cast<int>(kButton);
      // Backwards a fixed number of parts is passed over. Forwards the field is still visited,
      // because its case prints the number.
      if (backwards && g == kParts && FixedParts(t)) continue;
      // With a second grade its values are for display, so going back from the button leads
      // straight to the grade: for type A, 15 goes to 11 instead of 14.
      if (backwards && g >= kCompression2 && rec.N(2) != 0) return static_cast<int>(kGrade2);
      if (OfType(g, t)) return g;
    }
  };
  // Moves on by the field editor's code; true when the value is to be
  // checked.
  const auto travel = [&](int at) {
    switch (code) {
      case 1: f = kKeyBar; return false;
      case 2:
        // Back from the first field leaves the page backwards.
        f = at == kType ? kBackOut : step(at, true);
        back = true;
        return false;
      case 3: f = kLeave; return false;
      case 4: f = step(at, false); back = false; return false;
      case 5: f = kType; back = false; return false;
      default:
        back = false;
        if (fieldState == 2) return true;
        // The first pass only draws the field.
        f = step(at, false);
        return false;
    }
  };
  const auto next = [&](int at) { f = step(at, false); };

  // A dimension field in cm that must be above 0.
  const auto dimension = [&](int at, std::int32_t column, std::int32_t row, std::string_view format, float& word,
                             std::int32_t help, std::int32_t picture) {
    SetHelp(help, picture);
    // The word is a reference into the record and is written after the check, so a refused entry
    // leaves the old dimension.
    float v = 0;
    NumberField(column, row, format, word, fieldState, code, v);
    if (!travel(at)) return;
    if (Ruperr(v, kMessageNotAboveZero) != 0) return;  // the same field again
    word = v;
    next(at);
  };

  for (;;) {
    const char type = rec.C(83);
    switch (f) {
      case kType: {
        SetHelp(kHelpTypeAndDimensions);
        List(1);
        std::array<char, 1> buffer{type};
        float unused = 0;
        const std::string shown(1, type);
        vx::input::Fne(29, 5, 1, shown, 0.0f, 'A', 0.0f, shown, code, Mode(fieldState), unused, buffer);
        if (!travel(kType)) break;
        char t = buffer[0];
        // Small letters are accepted and turned into capitals, since the later comparisons know
        // capitals alone.
        if (t >= 'a' && t <= 'h') t = static_cast<char>(t - 'a' + 'A');
        if (t < 'A' || t > 'H') {
          Belmsk(1);
          break;
        }
        if (t != type) {
          const bool newMask = TypeMaskNumber(t) != TypeMaskNumber(type);
          rec.C(83) = t;
          // Types A, B, D and E keep the number they find, so going from H to A leaves 4 parts
          // until the field is changed.
          if (t == 'H') rec.N(3) = 4;
          if (t == 'C' || t == 'F' || t == 'G') rec.N(3) = 2;
          if (newMask) {
            DrawTypeMask(t);
            // The new mask covers the field values, so drawing mode is switched on; the round ends
            // at kButton, which returns to kParts for editing.
            pending = 1;
            fieldState = 1;
          }
          RedrawSketch(rec);
        }
        next(kType);
        break;
      }
      case kParts: {
        if (FixedParts(type)) {
          Lmprin(1, 2, 29, 7, 1, Formatted("(i1)", rec.N(3)), 0);
          f = back ? kType : kThickness;
          break;
        }
        SetHelp(kHelpTypeAndDimensions);
        float v = 0;
        NumberField(29, 7, "f1.0", static_cast<float>(rec.N(3)), fieldState, code, v);
        if (!travel(kParts)) break;
        const std::int32_t n = RoundHalfAway(v);
        if (n < 2 || n > 4) {
          Belmsk(1);
          break;
        }
        if (n != rec.N(3)) {
          rec.N(3) = n;
          RedrawSketch(rec);
        }
        next(kParts);
        break;
      }
      case kThickness: dimension(kThickness, 8, 9, "f5.1", rec.R(24), kHelpTypeAndDimensions, 0); break;
      case kWidth:
        // In type H this cell edits R(25), while R(27) holds the width for the other types.
        dimension(kWidth, 8, 10, "f5.1", type == 'H' ? rec.R(25) : rec.R(27), kHelpTypeAndDimensions, 0);
        break;
      case kGap: dimension(kGap, 22, 9, "f5.1", rec.R(23), kHelpTypeAndDimensions, 0); break;
      case kGap2: dimension(kGap2, 22, 10, "f5.1", rec.R(29), kHelpTypeAndDimensions, 0); break;
      case kMemberThickness: dimension(kMemberThickness, 36, 9, "f5.1", rec.R(28), kHelpTypeAndDimensions, 0); break;
      case kDiagonalWidth:
        dimension(kDiagonalWidth, 36, 10, "f5.1", rec.R(26), kHelpDiagonals, kHelpDiagonalsPicture);
        break;
      case kLengthOrAngle: {
        if (!Lattice(type)) {
          // R(26) has two places on the page: here in row 11 for the types without a lattice, and
          // in row 10 as the diagonals' width for the lattice types.
          dimension(kLengthOrAngle, 36, 11, "f5.1", rec.R(26), kHelpTypeAndDimensions, 0);
          break;
        }
        SetHelp(kHelpDiagonals, kHelpDiagonalsPicture);
        float v = 0;
        NumberField(36, 11, "f5.2", rec.R(20), fieldState, code, v);
        if (!travel(kLengthOrAngle)) break;
        // The bounds of 30 and 90 count as valid, with a small tolerance for rounding.
        if (v < 30.0f - 1e-5f || v > 90.0f + 1e-5f) {
          vx::input::Pomoc(kMessageAngle);
          break;
        }
        rec.R(20) = v;
        next(kLengthOrAngle);
        break;
      }
      case kGrade1:
      case kGrade2: {
        const int kind = f == kGrade1 ? 1 : 2;
        const int at = f;
        SetHelp(kHelpGrades);
        List(kind == 1 || Lattice(type) ? 3 : 2);
        float v = 0;
        NumberField(kind == 1 ? 19 : 32, 17, "f2.0", static_cast<float>(rec.N(kind)), fieldState, code, v);
        if (!travel(at)) break;
        const std::int32_t grade = RoundHalfAway(v);
        // Part kind 1 needs a grade; the connecting members may have none.
        if (grade < (kind == 1 ? 1 : 0) || grade > 14) {
          Belmsk(1);
          break;
        }
        if (grade == 1 && type == 'E') {
          vx::input::Pomoc(kMessageGradeOne);
          break;
        }
        if (grade != rec.N(kind)) {
          // On failure f stays, so the grade is asked for again while the record keeps the former
          // one.
          if (!FetchGradeValues(rec, kind, grade)) break;
          if (kind == 1) {
            ShowMaterialColumn(rec);
          } else {
            ShowKind2Name(rec);
            // Without a grade the values of part kind 2 become input fields. They are drawn in one
            // round first, then kButton sends the cursor to the first of them.
            if (grade == 0) {
              pending = 2;
              fieldState = 1;
            }
          }
        }
        next(at);
        break;
      }
      case kCompression2:
      case kBending2:
      case kShear2: {
        const int at = f;
        // Lattice and other types use different rows of this column, so the rows of the other
        // group are cleared, where a former type may have left its values.
        if (f == kCompression2) Lmfill(21, 31, 2, 8, 2);
        else if (f == kBending2) Lmfill(20, 31, 1, 8, 2);
        float& word = f == kCompression2 ? rec.Z(4, 3) : f == kBending2 ? rec.Z(1, 3) : rec.Z(7, 3);
        const std::int32_t row = f == kCompression2 ? 20 : f == kBending2 ? 21 : 22;
        if (rec.N(2) != 0) {
          ShowPageValue(word, row, 2);
          if (back) {
            f = kGrade2;
            break;
          }
          next(at);
          break;
        }
        dimension(at, 31, row, "f8.2", word, kHelpGrades, 0);
        break;
      }
      case kButton: {
        std::int32_t fieldCode = fieldState;
        // Vypis gets a copy of the state, so the return to editing mode is made here and not by
        // the call.
        const std::int32_t sw = vx::input::Vypis(pending, fieldCode);
        if (sw != 0) {
          fieldState = 2;
          f = sw == 2 ? (Lattice(type) ? kCompression2 : kBending2) : kParts;
          back = false;
          break;
        }
        std::int32_t buttonCode = 0, selected = 0;
        std::string label = FactorLabel(rec);
        vx::input::Lmtein(3, 23, 41, label, 3, buttonCode, Mode(fieldState), 1, selected);
        if (selected == 1) {
          FactorDialog(rec);
          // Has to precede the fetches below, which pass both N(10) and R(1) to Pimmat. A factor
          // within 0.00001 of 1 counts as none: 1.000 gives 0 and 0.800 gives 1.
          rec.N(10) = std::fabs(rec.R(1) - 1.0f) <= 1e-5f ? 0 : 1;
          if (rec.N(1) != 0 && FetchGradeValues(rec, 1, rec.N(1))) ShowMaterialColumn(rec);
          if (rec.N(2) != 0 && FetchGradeValues(rec, 2, rec.N(2))) ShowKind2Values(rec);
        }
        if (selected == 1 || fieldState == 1) {
          label = FactorLabel(rec);
          vx::input::Lmknop(3, 23, 41, label, 3, rec.N(10) == 1 ? 1 : 0);
        }
        f = kKeyBar;
        break;
      }
      case kKeyBar: {
        vx::input::Lmclbf();
        vx::input::Endc(fieldState, pageCode);
        // A state other than 1 means a move to a cell is still under way, so the fields are
        // entered again from the top. FactorDialog sets the state to 1 to avoid this.
        if (maske()[kInputState] != 1 && pageCode != 3) {
          f = kType;
          break;
        }
        if (pageCode == 2) {
          f = step(kButton, true);
          back = true;
          break;
        }
        if (pageCode == 3) {
          c.inputReturnCode = 3;
          return;
        }
        if (pageCode == 4 || pageCode == 6) break;
        if (pageCode == 5) {
          f = kType;
          back = false;
          break;
        }
        // The final checks, each sending the cursor to its field.
        const auto fail = [&](float value, int field) {
          if (Ruperr(value, kMessageNotAboveZero) == 0) return false;
          f = field;
          return true;
        };
        const bool lattice = Lattice(type);
        // Needed although the fields check their input: a field can be passed without confirming
        // it, and a new type brings in dimensions that were not asked for before.
        if (fail(rec.R(24), kThickness)) break;
        if (fail(type == 'H' ? rec.R(25) : rec.R(27), kWidth)) break;
        if (fail(rec.R(23), kGap)) break;
        if (type == 'H' && fail(rec.R(29), kGap2)) break;
        if (OwnMemberThickness(type) && fail(rec.R(28), kMemberThickness)) break;
        if (fail(rec.R(26), lattice ? kDiagonalWidth : kLengthOrAngle)) break;
        if (lattice && rec.N(2) == 0) {
          vx::input::Pomoc(kMessageLatticeWithoutGrade);
          f = kGrade2;
          break;
        }
        if (!lattice && rec.N(2) == 0) {
          if (fail(rec.Z(1, 3), kBending2)) break;
          if (fail(rec.Z(7, 3), kShear2)) break;
        }
        // Comes before the grade check because that one depends on N(5): grade 1 for part kind 2
        // is refused with fastener kind 2, for part kind 1 in every case.
        rec.N(5) = FastenerKindOf(type);
        if (rec.N(5) == 1 && rec.N(1) >= 12) rec.N(18) = 1;
        if (rec.N(1) == 1 || (rec.N(2) == 1 && rec.N(5) == 2)) {
          vx::input::Pomoc(kMessageGradeOne);
          f = rec.N(1) == 1 ? kGrade1 : kGrade2;
          break;
        }
        // Leaving the page: the derived words.
        if (type == 'A' || type == 'C' || type == 'E') rec.R(28) = rec.R(27);
        // The second gap belongs to type H; a value left from an earlier H is removed.
        if (type != 'H') rec.R(29) = 0;
        std::string scratch(80, ' ');
        char letter = ' ';
        std::array<char, 4> name{};
        std::string why;
        std::int32_t group = 0;
        MaskLines& masks = SuiteContext().masks;
        // The group, the four characters of the name and the letter are taken over on success;
        // otherwise the record keeps its earlier words. Part kind 2 follows the same way with
        // C(187) to C(190).
        if (Pimholz(rec.N(1), group, name.data(), letter, scratch.data(), masks, &why)) {
          rec.N(29) = group;
          for (int i = 0; i < 4; ++i) rec.C(183 + i) = name[static_cast<std::size_t>(i)];
          rec.C(81) = letter;
        }
        if (Pimholz(rec.N(2), group, name.data(), letter, scratch.data(), masks, &why)) {
          rec.N(30) = group;
          for (int i = 0; i < 4; ++i) rec.C(187 + i) = name[static_cast<std::size_t>(i)];
          rec.C(82) = letter;
        }
        c.inputReturnCode = pageCode;
        return;
      }
      case kBackOut:
        c.inputReturnCode = 2;
        return;
      case kLeave:
      default:
        c.inputReturnCode = 3;
        return;
    }
  }
}

}  // namespace vx::timber::input
