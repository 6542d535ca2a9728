// Area loads across a wall: the "sW" trapezoids over a band of the height
// and the uniform "wS" load over the part of the wall above ground.
#include "masonry/kernel/design.h"

namespace vx::masonry {

namespace {

// Spreads loads acting across a wall over its segments with a support code up to 3; segments with
// a higher code are passed by. A load is scaled by the segment's collecting ratio and handed to
// add_band_load. Segments of support 3 also get plate moments from the returned shares and plate
// records, numbered 1 and 2 for the trapezoids and 3 for the uniform load.
constexpr std::int16_t kAreaForm = 2;
constexpr std::int16_t kSideArea = 1;  // "sW"
constexpr std::int16_t kSideWind = 3;  // "wS"

}  // namespace

std::int16_t apply_side_area_load(WallModel& model, ErrorRecord&, DesignWork& design, int wall) {
  const WallRecord& w = model.wall_at(wall);
  WallWorkRecord& r = model.work[static_cast<std::size_t>(wall)];
  for (const WallLoad& load : w.loads) {
    if (load.kind != kAreaForm || load.code != kSideArea) continue;
    for (int k = 0; k < static_cast<int>(r.segments.size()) && k < static_cast<int>(design.segments.size()); ++k) {
      WallSegment& s = r.segments[static_cast<std::size_t>(k)];
      if (s.support > 3) continue;
      const float ratio = load_collecting_ratio(model, wall, k);
      const PartialLoad pa{load.g_start * ratio, load.g_end * ratio, load.level, load.width};
      const PartialLoad pb{(load.g_start + load.p_start) * ratio, (load.g_end + load.p_end) * ratio, load.level,
                           load.width};
      const LoadShare la = add_band_load(model, design, wall, k, pa, 0b0101, 1.0f);
      const LoadShare lb = add_band_load(model, design, wall, k, pb, 0b1010, 1.0f);
      if (s.support != 3) continue;
      add_plate_moments(design.segments[static_cast<std::size_t>(k)], la.share, lb.share, s.clear_length, 1.0f, 0x3f);
      append_plate_load(s, k, 1, pa, la);
      // The second record holds the live part alone, total minus dead: 2 dead and 3 live give a
      // band of 5 and a record of 3.
      const PartialLoad diff{pb.q1 - pa.q1, pb.q2 - pa.q2, load.level, load.width};
      append_plate_load(s, k, 2, diff, LoadShare{lb.q1 - la.q1, lb.q2 - la.q2, lb.share - la.share});
    }
  }
  return 0;
}

std::int16_t apply_side_uniform_load(WallModel& model, ErrorRecord&, DesignWork& design, int wall) {
  const WallRecord& w = model.wall_at(wall);
  WallWorkRecord& r = model.work[static_cast<std::size_t>(wall)];
  const WallLoad* last = nullptr;
  for (const WallLoad& load : w.loads) {
    // A later load of this kind replaces an earlier one, they are not summed.
    if (load.kind == kAreaForm && load.code == kSideWind) last = &load;
  }
  if (last == nullptr) return 0;
  const float hs = w.height;
  float e = hs;
  if (w.basement_flag == 1) {
    if (hs - 0.001f <= w.fill_height) return 0;  // wholly in the ground
    // The part above the fill, taken from level 0 on: a wall 2.75 high with 1.0 of fill is loaded
    // over 1.75.
    e = hs - w.fill_height;
  }
  for (int k = 0; k < static_cast<int>(r.segments.size()) && k < static_cast<int>(design.segments.size()); ++k) {
    WallSegment& s = r.segments[static_cast<std::size_t>(k)];
    if (s.support > 3) continue;
    const float q = last->p_start * load_collecting_ratio(model, wall, k);
    const PartialLoad p{q, q, 0, e};
    const LoadShare left = add_band_load(model, design, wall, k, p, 0b1100, 1.0f);
    if (s.support != 3) continue;
    // There is one load and no separate dead part, so both share arguments are the same.
    add_plate_moments(design.segments[static_cast<std::size_t>(k)], left.share, left.share, s.clear_length, 1.0f,
                      0b111000);
    append_plate_load(s, k, 3, p, left);
  }
  return 0;
}

}  // namespace vx::masonry
