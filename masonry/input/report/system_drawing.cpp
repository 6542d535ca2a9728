/*
 * Draws the walls of the wall-system table stacked from the top down and labels them with names,
 * chains and a title. Rows first turns the record into plain table rows, and Mw_az2 then passes
 * over them several times. Its passes for outlines and for openings step the same running corner
 * from row to row, so a change to one step needs the same change in the other. Chains go through
 * the segment list of the shared drawing state: it is filled in world units right before Masli1
 * draws it. In mode 2 the drawing is ended and its file closed before the print list names it.
 */
#include "masonry/input/report/system_drawing.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

#include "input/numpic.h"
#include "masonry/input/report/input_report.h"
#include "masonry/input/report/sketches.h"
#include "project/menu/batch_request.h"
#include "project/position_files.h"
#include "project/printlist.h"
#include "project/units.h"
#include "screen/drawing.h"

namespace vx::masonry {
namespace {

using input::Ird;

// One row of the table with the values of its wall; a row that names no
// wall of the position has a wall without extent.
struct TableRow {
  // Stays 0 for a row without a wall, which makes the pass for openings and cross walls skip the
  // row.
  int wall = 0;
  float length = 0, height = 0, support = 0, offset = 0;
};

std::vector<TableRow> Rows(const Mwein& rec) {
  std::vector<TableRow> rows;
  const int n = std::min(rec.HeaderWords(7), kSystemRows);
  for (int r = 1; r <= n; ++r) {
    TableRow row;
    row.offset = rec.SystemRowValue4(r);
    const int w = rec.SystemRowWall(r);
    if (w >= 1 && w <= std::min(rec.WallCount(), kWalls)) {
      row.wall = w;
      row.length = rec.WallLength(w);
      row.height = rec.WallHeight(w);
      // The tallest support row sets the height of the whole zone: values 0.3 and 0.2 give 0.3.
      for (int j = 1; j <= std::min(rec.SupportCount(w), kSupportRows); ++j)
        row.support = std::max(row.support, rec.SupportValue3(j, w));
    }
    // Rows without a wall are kept too, so that index r stays table row r + 1 and their offsets
    // still shift the rows below.
    rows.push_back(row);
  }
  return rows;
}

void Write(std::string_view text, std::int32_t count) { Mcplot(Padded(text, static_cast<std::size_t>(count)), count, 0, "", 0); }

// The cross walls of one side block as strips over the wall's height.
void CrossWallStrips(const Mwein& rec, int w, int first, int last, float x, float foot, float height, int pen,
                     int lineType) {
  if (first <= 0) return;
  last = std::min(last, kCrossWallRows);
  for (int e = first; e <= last; ++e) {
    // Distances run from the end of the strip before: 1.5 and 0 with thickness 0.115 put strips at
    // 1.5 and 1.615. A row without thickness draws nothing but still moves x on.
    x += rec.CrossWallDistance(e, w);
    const float t = rec.CrossWallThickness(e, w);
    if (Ird(t) == 1) Mwbox(pen, lineType, x, foot, t, height, 0);
    x += t;
  }
}

}  // namespace

void Mw_az2(const Mwein& rec, std::int32_t mode) {
  Text<14> name;
  if (mode == 2) {
    menu::ShowStatusWindow(Text<25>(), Text<25>("Wandsystem       Zeichnen"));
    Text<80> path;
    std::int32_t unit = 0, status = 0, length = 0;
    project::Pofnz(0, name, 0, unit, status, path, length);
    if (status != 0) return;  // the message named the number
    Metini(unit, path.view(), length, 0, 0, 0, 0);
  } else {
    Metini(0, " ", 0, 3, 3, 3, 1);
  }
  const std::vector<TableRow> rows = Rows(rec);
  const int n = static_cast<int>(rows.size());
  float H = 0, xmin = 0, xmax = 0;
  std::vector<float> start(rows.size(), 0.0f);
  for (int r = 0; r < n; ++r) {
    H += rows[r].height + rows[r].support;
    // A positive offset moves a row to the left: offsets 0.5 and -0.25 in rows 2 and 3 give starts
    // 0, -0.5 and -0.25. The offset of the first row has no effect.
    if (r > 0) start[r] = start[r - 1] - rows[r].offset;
    xmin = std::min(xmin, start[r]);
    if (rows[r].length > 0 || r == 0) xmax = std::max(xmax, start[r] + rows[r].length);
  }
  const float W = xmax - xmin;
  // Without rows, or with walls without extent, the title alone.
  if (n > 0 && Ird(W) == 1 && Ird(H) == 1) {
    const Metcom& m = metcom();
    Mwscal(0, 1.4f * W, 0, 1.15f * H, m.x1, m.x2, m.y1, m.y2, 0);
    // Puts the leftmost edge at 0.02 W, the rightmost at xl and the foot at 0.04 H; the space
    // right of xl takes the names and height chains.
    const float left = 0.02f * W - xmin, xl = 1.02f * W, top = 1.04f * H;
    Mcsize(1.2f, 1.2f, 0);
    // The walls with their support zones and names.
    float x = left, y = top;
    for (int r = 0; r < n; ++r) {
      const TableRow& row = rows[r];
      Mwbox(2, 1, x, y, row.length, -row.support, 0);
      y -= row.support;
      Mwbox(2, 1, x, y, row.length, -row.height, 0);
      float px = 0, py = 0, unused = 0;
      Mwtran(xl, y - row.height / 2, px, unused);
      Mwtran(0, y - row.height / 2, unused, py);
      Mmove(px + 25, py);
      Write(rec.SystemRowName(r + 1).view(), 11);
      if (r + 1 < n) {
        x -= rows[r + 1].offset;
        y -= row.height;
      }
    }
    // Openings and cross walls, from the foot of each wall.
    x = left;
    // The foot of the first row; the loop then steps from foot to foot by the height and support
    // of the next row.
    y = top - rows[0].support - rows[0].height;
    for (int r = 0; r < n; ++r) {
      const TableRow& row = rows[r];
      if (row.wall > 0) {
        const int w = row.wall;
        float ox = x;
        for (int j = 1; j <= std::min(rec.OpeningCount(w), kOpeningRows); ++j) {
          ox += rec.OpeningPier(j, w);
          Mwbox(2, 1, ox, y + rec.OpeningSill(j, w), rec.OpeningWidth(j, w), rec.OpeningHeight(j, w), 0);
          ox += rec.OpeningWidth(j, w);
        }
        CrossWallStrips(rec, w, rec.CrossWallRowsLeft(1, w), rec.CrossWallRowsLeft(2, w), x, y, row.height, 1, 2);
        CrossWallStrips(rec, w, rec.CrossWallRowsRight(1, w), rec.CrossWallRowsRight(2, w), x, y, row.height, 2, 1);
      }
      if (r + 1 < n) {
        x -= rows[r + 1].offset;
        y -= rows[r + 1].height + rows[r + 1].support;
      }
    }
    Mpen(1);
    Mltype(1);
    // The height chain from the last row up, and the total when it has more
    // than one segment.
    const float foot = top - H;
    Metcom& mc = metcom();
    mc.segmentCount = 0;
    // The chain is drawn upwards from the foot, so the last row comes first and in each row the
    // wall comes before the support zone above it.
    for (int r = n - 1; r >= 0; --r) {
      for (const float v : {rows[r].height, rows[r].support})
        if (mc.segmentCount < 50) mc.segments[static_cast<std::size_t>(mc.segmentCount++)] = v;
    }
    Masli1(xl, foot, 10, 0, std::numbers::pi_v<float> / 2);
    // Masli1 leaves the list without its zero segments and in plot units, so the count is what was
    // really drawn and the total has to be entered anew.
    if (mc.segmentCount > 1) {
      mc.segments[0] = H;
      mc.segmentCount = 1;
      Masli1(xl, foot, 18, 0, std::numbers::pi_v<float> / 2);
    }
    // The ground line under the last wall, hatched.
    const float lastX = left + start[static_cast<std::size_t>(n - 1)];
    const float e = 0.01f * W, lastLength = rows[static_cast<std::size_t>(n - 1)].length;
    Mwline(4, 1, lastX - e, foot, lastX + lastLength + e, foot);
    Mpen(1);
    {
      float px = 0, py = 0, pr = 0, unused = 0;
      Mwtran(lastX, foot, px, py);
      Mwtran(lastX + lastLength, foot, pr, unused);
      // Each stroke and its move back advance 2 plot units (-3 + 5), so a width of 40 takes 21
      // strokes.
      const int strokes = (static_cast<int>(pr) - static_cast<int>(px) + 2) / 2;
      Mmove(px, py);
      for (int k = 0; k < strokes; ++k) {
        Miplot(-3, -3);
        Mimove(5, 3);
      }
    }
    // The offsets where each row meets the row above.
    float level = top;
    for (int r = 1; r < n; ++r) {
      level -= rows[r - 1].height + rows[r - 1].support;
      const float v = rows[r].offset;
      if (Ird(v) == 0) continue;
      mc.segments[0] = std::fabs(v);
      mc.segmentCount = 1;
      // The dimension spans the step between the two left edges. For a negative offset the edge of
      // the row above lies further left, so the chain starts there.
      if (v > 0) Masli1(left + start[r], level, 0, 3, 0);
      else Masli1(left + start[r] - std::fabs(v), level, 0, -8, 0);
    }
  }
  // The title.
  Mpen(3);
  Msetfa(7);
  Mcsize(1.4f, 1.4f, 0);
  Mmove(10, 169.0f - static_cast<float>(2 - mode) * 6.0f);
  Write("Wandsystem", 68);
  if (mode == 2) {
    const std::int32_t unit = metcom().unit;
    Metend();
    std::int32_t status = 0;
    if (project::UnitOpen(unit)) project::CloseUnit(unit, status);
    project::Txtsch(0);
    Mw_zeilz(24, name);
  }
}

}  // namespace vx::masonry
