// A small wall model built in a test, with its error record, work area and
// a result file with the placeholder offsets, for the take-over steps.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "masonry/kernel/arb8_decode.h"
#include "masonry/kernel/arb8_writer.h"
#include "masonry/kernel/wall_loads.h"
#include "test_util.h"

namespace vx::masonry::arb8 {
// Stands in the slot's own namespace so that argument-dependent lookup finds it when a gtest macro
// compares two slots.
inline bool operator==(const WarningSlot& a, const WarningSlot& b) {
  return a.error_group == b.error_group && a.error_detail == b.error_detail && a.zero == b.zero;
}
}  // namespace vx::masonry::arb8

namespace vx::masonry::test {

// Leaves the four item counts alone: add openings, loads, ceilings and cross walls to the vectors
// first, then pass the wall to System or Separate, which derive the counts through Count.
inline WallRecord Wall(float length, float height, float thickness) {
  WallRecord w;
  w.length = length;
  w.height = height;
  w.thickness = thickness;
  w.spread_angle = 60;
  w.type_code = 1;
  w.support_code = 1;
  return w;
}

inline CrossWall Cross(float x, float width, std::int16_t side = 0) {
  CrossWall c;
  c.side = side;
  c.x = x;
  c.width = width;
  return c;
}

inline Opening Hole(float x, float top, float width, float height, float bearing = 0.2f) {
  return Opening{x, top, width, height, bearing};
}

// kind 0 line load, 1 concentrated; code 0 vG, 2 iL, 4 wI.
inline WallLoad Load(std::int16_t kind, std::int16_t code, float x, float level, float width, float gs,
                     float ge = 0, float ps = 0, float pe = 0) {
  // Values bind by member order, so swapping two float members of WallLoad would still compile and
  // silently change the loads in the tests.
  return WallLoad{kind, code, x, level, width, gs, ge, ps, pe};
}

// The default edges read S, N, G, N in the codes of slab_corner_angle.
inline Ceiling Slab(std::int16_t side, float x, float length, float span, float g, float p = 0,
                    std::array<std::int16_t, 4> edges = {0, 2, 1, 2}, float thickness = 0.18f) {
  Ceiling c;
  c.side = side;
  c.thickness = thickness;
  c.edge_codes = edges;
  c.dead_load = g;
  c.live_load = p;
  c.x = x;
  c.length = length;
  c.span = span;
  return c;
}

// The order of members matters: dir must exist before file builds its path from it, and file is
// destroyed before dir.
struct WallFixture : ::testing::Test {
  WorkDir dir;
  Arb8File file{dir / "arb8"};
  WallModel model;
  ErrorRecord error;
  WallLoadWork work;

  WallFixture() { file.create(); }

  // A wall system of these walls from the top down, each with strip width s.
  void System(std::vector<WallRecord> walls, float strip_width = 0.5f) {
    // Starts from an empty model, so a test may build a second wall; error and work keep what an
    // earlier take-over left in them.
    model = WallModel{};
    model.mode = 1;
    model.n_walls = model.n_order = static_cast<std::int16_t>(walls.size());
    for (std::size_t i = 0; i < walls.size(); ++i) {
      Count(walls[i]);
      OrderEntry e;
      // Entry i names wall i, so a position and the wall it stands for have the same index.
      e.wall = static_cast<std::int16_t>(i);
      e.strip_width = strip_width;
      model.order.push_back(e);
    }
    model.walls = std::move(walls);
    // Work() indexes this vector by position without a bounds check, so it needs its one record
    // per wall before a take-over.
    model.work.resize(model.walls.size());
    write_placeholders(file, model.positions());
  }
  void Separate(std::vector<WallRecord> walls) {
    model = WallModel{};
    model.mode = 0;
    model.n_walls = static_cast<std::int16_t>(walls.size());
    for (auto& w : walls) Count(w);
    model.walls = std::move(walls);
    model.work.resize(model.walls.size());
    // Comes last because positions() is asked of the finished model.
    write_placeholders(file, model.positions());
  }
  static void Count(WallRecord& w) {
    w.n_cross_walls = static_cast<std::int16_t>(w.cross_walls.size());
    w.n_openings = static_cast<std::int16_t>(w.openings.size());
    w.n_ceilings = static_cast<std::int16_t>(w.ceilings.size());
    w.n_loads = static_cast<std::int16_t>(w.loads.size());
  }

  std::int16_t TakeOver(int position = 0) { return take_over_loads(model, error, work, position, file); }
  const WallWorkRecord& Work(int position = 0) const { return model.work[static_cast<std::size_t>(position)]; }

  std::string Bytes() const { return ReadFile(dir / "arb8"); }
  arb8::WarningSlot Slot(int position, int j) {
    arb8::WarningSlot s;
    const std::string b = Bytes();
    const std::int32_t b0 = arb8::ReadBlockOffset(file, position);
    // EXPECT rather than ASSERT, since ASSERT needs a void function; after a failed decode the
    // test goes on with whatever s holds.
    EXPECT_TRUE(arb8::DecodeAt(b, b0 + arb8::WarningOffset(j), s));
    return s;
  }
};


// (x, length, support) of a segment.
struct SegmentShape {
  float x;
  float length;
  int support;
};

inline std::vector<SegmentShape> Shapes(const WallWorkRecord& r) {
  std::vector<SegmentShape> out;
  for (const WallSegment& s : r.segments) out.push_back({s.x, s.length, s.support});
  return out;
}

inline void ExpectShapes(const WallWorkRecord& r, const std::vector<SegmentShape>& want) {
  const auto got = Shapes(r);
  // Stops before the loop could index past the shorter list. It leaves this helper only; the
  // calling test continues.
  ASSERT_EQ(got.size(), want.size());
  for (std::size_t i = 0; i < want.size(); ++i) {
    EXPECT_NEAR(got[i].x, want[i].x, 1e-4) << "segment " << i;
    EXPECT_NEAR(got[i].length, want[i].length, 1e-4) << "segment " << i;
    EXPECT_EQ(got[i].support, want[i].support) << "segment " << i;
  }
}

}  // namespace vx::masonry::test
