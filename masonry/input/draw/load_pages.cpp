// The loads step of both input modes (register tab 6): the load table of the
// current wall on mask 61 of "mwein.msk", the info line of mask 62, the row
// buttons below the table and the load transfer of the point loads.
#include "masonry/input/draw/load_pages.h"

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "input/draw/bound_load_field.h"
#include "input/draw/field_editors.h"
#include "input/draw/mask_screen.h"
#include "input/draw/page_end.h"
#include "input/draw/pulldown.h"
#include "input/draw/table_editor.h"
#include "input/field_services.h"
#include "input/mask_file.h"
#include "input/numpic.h"
#include "masonry/input/checks.h"
#include "masonry/input/draw/input_pages.h"
#include "masonry/input/draw/input_routines.h"
#include "masonry/input/draw/input_window.h"
#include "masonry/input/draw/page_fields.h"
#include "masonry/input/rules.h"
#include "project/load_bindings.h"
#include "project/load_transfer.h"
#include "runtime/fformat.h"
#include "screen/screen_records.h"
#include "screen/screen_state.h"
#include "screen/text_grid.h"

namespace vx::masonry {

namespace {

using input::Ird;
using namespace page;

constexpr int kCells = 2;  // bound-load cells of a load: LoadValue4 and LoadValue6
// TextCell and NumberCell store kHelp negated in MessageNumber and kPictureHelp as it is, before
// each call of the field editor.
constexpr int kHelp = 29, kPictureHelp = 28;

// The order is the order in which the cursor walks a row, and the page steps with field + 1 and
// field - 1. kX to kB2 must stay contiguous: MoveLoadRow loops over them, and field - 2 gives the
// value columns 1 to 7. kRowEnd is no field; it only ends the walk.
enum Field { kKind = 1, kCode, kX, kY, kWidth, kA1, kA2, kB1, kB2, kRowEnd };

// The offsets of the fields from the table's first column.
constexpr std::array<int, 10> kOffset = {0, 5, 10, 16, 23, 30, 37, 46, 55, 64};
// Indexed by the Field value itself, so entry 0 belongs to no field. With X = 4 the field kX (3)
// starts at column 4 + 16 = 20.
int ColumnOf(int field) { return kOffset[static_cast<std::size_t>(field)]; }

// Returns a reference into the record, so assigning to it changes the load at once. Only kX to kB2
// are meaningful; whatever has no case of its own, kB2 included, ends at LoadValue7.
float& ValueOf(Mwein& rec, int field, int j, int w) {
  switch (field) {
    case kX: return rec.LoadPosition(j, w);
    case kY: return rec.LoadDepth(j, w);
    case kWidth: return rec.LoadWidth(j, w);
    case kA1: return rec.LoadValue4(j, w);
    case kA2: return rec.LoadValue5(j, w);
    case kB1: return rec.LoadValue6(j, w);
    default: return rec.LoadValue7(j, w);
  }
}

// Compares the first two characters only; a code shorter than that matches none of the two-letter
// codes.
bool IsCode(std::string_view code, std::string_view want) { return code.substr(0, 2) == want; }

// A cell without binding: the record zero but for its place, the source
// path blank, the transfer flag 0.
void Unbind(int w, int j, int k) {
  project::BoundLoadTable& t = project::boundLoads();
  const std::ptrdiff_t c = t.Cell(w, j, k);
  if (c < 0) return;
  project::BindRecordFields r;
  r.i = w;
  r.j = j;
  r.k = k;
  t.records[static_cast<std::size_t>(c)] = r;
  t.texts[static_cast<std::size_t>(c)] = project::SourceText();
  project::SetCellKind(w, j, k, 0);
}

// A field of the table with its proposal (the take-proposal key offers it).
void TextCell(int column, int row, int width, const std::string& text, const std::string& proposal,
              std::int32_t s, std::int32_t& code, std::string& result) {
  mpull().MessageNumber = -kHelp;
  mpull().HelpPictureNumber = kPictureHelp;
  // Both texts are cut or padded to exactly `width` characters, so the edit buffer and the result
  // have that length too: "v" with width 2 is edited as "v ".
  std::string shown = text.substr(0, std::min(text.size(), static_cast<std::size_t>(width)));
  shown.resize(static_cast<std::size_t>(width), ' ');
  std::string offered = proposal.substr(0, std::min(proposal.size(), static_cast<std::size_t>(width)));
  offered.resize(static_cast<std::size_t>(width), ' ');
  std::vector<char> buffer(shown.begin(), shown.end());
  float unused = 0;
  input::Fne(column, row, width, shown, 0.0f, 'A', 0.0f, offered, code, Mode(s), unused, buffer);
  result.assign(buffer.begin(), buffer.end());
}

// The numeric counterpart of TextCell: the field width is the length of the format text ("f6.3"
// gives 4 as the length passed), and result starts as the old value so that it is defined on every
// way out of the editor.
void NumberCell(int column, int row, std::string_view format, float value, float proposal, std::int32_t s,
                std::int32_t& code, float& result) {
  mpull().MessageNumber = -kHelp;
  mpull().HelpPictureNumber = kPictureHelp;
  std::array<char, 1> unused{' '};
  result = value;
  input::Fne(column, row, static_cast<std::int32_t>(format.size()), format, value, 'N', proposal, " ", code,
             Mode(s), result, unused);
}

// The unavailable entries of pull-down 7 (kinds E, L, F) and 8 (codes vG,
// iL, sW, wS, wI).
std::int32_t KindMask(bool system, int wallType) { return (system ? 0 : 1) | (wallType == -1 ? 4 : 0); }
// Bit e - 1 set takes entry e of the list away. 19 (binary 10011) removes vG, iL and wI and leaves
// the area codes sW and wS; 12 (01100) removes just those two; 30 (11110) leaves only vG; 31
// leaves nothing.
std::int32_t CodeMask(bool system, char kind) {
  if (kind == 'F') return 19;
  if (kind == 'L') return system ? 12 : 30;
  if (kind == 'E') return system ? 12 : 31;
  return 0;
}
// The positions in these two arrays are the entry numbers less one, and so the bit numbers of the
// masks above; reordering one means changing its mask function too.
constexpr std::array<const char*, 5> kCodes = {"vG", "iL", "sW", "wS", "wI"};
constexpr std::array<char, 3> kKinds = {'E', 'L', 'F'};

// Entries count from 1, and 0 would give a negative shift, so callers test for "not found" first.
// Mask 12 and entry 3: 12 >> 2 is 3, its lowest bit is 1, so sW is not offered.
bool Offered(std::int32_t mask, int entry) { return (static_cast<std::uint32_t>(mask) >> (entry - 1) & 1u) == 0; }

// The value checks of a field in their order; false after the message.
bool ValueAccepted(const Mwein& rec, int field, int j, int w, float value, CheckDisplay& display) {
  // The checks return nonzero when they refuse a value, hence the inverted results. They read
  // kind, code, position and depth from the record, while `value` is still only the entry, so the
  // fields to the left must already be stored.
  const char kind = rec.LoadKind(j, w);
  const std::string_view code = rec.LoadCode(j, w).view();
  const bool fixed = IsCode(code, "iL") || IsCode(code, "wI");
  const bool vG = IsCode(code, "vG");
  const float L = rec.WallLength(w), H = rec.WallHeight(w);
  const float x = rec.LoadPosition(j, w), y = rec.LoadDepth(j, w);
  switch (field) {
    case kX:
      // The conditional operator takes the whole `kind == 'E' && vG` as its condition: that
      // combination uses the first check, all others the second.
      if (kind == 'E' && vG ? Mwerrl(value, -26, display) : MwerrlNonNeg(value, -10, display)) return false;
      // Upper limits are tested by the sign of what remains: a wall of length 5 and a position of
      // 6 give -1.
      return !Mwerrl(L - value, -26, display);
    case kY:
      if (!fixed && MwerrlNonNeg(value, -10, display)) return false;
      if (kind != 'E' && fixed) return !Mwerrl(H - value, -26, display);
      return !MwerrlNonNeg(H - value, -26, display);
    case kWidth:
      if (Mwerrl(value, -9, display)) return false;
      // For this combination x is the middle of the load, so half the width must fit on either
      // side: L = 5, x = 4.5 and width 1.2 leave 5 - 4.5 - 0.6 = -0.1 at the end. With kind L or F
      // and vG the width runs from x onward, and for the other codes it runs from the depth y
      // along the wall height.
      if (kind == 'E' && vG) {
        if (MwerrlNonNeg(L - x - value / 2, -26, display)) return false;
        if (MwerrlNonNeg(x - value / 2, -26, display)) return false;
      } else if (vG) {
        if (MwerrlNonNeg(L - x - value, -26, display)) return false;
      } else if (MwerrlNonNeg(H - y - value, -26, display)) {
        return false;
      }
      // Comes last, when the extent is known to fit the wall.
      if (LoadHitsOpening(rec, w, j, x, y, value)) {
        display.Message(-59);
        return false;
      }
      return true;
    default:
      return true;
  }
}

}  // namespace

void LoadKindText(const Mwein& rec, std::string& text, char kind) {
  if (kind == 'E') text = rec.inputTexts.Page11(12);
  else if (kind == 'L') text = rec.inputTexts.Page11(13);
  else if (kind == 'F') text = rec.inputTexts.Page11(14);
}

// Tests only whether kind and code belong together, not what the input mode offers: iL fits kind L
// here, though CodeMask withholds it with separate walls. An unknown kind never counts as a
// mismatch.
bool LoadCodeMismatch(std::string_view code, char kind) {
  if (kind == 'E' || kind == 'L') return !(IsCode(code, "vG") || IsCode(code, "iL") || IsCode(code, "wI"));
  if (kind == 'F') return !(IsCode(code, "sW") || IsCode(code, "wS"));
  return false;
}

// Overwrites row `to` and leaves row `from` and the load count as they are. Callers therefore move
// rows one by one, starting at the gap, and afterwards clear and unbind the row that is left over
// as a duplicate.
void MoveLoadRow(Mwein& rec, int w, int from, int to) {
  rec.LoadKind(to, w) = rec.LoadKind(from, w);
  rec.LoadCode(to, w) = rec.LoadCode(from, w);
  for (int f = kX; f <= kB2; ++f) ValueOf(rec, f, to, w) = ValueOf(rec, f, from, w);
  project::BoundLoadTable& t = project::boundLoads();
  for (int k = 1; k <= kCells; ++k) {
    project::CopyBoundLoad(w, from, k, w, to, k);
    project::SetCellKind(w, to, k, project::CellKind(w, from, k));
    // The record names its cell: it names the row it moved to.
    const std::ptrdiff_t c = t.Cell(w, to, k);
    if (c >= 0) {
      t.records[static_cast<std::size_t>(c)].i = w;
      t.records[static_cast<std::size_t>(c)].j = to;
      t.records[static_cast<std::size_t>(c)].k = k;
    }
  }
}

// Kinds E F F L show the walk: row 2 is removed and gives E F L, row 2 is looked at again and
// gives E L, then row 2 holds L and the loop ends with a count of 2. A wall number out of range
// changes nothing.
bool DropAreaLoads(Mwein& rec, int w) {
  if (w < 1 || w > kWalls) return false;
  bool dropped = false;
  int n = std::clamp(rec.LoadCount(w), 0, kLoadRows);
  // j advances only past rows that stay, because after a removal the next load has moved into row
  // j.
  for (int j = 1; j <= n;) {
    if (rec.LoadKind(j, w) != 'F') {
      ++j;
      continue;
    }
    for (int i = j; i < n; ++i) MoveLoadRow(rec, w, i + 1, i);
    // The old last row still holds what was moved up from it, so its values and both bound-load
    // cells are emptied before the count shrinks.
    ClearLoadRow(rec, n, w, 0);
    for (int k = 1; k <= kCells; ++k) Unbind(w, n, k);
    --n;
    rec.LoadCount(w) = n;
    dropped = true;
  }
  return dropped;
}

// Runs as one loop whose state is the wall, the table row q, the field and the pass s (1 draws, 2
// edits). Each turn handles the buttons, then the fields of one row, then the row end, then the
// table move. Setting setUp makes the next turn rebuild the page. The routine returns with code 1
// only after M6test gives 0; codes 3 and 5 leave without that test.
void Mwmsk6(Mwein& rec, std::int32_t& code) {
  const InputRoutines& R = inputRoutines();
  ScreenCheckDisplay display;
  const bool system = rec.InputMode() == 1;

  project::ResetFieldLoadValues();
  std::int32_t s = 1;
  rec.RedrawMode() = 4;
  if (system) R.Mwtab1(rec, 6, 60);
  else R.Mwtabb(rec, 6, 60);
  for (int w = 1; w <= std::clamp(rec.WallCount(), 0, kWalls); ++w)
    if (rec.WallType(w) == -1 && DropAreaLoads(rec, w)) Message(-118);

  // Tabpar fills these three after the table is set up; the clearing, the field columns and the
  // row buttons all depend on them.
  std::int32_t X = 0, first = 0, below = 0;
  std::int32_t page = 0, q = 1, r = 0;
  bool setUp = true;
  int field = kKind;
  bool back = false;  // the cursor walks the row backwards

  auto clearTable = [&] { Lmfill(first, X + 2, 9, 70, 2); };
  auto shown = [] { return input::tableState().total; };
  // Puts the three-digit percentage over characters 26 to 28 of the label. If the number cannot be
  // formatted or the label is shorter than 28 characters, the label stays as it is. The cut at 31
  // matches the button width.
  auto ratioText = [&](int w) {
    std::string t = rec.inputTexts.Page7(5);
    const fmt::Written n = fmt::Write("(i3)", {static_cast<std::int32_t>(rec.WallPercent(w))});
    if (n.status.ok() && !n.records.empty() && t.size() >= 28) t.replace(25, 3, n.records[0].substr(0, 3));
    return t.substr(0, std::min<std::size_t>(t.size(), 31));
  };

  for (;;) {
    // Read again on each turn, since the buttons below can switch walls; the clamp keeps the
    // record indices in range.
    const int w = std::clamp(rec.CurrentWall(), 1, kWalls);
    const int type = rec.WallType(w);
    if (setUp) {
      setUp = false;
      input::rdmsk(kInputMaskName, 61);
      // One row more than there are loads, so that a new load can be entered in a blank row: 3
      // loads give 4 rows. A full table gets no blank row.
      std::int32_t m = 0, n = std::min(std::clamp(rec.LoadCount(w), 0, kLoadRows) + 1, kLoadRows);
      r = 0;
      input::tabelle(page, m, n, r, s, m);
      q = 1;
      s = 1;
      input::Tabpar(X, first, below, 0);
      input::rdmsk(kInputMaskName, 62);
      // The text lines of the mask serve as formats here, so mask 62 has to be loaded before this,
      // and after mask 61 has served the table.
      const fmt::Written info = fmt::Write(input::msktxt(system ? 1 : 2).trimmed(),
                                           {rec.WallLength(w), rec.WallHeight(w)});
      std::string text = info.status.ok() && !info.records.empty() ? info.records[0] : std::string();
      text.resize(80, ' ');
      const int width = system ? 26 : 57;
      input::Lmtief(21, 18, width, text.substr(0, static_cast<std::size_t>(width)));
      field = kKind;
    }

    // The page buttons, on the top row of the table and always in the
    // picture view.
    std::int32_t m = 3;
    if (rec.FramePending() != 1) input::tabelle(page, m, q, r, s, m);
    // In the table view the page buttons are handled only while the cursor is at the kind field of
    // the first table row, so they do not interfere with the editing of a row.
    if (rec.FramePending() == 1 || (r == first && m != 2 && field == kKind)) {
      const int wallBefore = rec.CurrentWall(), countBefore = rec.WallCount();
      // Kept so that a change from the edit pass back to the display pass can be noticed after
      // Mwkop, even when the number of loads is the same.
      const std::int32_t sBefore = s;
      R.WallTabs(rec, s, code);
      // w, type and the table on screen belong to the old wall now, so nothing further may run in
      // this turn.
      if (rec.CurrentWall() != wallBefore || rec.WallCount() != countBefore) {
        clearTable();
        setUp = true;
        continue;
      }
      input::Lmtief(rec.TabRow(), system ? 20 : 48, 12,
                    " " + std::string(rec.WallName(std::clamp(rec.CurrentWall(), 1, kWalls)).view().substr(0, 10)));
      if (!system && R.Mwoum(rec, s, code) == 1) return;
      const int loadsBefore = rec.LoadCount(w);
      R.Mwkop(rec, s, code);
      if (rec.LoadCount(w) != loadsBefore || (sBefore == 2 && s == 1)) {
        clearTable();
        // The loads of the wall may be different ones now, so the rule applied on entry holds
        // again: a wall of type -1 keeps no loads of kind F.
        if (rec.WallType(w) == -1 && DropAreaLoads(rec, w)) Message(-119);
        setUp = true;
        continue;
      }
      R.Mwloe(rec, s, code);
      if (rec.CurrentWall() != wallBefore || rec.WallCount() != countBefore) {
        clearTable();
        setUp = true;
        continue;
      }
      R.Mwteil(rec, s, code);
      if (system) {
        const std::string& label = rec.inputTexts.Page11(9);
        input::Lmknop(70, rec.TabRow(), 9, label, 3, rec.FramePending() == 1 ? 1 : 0);
        std::int32_t bc = 0, hit = 0;
        input::Lmtein(70, rec.TabRow(), 9, label, 3, bc, s, 1, hit);
        if (hit == 1) {
          // The button toggles between table and picture view. Going back to the table needs the
          // background and a full set-up, because the picture has covered both.
          rec.FramePending() = rec.FramePending() == 1 ? 0 : 1;
          s = 1;
          if (rec.FramePending() == 0) {
            DrawInputFrames(0);
            setUp = true;
          }
          continue;
        }
      }
    }

    // The picture view has no fields: it draws in the display pass, waits at the page end and
    // never reaches the row code below.
    if (rec.FramePending() == 1) {
      if (s == 1) {
        DrawInputFrames(0);
        if (rec.CurrentWall() <= rec.WallCount()) R.Mwgrafik(rec);
      }
      input::Lmclbf();
      const std::int32_t pass = s;
      input::Endc(s, code);
      // The first page end only turns the display pass into the edit pass.
      if (pass == 1 || code == 2 || code == 4) continue;
      if (code == 3 || code == 5) return;
      int changed = 0;
      // 0 leaves the page, 1 rebuilds the table, and any other result stays in the picture view.
      const int result = M6test(rec, display, first, X, changed);
      if (result == 0) {
        code = 1;
        return;
      }
      if (result == 1) setUp = true;
      continue;
    }

    // The row q at screen row r.
    const int j = std::clamp(q, 1, kLoadRows);
    // True for the row just behind the last load. It has no load of its own until a kind is chosen
    // in it.
    const bool blankRow = j == rec.LoadCount(w) + 1;
    // The row the proposals come from; the first row has none above it and refers to itself.
    const int above = j > 1 ? j - 1 : 1;
    // The row buttons are drawn once per display pass, with the first row.
    if (s == 1 && q == 1) {
      input::Lmknop(X + 1, below, 6, rec.inputTexts.Page11(11), 4, 0);
      input::Lmknop(X + 7, below, 7, rec.inputTexts.Page11(10), 4, 0);
      if (system) input::Lmknop(X + 42, below, 31, ratioText(w), 13, 0);
    }

    // The fields of the row; move is the table move at its end (4 next row,
    // 2 back, 1 page forward), or the page is left with code.
    std::int32_t move = 4;
    bool leave = false;
    float value = 0;
    std::string text;
    // A `continue` with field unchanged edits the same field again, which is how refused entries
    // are handled. A `break` with move 1 or 2 leaves field short of kRowEnd, so the row-end steps
    // are skipped.
    while (field != kRowEnd && !leave) {
      const char kind = rec.LoadKind(j, w);
      const std::string_view lcode = rec.LoadCode(j, w).view();
      // The editor's answer, as used for all fields: 0 an entry to check and store, 1 page
      // forward, 2 one field back, 3 and 5 leave the page, anything else go on without storing.
      std::int32_t fc = 4;
      if (field == kKind) {
        LoadLists(61);
        List(7);
        // The list of five codes below is held to row 15 and this one of three kinds to row 17, so
        // both end at the same lowest row.
        mpull().listRow = std::min<std::int32_t>(r, 17);
        // Separate walls block E (1) and a wall of type -1 blocks F (4); both together give 5 and
        // leave only L.
        const std::int32_t mask = KindMask(system, type);
        if (mask != 0) input::list::Pulloe('S', mask);
        std::string proposal;
        const char kindAbove = rec.LoadKind(above, w);
        // With separate walls kind E is not offered, so an E in the row above is proposed as L.
        LoadKindText(rec, proposal, !system && kindAbove == 'E' ? 'L' : kindAbove);
        std::string current = blankRow ? std::string(" ") : std::string(1, kind);
        TextCell(X + 5, r, 1, current, proposal, s, fc, text);
        if (fc == 2) {
          move = 2;
          break;
        }
        if (fc == 1) {
          move = 1;
          break;
        }
        if (fc == 3 || fc == 5) {
          code = fc;
          leave = true;
          break;
        }
        if (fc != 0) {
          // Leaving the blank row without a kind creates no load; the rest of the row is cleared
          // and the row ends.
          if (blankRow) {
            Lmfill(r, X + 10, 1, 63, 2);
            field = kRowEnd;
          } else {
            field = kCode;
          }
          continue;
        }
        char chosen = text.empty() ? ' ' : text[0];
        if (chosen >= 'a' && chosen <= 'z') chosen = static_cast<char>(chosen - 'a' + 'A');
        int entry = 0;
        for (int e = 1; e <= 3; ++e)
          if (kKinds[static_cast<std::size_t>(e - 1)] == chosen) entry = e;
        if (entry == 0 || !Offered(mask, entry)) {
          input::Belmsk(1);
          continue;
        }
        // The code must fit the new kind before the row goes on: L with vG changed to F gets sW, F
        // with wS changed to E gets vG. A code that already fits is kept.
        std::string c(lcode.substr(0, 2));
        const bool area = c == "sW" || c == "wS";
        if (chosen == 'F' && !area) c = "sW";
        else if (chosen == 'L' && area) c = "vG";
        else if (chosen == 'L' && !system && (c == "iL" || c == "wI")) c = "vG";
        else if (chosen == 'E' && area) c = "vG";
        rec.LoadCode(j, w) = Text<2>(c);
        const bool kindChanged = chosen != kind;
        rec.LoadKind(j, w) = chosen;
        if (blankRow) {
          // Choosing a kind in the blank row is what creates the load. The pending switch tells
          // the row end what happened: 1 a new load, 2 another kind, 3 another code.
          rec.LoadCount(w) = j;
          s = 1;
          rec.PendingSwitch() = 1;
        } else if (kindChanged) {
          s = 1;
          rec.PendingSwitch() = 2;
          // A load source bound under the old kind must not stay with the new one, so both cells
          // are released.
          for (int k = 1; k <= kCells; ++k) Unbind(w, j, k);
        }
        field = kCode;
        continue;
      }

      if (field == kCode) {
        LoadLists(61);
        List(8);
        mpull().listRow = std::min<std::int32_t>(r, 15);
        const std::int32_t mask = CodeMask(system, kind);
        if (mask != 0) input::list::Pulloe('S', mask);
        const std::string_view codeAbove = rec.LoadCode(above, w).view();
        // The code of the row above is proposed only if it suits this row's kind; otherwise the
        // row's own code is offered.
        const std::string proposal(LoadCodeMismatch(codeAbove, kind) ? lcode : codeAbove);
        TextCell(X + 10, r, 2, std::string(lcode), proposal, s, fc, text);
        if (fc == 2) {
          field = kKind;
          back = true;
          continue;
        }
        if (fc == 1) {
          move = 1;
          break;
        }
        if (fc == 3 || fc == 5) {
          code = fc;
          leave = true;
          break;
        }
        if (fc != 0) {
          field = kX;
          back = false;
          continue;
        }
        // Brought to two characters for the comparison with kCodes, which needs equal length.
        text.resize(2, ' ');
        int entry = 0;
        for (int e = 1; e <= 5; ++e)
          if (text == kCodes[static_cast<std::size_t>(e - 1)]) entry = e;
        if (entry == 0 || !Offered(mask, entry)) {
          input::Belmsk(1);
          continue;
        }
        if (text != lcode.substr(0, 2)) {
          rec.LoadCode(j, w) = Text<2>(text);
          s = 1;
          rec.PendingSwitch() = 3;
          if (kind == 'E' && text == "wI") Unbind(w, j, 1);
        }
        field = kX;
        back = false;
        continue;
      }

      // The seven values.
      const int column = field - 2;
      // A reference into the record: assigning v stores the value, while `value` holds the entry
      // until it has passed the checks.
      float& v = ValueOf(rec, field, j, w);
      const int at = X + ColumnOf(field);
      if (!Mw_6dxl(column, rec.InputMode(), kind, lcode, type)) {
        // A closed field is blanked, 6 or 8 characters wide like the formats f6.3 and f8.2, and
        // skipped in the direction of travel. Without `back`, stepping back onto a closed field
        // would bounce the cursor forward again.
        ClearCells(r, at, column <= 3 ? 6 : 8);
        // A closed field must not keep an old value, so it becomes 0, except that the width of a
        // load of kind L on separate walls becomes the wall length.
        v = !system && kind == 'L' && field == kWidth ? rec.WallLength(w) : 0.0f;
        if (back) {
          field = field - 1;
        } else {
          ++field;
        }
        continue;
      }
      // Only the first value of each pair can be bound to a transferred load; the A pair uses cell
      // 1 and the B pair cell 2.
      const bool transfer = field == kA1 || field == kB1;
      const bool loadField = transfer || field == kA2 || field == kB2;
      const int cell = field <= kA2 ? 1 : 2;
      // The second value of a pair is proposed equal to the first; every other field proposes the
      // value of the row above.
      float proposal = 0;
      if (field == kA2) proposal = rec.LoadValue4(j, w);
      else if (field == kB2) proposal = rec.LoadValue6(j, w);
      else proposal = ValueOf(rec, field, above, w);
      if (loadField) {
        mpull().takeOverMarker = Text<3>("Av ");
        mpull().takeOver = 1;
        input::Lmslun("01", 2);
      }
      // Captures by reference, so that fc and value can be read below whether the editor is run
      // here or by EditBoundLoadCell.
      const auto edit = [&] { NumberCell(at, r, column <= 3 ? "f6.3" : "f8.2", v, proposal, s, fc, value); };
      if (transfer) {
        // True means the field is to be taken again: the turn restarts and reads v and the
        // proposal afresh.
        if (input::EditBoundLoadCell(w, j, cell, kind == 'E' ? 1 : 0, edit)) continue;
      } else {
        // A plain number, whatever the field before it was bound to.
        project::fieldLoadKind() = 0;
        input::fieldSourceNumber() = 0;
        edit();
      }
      if (fc == 2) {
        back = true;
        --field;
        continue;
      }
      if (fc == 1) {
        move = 1;
        break;
      }
      if (fc == 3 || fc == 5) {
        code = fc;
        leave = true;
        break;
      }
      back = false;
      if (fc != 0) {
        ++field;
        continue;
      }
      // A refused value is not stored; the message has been shown and the field is edited again.
      if (!ValueAccepted(rec, field, j, w, value, display)) continue;
      // With separate walls a load of code vG must be uniform. If 10 is the first value and 12 is
      // entered as the second, the message appears, the second is set to 10 and the field is
      // edited again.
      if ((field == kA2 || field == kB2) && !system && IsCode(lcode, "vG")) {
        const float start = field == kA2 ? rec.LoadValue4(j, w) : rec.LoadValue6(j, w);
        if (Ird(value - start) != 0) {
          Message(-97);
          v = start;
          continue;
        }
      }
      v = value;
      ++field;
    }
    if (leave) return;

    if (field == kRowEnd) {
      field = kKind;
      back = false;
      // After a change of kind or code the same row is taken again instead of moving on, at the
      // code, or at the position when Vypis gives 3.
      if (rec.PendingSwitch() >= 1 && rec.PendingSwitch() <= 3) {
        const std::int32_t taken = input::Vypis(rec.PendingSwitch(), s);
        field = taken == 3 ? kX : kCode;
        continue;
      }
      // The last load is finished and no blank row is showing, so the table grows by one; the
      // limit of 19 keeps it at 20 rows.
      if (j == rec.LoadCount(w) && shown() == rec.LoadCount(w) && shown() <= 19) {
        std::int32_t add = 11, n = shown() + 1;
        input::tabelle(page, add, n, r, s, add);
        continue;
      }
      // The row buttons, tested in the edit pass after each row.
      if (s == 2 && maske()[kCursorRow] != 25) {
        std::int32_t bc = 0, hitDelete = 0, hitInsert = 0, hitRatio = 0;
        input::Lmtein(X + 1, below, 6, rec.inputTexts.Page11(11), 4, bc, s, 1, hitDelete);
        input::Lmtein(X + 7, below, 7, rec.inputTexts.Page11(10), 4, bc, s, 1, hitInsert);
        if (system) input::Lmtein(X + 42, below, 31, ratioText(w), 13, bc, s, 1, hitRatio);
        const int loads = std::clamp(rec.LoadCount(w), 0, kLoadRows);
        if (hitDelete == 1) {
          if (blankRow || loads == 0) {
            Message(-15);
          } else {
            // Ascending, so each row is read before it is overwritten. Deleting row 2 of 4 moves 3
            // to 2 and 4 to 3, then row 4 is cleared and the count becomes 3.
            for (int i = j; i < loads; ++i) MoveLoadRow(rec, w, i + 1, i);
            ClearLoadRow(rec, loads, w, 0);
            for (int k = 1; k <= kCells; ++k) Unbind(w, loads, k);
            rec.LoadCount(w) = loads - 1;
            std::int32_t n = std::min(loads - 1 + 1, kLoadRows);
            if (n < shown()) {
              std::int32_t op = 10;
              input::tabelle(page, op, n, r, s, op);
            }
            s = 1;
          }
          continue;
        }
        if (hitInsert == 1) {
          if (blankRow || loads == 0) {
            Message(-16);
          } else if (loads >= kLoadRows) {
            Message(-17);
          } else {
            // Descending for the same reason: inserting at row 2 of 4 moves 4 to 5, 3 to 4 and 2
            // to 3. In ascending order row 2 would be copied over all the rows below.
            for (int i = loads; i >= j; --i) MoveLoadRow(rec, w, i, i + 1);
            ClearLoadRow(rec, j, w, 0);
            // Row j still carries the bindings that were just copied to the row below it.
            for (int k = 1; k <= kCells; ++k) Unbind(w, j, k);
            rec.LoadCount(w) = loads + 1;
            std::int32_t n = std::min(loads + 2, kLoadRows);
            if (n > shown()) {
              std::int32_t op = 10;
              input::tabelle(page, op, n, r, s, op);
            }
            s = 1;
          }
          continue;
        }
        if (hitRatio == 1) {
          input::Lmknop(X + 42, below, 31, ratioText(w), 13, 1);
          // The cursor is stored before Mwhlst runs and set for the page to resume there
          // afterwards, so editing goes on where it was.
          SaveRestoreCursor(rec, 1);
          R.Mwhlst(rec);
          SaveRestoreCursor(rec, 2);
          input::Lmknop(X + 42, below, 31, ratioText(w), 13, 0);
          continue;
        }
      }
    }

    // The table move.
    std::int32_t mv = move;
    // Compared with q after the move to tell a real step to the row above from an attempt to go
    // back in the first row.
    const std::int32_t before = q;
    input::tabelle(page, mv, q, r, s, mv);
    if (move == 2) {
      // Coming back from the row below starts at its last field; the first
      // row stays at its kind.
      back = q != before;
      field = back ? kB2 : kKind;
      continue;
    }
    field = kKind;
    back = false;
    if (mv == 4) continue;
    if (mv == 2) {
      // From the key bar back into the table: the last row's last field.
      field = kB2;
      back = true;
      continue;
    }
    if (mv == 3 || mv == 5) {
      code = mv;
      return;
    }
    // Past the last row: the final check of the loads of all walls.
    int changed = 0;
    const int result = M6test(rec, display, first, X, changed);
    if (result == 0) {
      code = 1;
      return;
    }
    // Any result other than 0 stays on the page; only 1 rebuilds the table, otherwise the loop
    // goes on at the kind field.
    if (result == 1) setUp = true;
  }
}

}  // namespace vx::masonry
