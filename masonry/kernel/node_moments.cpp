// Slab node moments: the fixed-end moments of the slabs at a bearing,
// distributed by the stiffnesses of the slabs and of the walls at the node.
#include "masonry/kernel/checks.h"

#include <algorithm>
#include <cmath>

namespace vx::masonry {

namespace {

bool near_zero(float v) { return v > -kPositionTolerance && v < kPositionTolerance; }

struct SideTerms {
  float m = 0;  // fixed-end moment per unit load
  float k = 0;  // slab stiffness
  float inertia = 0;
};

bool side_terms(const NodeSlab& slab, float sign, float slab_modulus, SideTerms& t) {
  const float l = slab.span;
  t.inertia = slab.thickness * slab.thickness * slab.thickness / 12;
  switch (slab.code) {
    case 0:
      t.m = sign * l * l / 12;
      t.k = near_zero(l) ? 0.0f : 2 * t.inertia * slab_modulus / l;
      return true;
    case 1:
      t.m = sign * l * l / 8;
      t.k = near_zero(l) ? 0.0f : 3 * t.inertia * slab_modulus / (2 * l);
      return true;
    case 2:
      t.m = sign * l * l / 2;
      return true;
    case 3:
      return true;
    default:
      return false;
  }
}

// Height of the wall beyond the node: its height plus the thicker slab, 0
// where there is no such wall.
float beyond_height(const NodeWalls& n, const NodeSlab& left, const NodeSlab& right) {
  if (n.other_height <= kPositionTolerance) return 0;
  if (n.other_inertia > -1e-10f && n.other_inertia < 1e-10f) return 0;
  return n.other_height + std::max(left.thickness, right.thickness);
}

float wall_stiffness(float e, float i, float h) { return near_zero(h) ? 0.0f : 4 * e * i / h; }

}  // namespace

std::int16_t node_moment_of_bearing(const NodeSlab& left, const NodeSlab& right, const NodeWalls& n,
                                    ErrorRecord& error, NodeMomentResult& out) {
  SideTerms tl, tr;
  if (!side_terms(left, 1.0f, n.slab_modulus, tl) || !side_terms(right, -1.0f, n.slab_modulus, tr)) {
    error.set(kMaterialCheck, 1);
    return -1;
  }
  out = NodeMomentResult{};
  // The wall with nothing beyond its far end is taken 4/3 as high.
  float h_u = 0, h_l = 0, e_u = 0, i_u = 0, e_l = 0, i_l = 0;
  if (n.head) {
    h_u = beyond_height(n, left, right);
    h_l = n.storey_height;
    if (near_zero(h_u)) h_l *= 1.3333334f;
    e_u = n.other_modulus;
    i_u = n.other_inertia;
    e_l = n.modulus;
    i_l = n.inertia;
    const float wall = n.modulus * n.inertia;
    const bool has_l = left.span > kPositionTolerance, has_r = right.span > kPositionTolerance;
    if (wall > 0) {
      if (has_l && has_r) {
        const float ib = (left.span * tl.inertia + right.span * tr.inertia) / (left.span + right.span);
        out.stiffness_term = n.hs * n.slab_modulus * ib / wall * (1 / left.span + 1 / right.span);
      } else if (has_l) {
        out.stiffness_term = n.hs * n.slab_modulus * tl.inertia / wall / left.span;
      } else if (has_r) {
        out.stiffness_term = n.hs * n.slab_modulus * tr.inertia / wall / right.span;
      }
    }
  } else {
    h_u = n.storey_height;
    h_l = beyond_height(n, left, right);
    if (near_zero(h_l)) h_u *= 1.3333334f;
    e_u = n.modulus;
    i_u = n.inertia;
    e_l = n.other_modulus;
    i_l = n.other_inertia;
  }
  const float k_u = wall_stiffness(e_u, i_u, h_u);
  const float k_l = wall_stiffness(e_l, i_l, h_l);
  const float k_w = n.head ? k_l : k_u;
  const float denominator = 2 * tl.k + 1.5f * k_l + 2 * tr.k + 1.5f * k_u;
  const float f = (near_zero(left.span) || near_zero(right.span)) ? 0.75f : 1.0f;
  for (int lc = 0; lc < 3; ++lc) {
    const float delta = left.load[lc] * tl.m + right.load[lc] * tr.m;
    const float m = denominator > 0 ? -delta / denominator : 0.0f;
    const float wall_moment = f * (2.0f / 3.0f) * 1.5f * k_w * m;
    out.moment[lc] = n.head ? -wall_moment : wall_moment;
  }
  return 0;
}

}  // namespace vx::masonry
