/*
 * Copies the fields of one input page from a chosen wall into the current wall, inside the same
 * record. The two entry points, one for each input mode, take the target from CurrentWall and pick
 * the group of fields by CurrentPage; a page without a group changes nothing. They share the
 * helpers for material and loads. Bindings of loads lie outside the record in a table of cells by
 * wall, row and k, so the loads page must keep that table in step with the copied rows.
 */
#include "masonry/input/draw/wall_copy.h"

#include <algorithm>

#include "masonry/input/draw/wall_removal.h"
#include "project/load_bindings.h"

namespace vx::masonry {

namespace {

// The count is copied as it stands, but the loop is held to 0..kLoadRows. Rows of the target past
// that count keep their old values and are simply no longer counted.
void CopyLoads(Mwein& rec, int c, int s) {
  rec.LoadCount(c) = rec.LoadCount(s);
  const int n = std::clamp(rec.LoadCount(s), 0, kLoadRows);
  for (int i = 1; i <= n; ++i) {
    rec.LoadKind(i, c) = rec.LoadKind(i, s);
    rec.LoadCode(i, c) = rec.LoadCode(i, s);
    rec.LoadPosition(i, c) = rec.LoadPosition(i, s);
    rec.LoadDepth(i, c) = rec.LoadDepth(i, s);
    rec.LoadWidth(i, c) = rec.LoadWidth(i, s);
    rec.LoadValue4(i, c) = rec.LoadValue4(i, s);
    rec.LoadValue5(i, c) = rec.LoadValue5(i, s);
    rec.LoadValue6(i, c) = rec.LoadValue6(i, s);
    rec.LoadValue7(i, c) = rec.LoadValue7(i, s);
  }
}

// The index e picks one of a wall's two neighbour sets; Mwkop0 passes 1 for page 3 and 2 for page
// 5. Source and target use the same set.
void CopyNeighbour(Mwein& rec, int e, int c, int s) {
  rec.NeighbourCodeA(e, c) = rec.NeighbourCodeA(e, s);
  rec.NeighbourCodeB(e, c) = rec.NeighbourCodeB(e, s);
  rec.NeighbourClass(e, c) = rec.NeighbourClass(e, s);
  rec.NeighbourGroup(e, c) = rec.NeighbourGroup(e, s);
  rec.NeighbourPercent(e, c) = rec.NeighbourPercent(e, s);
  rec.NeighbourValue4(e, c) = rec.NeighbourValue4(e, s);
  rec.NeighbourValue5(e, c) = rec.NeighbourValue5(e, s);
  rec.NeighbourValue6(e, c) = rec.NeighbourValue6(e, s);
  rec.NeighbourValue7(e, c) = rec.NeighbourValue7(e, s);
  rec.NeighbourValue8(e, c) = rec.NeighbourValue8(e, s);
  rec.NeighbourValue9(e, c) = rec.NeighbourValue9(e, s);
  rec.NeighbourHeight(e, c) = rec.NeighbourHeight(e, s);
  rec.CeilingThickness(e, c) = rec.CeilingThickness(e, s);
  rec.NeighbourThickness(e, c) = rec.NeighbourThickness(e, s);
  rec.NeighbourValue13(e, c) = rec.NeighbourValue13(e, s);
  rec.NeighbourValue14(e, c) = rec.NeighbourValue14(e, s);
  rec.LoadOffset(e, c) = rec.LoadOffset(e, s);
  rec.NeighbourClassText(e, c) = rec.NeighbourClassText(e, s);
}

// The part of page 2 that both input modes share; each caller adds the further fields its own page
// holds.
void CopyMaterial(Mwein& rec, int c, int s) {
  rec.EarthSwitch(c) = rec.EarthSwitch(s);
  rec.EarthSideValue(c) = rec.EarthSideValue(s);
  rec.EarthAngle(c) = rec.EarthAngle(s);
  rec.GroundLoad(c) = rec.GroundLoad(s);
  rec.FillHeight(c) = rec.FillHeight(s);
  rec.UnitStrengthClass(c) = rec.UnitStrengthClass(s);
  rec.MortarGroup(c) = rec.MortarGroup(s);
  rec.MasonryClassText(c) = rec.MasonryClassText(s);
  rec.ClassTextFlag(c) = rec.ClassTextFlag(s);
  rec.UnitType(c) = rec.UnitType(s);
  rec.SpreadAngle(c) = rec.SpreadAngle(s);
}

// Held to 1..kWalls so that the result can index the record; a stored 0 gives wall 1.
int Current(const Mwein& rec) { return std::clamp(const_cast<Mwein&>(rec).CurrentWall(), 1, kWalls); }

}  // namespace

void Mwkop0(Mwein& rec, int s) {
  const int c = Current(rec);
  // A wall copied onto itself must stop here, or page 6 would clear its own bindings.
  if (s < 1 || s > kWalls || s == c) return;
  switch (rec.CurrentPage()) {
    case 2:
      CopyMaterial(rec, c, s);
      rec.Code(c) = rec.Code(s);
      rec.WallType(c) = rec.WallType(s);
      rec.WallWord24(c) = rec.WallWord24(s);
      break;
    case 3: CopyNeighbour(rec, 1, c, s); break;
    case 5: CopyNeighbour(rec, 2, c, s); break;
    case 4:
      rec.WallLength(c) = rec.WallLength(s);
      rec.WallHeight(c) = rec.WallHeight(s);
      rec.WallThickness(c) = rec.WallThickness(s);
      rec.WallWord22(c) = rec.WallWord22(s);
      rec.WallWord23(c) = rec.WallWord23(s);
      // Wall w owns the entries 2w - 1 and 2w: wall 3 has 5 and 6.
      rec.WallPercentPair(2 * c - 1) = rec.WallPercentPair(2 * s - 1);
      rec.WallPercentPair(2 * c) = rec.WallPercentPair(2 * s);
      break;
    // Bindings are cleared in all kLoadRows rows, not just the copied ones, and those of s are not
    // taken over, so the copied loads arrive unbound.
    case 6:
      // The current wall's bindings belonged to the loads now overwritten.
      for (int i = 1; i <= kLoadRows; ++i)
        for (int k = 1; k <= 2; ++k) ClearBoundCell(c, i, k);
      CopyLoads(rec, c, s);
      break;
    default: break;
  }
}

std::int32_t Mwkop1(Mwein& rec, int s) {
  const int c = Current(rec);
  // Zero means no binding was left out, so the caller shows no message.
  if (s < 1 || s > kWalls || s == c) return 0;
  std::int32_t leftOut = 0;
  switch (rec.CurrentPage()) {
    case 1:
      rec.WallLength(c) = rec.WallLength(s);
      rec.WallHeight(c) = rec.WallHeight(s);
      rec.WallThickness(c) = rec.WallThickness(s);
      rec.Code(c) = rec.Code(s);
      rec.WallType(c) = rec.WallType(s);
      rec.CrossWallCount(c) = rec.CrossWallCount(s);
      rec.OpeningCount(c) = rec.OpeningCount(s);
      for (int e = 1; e <= 2; ++e) {
        rec.CrossWallRowsLeft(e, c) = rec.CrossWallRowsLeft(e, s);
        rec.CrossWallRowsRight(e, c) = rec.CrossWallRowsRight(e, s);
      }
      // Every row is copied whatever the count, so no old cross wall stays behind in the target;
      // the openings below are treated alike.
      for (int j = 1; j <= kCrossWallRows; ++j) {
        rec.CrossWallSide(j, c) = rec.CrossWallSide(j, s);
        rec.CrossWallDistance(j, c) = rec.CrossWallDistance(j, s);
        rec.CrossWallThickness(j, c) = rec.CrossWallThickness(j, s);
        rec.CrossWallBefore(j, c) = rec.CrossWallBefore(j, s);
        rec.CrossWallAfter(j, c) = rec.CrossWallAfter(j, s);
      }
      for (int j = 1; j <= kOpeningRows; ++j) {
        rec.OpeningPier(j, c) = rec.OpeningPier(j, s);
        rec.OpeningSill(j, c) = rec.OpeningSill(j, s);
        rec.OpeningWidth(j, c) = rec.OpeningWidth(j, s);
        rec.OpeningHeight(j, c) = rec.OpeningHeight(j, s);
        rec.LintelBearing(j, c) = rec.LintelBearing(j, s);
        rec.OpeningCode(j, c) = rec.OpeningCode(j, s);
      }
      break;
    case 2:
      CopyMaterial(rec, c, s);
      rec.WallWord22(c) = rec.WallWord22(s);
      rec.WallWord23(c) = rec.WallWord23(s);
      break;
    case 6: {
      CopyLoads(rec, c, s);
      const int n = std::clamp(rec.LoadCount(s), 0, kLoadRows);
      for (int i = 1; i <= n; ++i)
        for (int k = 1; k <= 2; ++k) {
          // The sign of the number selects which free count applies: taken for positive, own for
          // negative. Zero means the cell is unbound.
          const std::int32_t number = project::GetBoundLoad(s, i, k);
          // Free numbers are counted before the copy replaces the cell.
          std::int32_t own = 0, taken = 0;
          // Asked again for each cell because a binding renumbered earlier may have used up a
          // number. With one positive number free and two positive bindings, the first is
          // renumbered and the second is cleared and counted in leftOut.
          project::FreeLoadNumbers(own, taken);
          MoveBoundCell(s, c, i, k);
          if (number == 0) continue;
          if ((number > 0 ? taken : own) == 0) {
            // No number of its sign is free: the binding is not copied.
            ClearBoundCell(c, i, k);
            ++leftOut;
            continue;
          }
          // Until this call the target's cell holds the number of the source's binding.
          project::RenumberBoundLoad(c, i, k);
        }
      break;
    }
    case 7: {
      // The target keeps its own support count: with 3 supports here and 5 in s, the first 3 are
      // filled. Start, length and side are not copied either.
      const int n = std::clamp(std::min(rec.SupportCount(c), rec.SupportCount(s)), 0, kSupportRows);
      for (int j = 1; j <= n; ++j) {
        rec.SupportValue7(j, c) = rec.SupportValue7(j, s);
        rec.SupportValue1(j, c) = rec.SupportValue1(j, s);
        rec.SupportValue2(j, c) = rec.SupportValue2(j, s);
        rec.SupportValue3(j, c) = rec.SupportValue3(j, s);
        for (int m = 1; m <= 4; ++m) rec.SupportCodes(m, j, c) = rec.SupportCodes(m, j, s);
      }
      break;
    }
    default: break;
  }
  return leftOut;
}

}  // namespace vx::masonry
