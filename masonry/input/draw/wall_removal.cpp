/*
 * Takes a wall out of the input record, or resets the data of one page, for the current wall.
 * Mwloe0 and Mwloe1 choose the work by the current page, one for separate walls and one for the
 * wall system. A removal copies each later slot onto the one before it, resets the last used slot
 * and then lowers the wall count. The bound-load table lies outside the record and is indexed by
 * wall, so its cells are moved and cleared in the same loops as the load rows. Walls, rows and
 * values count from 1.
 */
#include "masonry/input/draw/wall_removal.h"

#include <algorithm>

#include "project/load_bindings.h"

namespace vx::masonry {

namespace {

// Bound values of one load row, numbered 1 and 2. Moving, resetting and clearing all loop to this
// number, so that no cell stays behind with the wrong wall.
constexpr int kBoundValues = 2;

// The neighbour elements of one end of a wall reset (end 1 above, 2 below).
void ResetNeighbour(Mwein& rec, int end, int w, std::int32_t unitClass) {
  rec.NeighbourValue4(end, w) = rec.NeighbourValue5(end, w) = rec.NeighbourValue6(end, w) = 0;
  rec.NeighbourValue7(end, w) = rec.NeighbourValue8(end, w) = rec.NeighbourValue9(end, w) = 0;
  rec.NeighbourHeight(end, w) = rec.CeilingThickness(end, w) = rec.NeighbourThickness(end, w) = 0;
  // The class depends on the caller: 8 for a slot freed by a removal, 2 when only the page of this
  // end is reset.
  rec.NeighbourClass(end, w) = unitClass;
  rec.NeighbourGroup(end, w) = 2;
  rec.NeighbourClassText(end, w) = Text<5>("M  5 ");
  rec.NeighbourPercent(end, w) = 25;
  rec.NeighbourValue13(end, w) = rec.NeighbourValue14(end, w) = rec.LoadOffset(end, w) = 0;
  rec.NeighbourCodeA(end, w) = rec.NeighbourCodeB(end, w) = 'S';
}

// Copies both ends, field for field the set that ResetNeighbour fills. A field added to one
// belongs in the other too, or a shifted wall and the freed slot no longer agree.
void MoveNeighbours(Mwein& rec, int to, int from) {
  for (int e = 1; e <= 2; ++e) {
    rec.NeighbourCodeA(e, to) = rec.NeighbourCodeA(e, from);
    rec.NeighbourCodeB(e, to) = rec.NeighbourCodeB(e, from);
    rec.NeighbourClass(e, to) = rec.NeighbourClass(e, from);
    rec.NeighbourGroup(e, to) = rec.NeighbourGroup(e, from);
    rec.NeighbourPercent(e, to) = rec.NeighbourPercent(e, from);
    rec.NeighbourValue4(e, to) = rec.NeighbourValue4(e, from);
    rec.NeighbourValue5(e, to) = rec.NeighbourValue5(e, from);
    rec.NeighbourValue6(e, to) = rec.NeighbourValue6(e, from);
    rec.NeighbourValue7(e, to) = rec.NeighbourValue7(e, from);
    rec.NeighbourValue8(e, to) = rec.NeighbourValue8(e, from);
    rec.NeighbourValue9(e, to) = rec.NeighbourValue9(e, from);
    rec.NeighbourHeight(e, to) = rec.NeighbourHeight(e, from);
    rec.CeilingThickness(e, to) = rec.CeilingThickness(e, from);
    rec.NeighbourThickness(e, to) = rec.NeighbourThickness(e, from);
    rec.NeighbourValue13(e, to) = rec.NeighbourValue13(e, from);
    rec.NeighbourValue14(e, to) = rec.NeighbourValue14(e, from);
    rec.LoadOffset(e, to) = rec.LoadOffset(e, from);
    rec.NeighbourClassText(e, to) = rec.NeighbourClassText(e, from);
  }
}

// The values both modes move with a wall.
void MoveCommon(Mwein& rec, int to, int from) {
  rec.WallName(to) = rec.WallName(from);
  rec.WallType(to) = rec.WallType(from);
  rec.WallLength(to) = rec.WallLength(from);
  rec.WallHeight(to) = rec.WallHeight(from);
  rec.WallThickness(to) = rec.WallThickness(from);
  rec.EarthSwitch(to) = rec.EarthSwitch(from);
  rec.LoadCount(to) = rec.LoadCount(from);
  rec.WallWord22(to) = rec.WallWord22(from);
  rec.WallWord23(to) = rec.WallWord23(from);
  // Two entries belong to each wall w, at 2w - 1 and 2w; wall 3 has 5 and 6.
  rec.WallPercentPair(2 * to - 1) = rec.WallPercentPair(2 * from - 1);
  rec.WallPercentPair(2 * to) = rec.WallPercentPair(2 * from);
  rec.UnitStrengthClass(to) = rec.UnitStrengthClass(from);
  rec.MortarGroup(to) = rec.MortarGroup(from);
  rec.MasonryClassText(to) = rec.MasonryClassText(from);
  rec.ClassTextFlag(to) = rec.ClassTextFlag(from);
  rec.UnitType(to) = rec.UnitType(from);
  rec.SpreadAngle(to) = rec.SpreadAngle(from);
  rec.Code(to) = rec.Code(from);
  rec.EarthSideValue(to) = rec.EarthSideValue(from);
  rec.EarthAngle(to) = rec.EarthAngle(from);
  rec.GroundLoad(to) = rec.GroundLoad(from);
  rec.FillHeight(to) = rec.FillHeight(from);
  // The load rows are copied to the full table size and not just to LoadCount, so the target keeps
  // no row of the wall it held before.
  for (int i = 1; i <= kLoadRows; ++i) {
    rec.LoadKind(i, to) = rec.LoadKind(i, from);
    rec.LoadCode(i, to) = rec.LoadCode(i, from);
    rec.LoadPosition(i, to) = rec.LoadPosition(i, from);
    rec.LoadDepth(i, to) = rec.LoadDepth(i, from);
    rec.LoadWidth(i, to) = rec.LoadWidth(i, from);
    rec.LoadValue4(i, to) = rec.LoadValue4(i, from);
    rec.LoadValue5(i, to) = rec.LoadValue5(i, from);
    rec.LoadValue6(i, to) = rec.LoadValue6(i, from);
    rec.LoadValue7(i, to) = rec.LoadValue7(i, from);
    // MoveBoundCell takes the source wall first, the reverse of the order used in this function.
    for (int k = 1; k <= kBoundValues; ++k) MoveBoundCell(from, to, i, k);
  }
}

// Gives slot w its starting values, for the same fields that MoveCommon copies. What only one mode
// moves is reset by the removal of that mode.
void ResetCommon(Mwein& rec, int w) {
  rec.WallName(w) = Text<11>("");
  rec.WallLength(w) = rec.WallHeight(w) = rec.WallThickness(w) = 0;
  rec.WallType(w) = 1;
  rec.EarthSwitch(w) = 0;
  rec.LoadCount(w) = 0;
  rec.WallWord22(w) = 18.0f;
  rec.WallWord23(w) = 0;
  rec.UnitStrengthClass(w) = 8;
  rec.MortarGroup(w) = 2;
  rec.UnitType(w) = 1;
  rec.MasonryClassText(w) = Text<5>("M  5 ");
  rec.ClassTextFlag(w) = 0;
  rec.SpreadAngle(w) = 60;
  rec.Code(w) = 'I';
  rec.EarthSideValue(w) = 19.0f;
  rec.EarthAngle(w) = 30.0f;
  rec.WallPercentPair(2 * w - 1) = rec.WallPercentPair(2 * w) = 0;
  rec.GroundLoad(w) = 3.0f;
  rec.FillHeight(w) = 0;
  for (int i = 1; i <= kLoadRows; ++i) {
    ClearLoadRow(rec, i, w, 0);
    for (int k = 1; k <= kBoundValues; ++k) ClearBoundCell(w, i, k);
  }
}

}  // namespace

void ClearBoundCell(int w, int row, int value) {
  project::BoundLoadTable& t = project::boundLoads();
  const std::ptrdiff_t c = t.Cell(w, row, value);
  // A negative index means that the table has no such cell; nothing is changed then, the cell kind
  // included.
  if (c < 0) return;
  project::BindRecordFields& r = t.records[static_cast<std::size_t>(c)];
  // r refers into the table, so the indices must be saved before the empty record is assigned over
  // them.
  const std::int32_t i = r.i, j = r.j, k = r.k;
  r = project::BindRecordFields{};
  r.i = i;
  r.j = j;
  r.k = k;
  t.texts[static_cast<std::size_t>(c)] = project::SourceText("");
  project::SetCellKind(w, row, value, 0);
}

// The source cell is not cleared here. In a shift the next step overwrites it, and the reset of
// the last slot clears the one that remains.
void MoveBoundCell(int w1, int w2, int row, int value) {
  project::BoundLoadTable& t = project::boundLoads();
  const std::ptrdiff_t a = t.Cell(w1, row, value), b = t.Cell(w2, row, value);
  if (a < 0 || b < 0) return;
  project::BindRecordFields& r = t.records[static_cast<std::size_t>(b)];
  const std::int32_t i = r.i, j = r.j, k = r.k;
  project::CopyBoundLoad(w1, row, value, w2, row, value);
  // The record keeps the indices of its own cell.
  r.i = i;
  r.j = j;
  r.k = k;
  project::SetCellKind(w2, row, value, project::CellKind(w1, row, value));
}

// With four walls and wall 2 current, slot 3 goes to 2, slot 4 to 3, slot 4 is reset and the count
// becomes 3. CurrentWall is not changed, so after the last wall is removed it still names the
// freed slot.
void Mwloe0Remove(Mwein& rec) {
  const int count = std::clamp(rec.WallCount(), 0, kWalls);
  const int c = std::max(rec.CurrentWall(), 1);
  // A current wall below 1 has been taken as wall 1; one beyond the count, or a record without
  // walls, changes nothing.
  if (count < 1 || c > count) return;
  // The ascending order matters: each slot has been copied down before it is overwritten. For the
  // last wall the loop does not run and only the reset remains.
  for (int i = c; i < count; ++i) {
    MoveCommon(rec, i, i + 1);
    rec.WallWord24(i) = rec.WallWord24(i + 1);
    MoveNeighbours(rec, i, i + 1);
  }
  ResetCommon(rec, count);
  rec.WallWord24(count) = 2;
  ResetNeighbour(rec, 1, count, 8);
  ResetNeighbour(rec, 2, count, 8);
  rec.WallCount() = count - 1;
}

// Differs from Mwloe0Remove in the tables it moves and in the wall-system rows, which refer to
// walls by number. 0 also comes back when there was no wall to remove.
std::int32_t Mwloe1Remove(Mwein& rec) {
  const int count = std::clamp(rec.WallCount(), 0, kWalls);
  const int c = std::max(rec.CurrentWall(), 1);
  if (count < 1 || c > count) return 0;
  const int rows = std::clamp(rec.SystemRowCount(), 0, kSystemRows);
  // The test runs before the first write, so a refusal leaves the record whole. Only the rows in
  // use are looked at.
  for (int r = 1; r <= rows; ++r)
    if (rec.SystemRowWall(r) == c) return -99;
  for (int i = c; i < count; ++i) {
    MoveCommon(rec, i, i + 1);
    // The counts move along with the tables they describe; the table rows below are copied in
    // full, used or not.
    rec.CrossWallCount(i) = rec.CrossWallCount(i + 1);
    rec.OpeningCount(i) = rec.OpeningCount(i + 1);
    rec.SupportCount(i) = rec.SupportCount(i + 1);
    for (int e = 1; e <= 2; ++e) {
      rec.CrossWallRowsLeft(e, i) = rec.CrossWallRowsLeft(e, i + 1);
      rec.CrossWallRowsRight(e, i) = rec.CrossWallRowsRight(e, i + 1);
    }
    for (int j = 1; j <= kCrossWallRows; ++j) {
      rec.CrossWallSide(j, i) = rec.CrossWallSide(j, i + 1);
      rec.CrossWallDistance(j, i) = rec.CrossWallDistance(j, i + 1);
      rec.CrossWallThickness(j, i) = rec.CrossWallThickness(j, i + 1);
      rec.CrossWallBefore(j, i) = rec.CrossWallBefore(j, i + 1);
      rec.CrossWallAfter(j, i) = rec.CrossWallAfter(j, i + 1);
    }
    for (int j = 1; j <= kOpeningRows; ++j) {
      rec.OpeningPier(j, i) = rec.OpeningPier(j, i + 1);
      rec.OpeningSill(j, i) = rec.OpeningSill(j, i + 1);
      rec.OpeningWidth(j, i) = rec.OpeningWidth(j, i + 1);
      rec.OpeningHeight(j, i) = rec.OpeningHeight(j, i + 1);
      rec.LintelBearing(j, i) = rec.LintelBearing(j, i + 1);
      rec.OpeningCode(j, i) = rec.OpeningCode(j, i + 1);
    }
    for (int j = 1; j <= kSupportRows; ++j) {
      rec.SupportSide(j, i) = rec.SupportSide(j, i + 1);
      for (int k = 1; k <= 4; ++k) rec.SupportCodes(k, j, i) = rec.SupportCodes(k, j, i + 1);
      rec.SupportValue7(j, i) = rec.SupportValue7(j, i + 1);
      rec.SupportValue1(j, i) = rec.SupportValue1(j, i + 1);
      rec.SupportValue2(j, i) = rec.SupportValue2(j, i + 1);
      rec.SupportValue3(j, i) = rec.SupportValue3(j, i + 1);
      rec.SupportStart(j, i) = rec.SupportStart(j, i + 1);
      rec.SupportLength(j, i) = rec.SupportLength(j, i + 1);
      rec.SupportValue6(j, i) = rec.SupportValue6(j, i + 1);
    }
  }
  const int w = count;
  ResetCommon(rec, w);
  // The starting values of an unused wall are not all zero: sides are 'L', support codes 'S',
  // opening codes 'J' and the lintel bearing 0.12.
  rec.CrossWallCount(w) = rec.OpeningCount(w) = rec.SupportCount(w) = 0;
  for (int e = 1; e <= 2; ++e) rec.CrossWallRowsLeft(e, w) = rec.CrossWallRowsRight(e, w) = 0;
  for (int j = 1; j <= kCrossWallRows; ++j) {
    rec.CrossWallSide(j, w) = 'L';
    rec.CrossWallDistance(j, w) = rec.CrossWallThickness(j, w) = 0;
    rec.CrossWallBefore(j, w) = rec.CrossWallAfter(j, w) = 0;
  }
  for (int j = 1; j <= kOpeningRows; ++j) {
    rec.OpeningPier(j, w) = rec.OpeningSill(j, w) = rec.OpeningWidth(j, w) = rec.OpeningHeight(j, w) = 0;
    rec.LintelBearing(j, w) = 0.12f;
    rec.OpeningCode(j, w) = 'J';
  }
  for (int j = 1; j <= kSupportRows; ++j) {
    rec.SupportSide(j, w) = 'L';
    for (int k = 1; k <= 4; ++k) rec.SupportCodes(k, j, w) = 'S';
    rec.SupportValue7(j, w) = 25;
    rec.SupportValue1(j, w) = rec.SupportValue2(j, w) = rec.SupportValue3(j, w) = 0;
    rec.SupportStart(j, w) = rec.SupportLength(j, w) = rec.SupportValue6(j, w) = 0;
  }
  rec.WallCount() = count - 1;
  // Numbers above the removed one drop by one: after wall 2 goes, rows naming 1, 3 and 4 name 1, 2
  // and 3. No row in use can equal c after the test above, and a row holding 0 stays 0.
  for (int r = 1; r <= rows; ++r)
    if (rec.SystemRowWall(r) > c) rec.SystemRowWall(r) -= 1;
  return 0;
}

// The rows are cleared whatever LoadCount says, so no binding survives in a row beyond the count.
void ResetLoads(Mwein& rec, int w) {
  rec.LoadCount(w) = 0;
  for (int i = 1; i <= kLoadRows; ++i) {
    ClearLoadRow(rec, i, w, 0);
    for (int k = 1; k <= kBoundValues; ++k) ClearBoundCell(w, i, k);
  }
}

void Mwloe0(Mwein& rec) {
  // Clamped to the table size and not to WallCount, so that the page resets index an existing
  // slot. The removal reads CurrentWall again and tests it against the count.
  const int w = std::clamp(rec.CurrentWall(), 1, kWalls);
  switch (rec.CurrentPage()) {
    case 2: Mwloe0Remove(rec); break;
    case 3: ResetNeighbour(rec, 1, w, 2); break;
    case 5: ResetNeighbour(rec, 2, w, 2); break;
    case 4:
      // Only the dimensions and the values below are reset; the name, the type and the loads of
      // the wall stay.
      rec.WallLength(w) = rec.WallHeight(w) = rec.WallThickness(w) = 0;
      rec.WallWord22(w) = 18.0f;
      rec.WallWord23(w) = 0;
      rec.WallWord24(w) = 2;
      rec.WallPercentPair(2 * w - 1) = rec.WallPercentPair(2 * w) = 0;
      break;
    // The bound cells of the loads go with the loads they were made for.
    case 6: ResetLoads(rec, w); break;
    default: break;
  }
}

// Only page 1 can refuse; the other pages give 0, those without a case included.
std::int32_t Mwloe1(Mwein& rec) {
  const int w = std::clamp(rec.CurrentWall(), 1, kWalls);
  switch (rec.CurrentPage()) {
    case 1: return Mwloe1Remove(rec);
    case 2:
      // The wall itself stays: name, type, dimensions and loads are not touched, while the values
      // below go back to their starting state.
      rec.EarthSwitch(w) = 0;
      rec.WallWord22(w) = 18.0f;
      rec.WallWord23(w) = 0;
      rec.UnitStrengthClass(w) = 2;
      rec.MortarGroup(w) = 2;
      rec.UnitType(w) = 1;
      rec.MasonryClassText(w) = Text<5>("M  5 ");
      rec.ClassTextFlag(w) = 0;
      rec.SpreadAngle(w) = 60;
      rec.Code(w) = 'I';
      rec.EarthSideValue(w) = 19.0f;
      rec.EarthAngle(w) = 30.0f;
      rec.WallPercentPair(2 * w - 1) = rec.WallPercentPair(2 * w) = 0;
      rec.GroundLoad(w) = 3.0f;
      rec.FillHeight(w) = 0;
      break;
    case 6: ResetLoads(rec, w); break;
    case 7:
      // The sides, codes, starts and lengths of the supports are kept; only these four values of
      // each row are reset.
      for (int j = 1; j <= kSupportRows; ++j) {
        rec.SupportValue7(j, w) = 25;
        rec.SupportValue1(j, w) = rec.SupportValue2(j, w) = rec.SupportValue3(j, w) = 0;
      }
      break;
    case 8:
      // The table belongs to the whole system, so the current wall plays no part. With the row
      // count at 0, Mwloe1Remove finds no row that names a wall and no longer refuses.
      rec.SystemRowCount() = 0;
      for (int r = 1; r <= kSystemRows; ++r) {
        rec.SystemRowName(r) = Text<11>("");
        rec.SystemRowWall(r) = 0;
        rec.SystemRowValue5(r) = 0.5f;
        rec.SystemRowInt6(r) = rec.SystemRowInt7(r) = 0;
        rec.SystemRowValue4(r) = 0;
        rec.SystemRowFlag1(r) = rec.SystemRowFlag2(r) = 1;
      }
      break;
    default: break;
  }
  return 0;
}

}  // namespace vx::masonry
