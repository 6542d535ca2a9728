// Eccentricities and slenderness of the more exact method, strip by strip,
// and the stresses of the unintended horizontal force case.
#include <algorithm>
#include <cmath>

#include "masonry/kernel/design.h"

namespace vx::masonry {

namespace {

constexpr float kT = kPositionTolerance;

// Bound to one strip of one segment, so that a failing check only has to name its combination,
// place and values.
struct Failure {
  WallWorkRecord& r;
  ErrorRecord& error;
  int segment;
  int strip;
  // Place 1 is the regular case and 2 the horizontal force case. Sub 1 is a foot eccentricity over
  // d/3 at support 0, 2 an eccentricity over d/3 before the additional one, 3 the slenderness, 4
  // and 5 the total eccentricity against d/3 and d/2.
  std::int16_t fail(int g, std::int16_t place, float value, float limit, std::int16_t sub) {
    r.failure_position = {static_cast<std::int16_t>(segment), static_cast<std::int16_t>(strip),
                          report_combination(g, r.n_combinations), place};
    r.failure_values = {value, limit, 0.0f, 0.0f};
    error.set(kEccentricityCheck, sub);
    return -1;
  }
};

// -M/N, +0 for a zero moment (0 / -N would give -0, and the additional
// eccentricity would follow that sign).
float ratio(float m, float n) { return n > 0.001f && m != 0 ? -m / n : 0.0f; }

// The eccentricity -M/N of a node (0 under no load), limited to d/3 with
// the moment following it; true when it was limited.
bool node_eccentricity(float n, float& m, float d, float& e, float& unlimited) {
  // With n = 100, m = -10 and d = 0.24, e is 0.1 and is limited to 0.08; m becomes -8 while
  // unlimited keeps 0.1 for the failure report. Under no load m stays as it was.
  e = 0;
  unlimited = 0;
  if (!(n >= 0.001f)) return false;
  e = m != 0 ? -m / n : 0.0f;
  unlimited = std::fabs(e);
  if (!limit_node_eccentricity(e, d)) return false;
  m = -n * e;
  return true;
}

// The node moment part of the strip from the records first..first+count-1.
float bearing_moment(std::vector<BeamRecord>& records, int first, int count, float x0, float x1, int lc,
                     int& chosen, std::vector<int>& used) {
  // Averages the node moments weighted by overlap, over the full strip width, so an uncovered part
  // counts as zero moment. Parts of 0.5 and 1.5 with moments 4 and 8 give (2 + 12) / 2 = 7. The
  // indices in used let the caller replace used_moment if the strip's moment is limited.
  std::vector<float> parts;
  overlap_parts(records, first, count, x0, x1, parts, chosen);
  float sum = 0;
  used.clear();
  for (int k = 0; k < static_cast<int>(parts.size()); ++k) {
    if (!(parts[static_cast<std::size_t>(k)] > 0)) continue;
    BeamRecord& b = records[static_cast<std::size_t>(first + k)];
    sum += parts[static_cast<std::size_t>(k)] * b.node_moment[lc];
    b.used_moment[lc] = b.node_moment[lc];
    used.push_back(first + k);
  }
  const float width = x1 - x0;
  return width > 0 ? sum / width : 0.0f;
}

}  // namespace

// Works on each strip in two passes: the first settles node moments, eccentricities and shear for
// every combination, the second takes slenderness and total eccentricity from them. Returns 1 if a
// node was limited, which dimension_wall records as a warning without counting a failure, and -1
// if the wall must end. It needs node_moments and begin_segment_checks to have run.
std::int16_t check_eccentricities(WallModel& model, ErrorRecord& error, DesignWork& design, WallLoadWork& work,
                                  int wall, int segment) {
  WallWorkRecord& r = model.work[static_cast<std::size_t>(wall)];
  if (r.method != 1) return 0;
  const WallRecord& w = model.wall_at(wall);
  const WallSegment& s = r.segments[static_cast<std::size_t>(segment)];
  SegmentDesign& sd = design.segments[static_cast<std::size_t>(segment)];
  const SectionLoads& block = design.section_loads[static_cast<std::size_t>(segment)];
  const float d = w.thickness, hs = w.height, b = s.clear_length;
  // Height and thickness are divisors below.
  if (!(d > 0) || !(hs > 0)) return 0;
  const int n = std::min<int>({std::max<int>(s.strip_count, 0), static_cast<int>(s.strips.size()),
                               static_cast<int>(design.strips.size())});
  const int combinations = std::clamp<int>(r.n_combinations_used, 0, 6);
  const int total = std::clamp<int>(work.beam_count, 0, static_cast<int>(work.beam_records.size()));
  const int own = std::clamp<int>(work.own_beam_count, 0, total);
  const auto fixity = fixity_percentages(model, wall);
  const bool earth = w.soil_weight != 0;
  bool limited = false;

  for (int i = 0; i < n; ++i) {
    StripResult& res = design.strips[static_cast<std::size_t>(i)];
    const auto& levels = s.strips[static_cast<std::size_t>(i)].levels;
    Failure f{r, error, segment, i};
    float x0 = 0, x1 = 0;
    strip_range(s, i, x0, x1);
    std::vector<int> head_used, foot_used;
    for (int g = 0; g < combinations; ++g) {
      const int col = combination_column(g), lc = node_load_case(g);
      // Starts from the index already held, which overlap_parts leaves alone when no record
      // overlaps the strip.
      int chosen = i < static_cast<int>(sd.beam_index.size()) ? sd.beam_index[i] : -1;
      float mh = bearing_moment(work.beam_records, 0, own, x0, x1, lc, chosen, head_used) +
                 block[section_moment(0, col)];
      if (chosen >= 0 && i < static_cast<int>(sd.beam_index.size())) {
        sd.beam_index[i] = static_cast<std::int16_t>(chosen);
      }
      const float nh = levels[0][g], nf = levels[1][g], nm = levels[2][g];
      // The load's offset at the head has to enter before the limit to d/3. With nh = 50 and an
      // eccentricity of 0.02 the head moment drops by 1. Outside mode 1 the offset acts on the
      // wall's top loads instead of nh.
      if (model.mode == 1) {
        const float ecc = model.order[static_cast<std::size_t>(wall)].eccentricity;
        if (std::fabs(ecc) > kT) mh -= nh * ecc;
      } else if (std::fabs(w.top_value3) > kT) {
        mh -= w.top_value3 * (lc == 0 ? w.top_dead_load : w.top_total_load);
      }
      // Foot records follow the head records; their choice is dropped, since beam_index is for the
      // head only.
      int unused = -1;
      float mf = bearing_moment(work.beam_records, own, total - own, x0, x1, lc, unused, foot_used) +
                 block[section_moment(20, col)];

      float eh = 0, ef = 0, magnitude = 0;
      if (node_eccentricity(nh, mh, d, eh, magnitude)) {
        res.head_limited[g] = 1;
        limited = true;
        // Only used_moment takes the limited value; node_moment stays, because other strips and
        // combinations still average it.
        for (int k : head_used) work.beam_records[static_cast<std::size_t>(k)].used_moment[lc] = mh;
      }
      // node_eccentricity overwrites mf when it limits, and the failure below has to store the
      // moment before that.
      const float mf_unlimited = mf;
      if (node_eccentricity(nf, mf, d, ef, magnitude)) {
        // At support 0 the foot is the section the slenderness check relies on, so its moment may
        // not be reduced; the wall ends instead.
        if (s.support == 0) {
          res.foot_moment[g] = mf_unlimited;
          return f.fail(g, 1, magnitude, d / 3, 1);
        }
        res.foot_limited[g] = 1;
        limited = true;
        for (int k : foot_used) work.beam_records[static_cast<std::size_t>(k)].used_moment[lc] = mf;
      }
      res.head_moment[g] = mh;
      res.foot_moment[g] = mf;
      res.head_eccentricity[g] = eh;
      res.foot_eccentricity[g] = ef;
      // The end moments' difference over the height, plus the shear of the section loads: 6 at the
      // head and -3 at the foot over a height of 3 give 3.
      res.shear_force[0][g] = (mh - mf) / hs + block[section_head_shear(col)];
      res.shear_force[1][g] = (mh - mf) / hs + block[section_foot_shear(col)];
      res.mid_moment[g] = s.support <= 3 ? (mh + mf) / 2 + block[section_mid_span(col)] : 0.0f;
      // For support 0 the second pass puts its total into the foot eccentricity, so the mid value
      // is set here; the other supports get theirs there.
      if (s.support == 0) res.mid_eccentricity[g] = ratio(res.mid_moment[g], nm);
    }

    if (s.support > 3) continue;
    // Read only after the first pass, which may have changed the index.
    const int beam = i < static_cast<int>(sd.beam_index.size()) ? sd.beam_index[i] : -1;
    const float stiffness = beam >= 0 && beam < total ? work.beam_records[beam].stiffness_term : 0.0f;
    for (int g = 0; g < combinations; ++g) {
      const int col = combination_column(g);
      const float nh = levels[0][g], nf = levels[1][g], nm = levels[2][g];
      const float e = s.support == 0 ? ratio(res.foot_moment[g], nf) : ratio(res.mid_moment[g], nm);
      if (std::fabs(e) > d / 3 + kT) return f.fail(g, 1, std::fabs(e), d / 3, 2);
      float beta = 0;
      const BucklingInput in{s.support, hs, b, d, nh, nf, std::fabs(ratio(res.mid_moment[g], nm)), stiffness};
      if (buckling_factor_exact(in, error, beta) < 0) return -1;
      res.buckling[g] = beta;
      const float lambda = beta * hs / d;
      // The bound lies just under 25 so that a slenderness of 25 itself fails despite rounding: a
      // factor of 1, height 3 and thickness 0.12 end the wall, a factor of 0.9 gives 22.5 and
      // passes.
      if (lambda > 24.999f) return f.fail(g, 1, lambda, 25, 3);
      const float add = additional_eccentricity(beta, hs, e, d);

      if (horizontal_force_applies(lambda, b, s.support, r.material.beta_r, d) &&
          i < static_cast<int>(design.horizontal.size())) {
        HorizontalForceCase& hc = design.horizontal[static_cast<std::size_t>(i)];
        hc.active = 1;
        const auto parts = horizontal_force_parts(b, hs, fixity[0], fixity[1]);
        // The force acts in the sense of the existing mid moment: its span part enlarges that
        // moment and its end parts are taken off with the same sign. A zero moment counts as
        // positive.
        const float sign = res.mid_moment[g] >= 0 ? 1.0f : -1.0f;
        float ch = res.head_moment[g] - sign * parts.head;
        float cf = res.foot_moment[g] - sign * parts.foot;
        const float span = sign * parts.span;
        float ceh = 0, cef = 0, unused_magnitude = 0;
        // The changed end moments are limited afresh, and shear and mid moment follow from the
        // limited values.
        if (node_eccentricity(nh, ch, d, ceh, unused_magnitude)) {
          hc.head_limited[g] = 1;
          limited = true;
        }
        if (node_eccentricity(nf, cf, d, cef, unused_magnitude)) {
          hc.foot_limited[g] = 1;
          limited = true;
        }
        hc.head_moment[g] = ch;
        hc.foot_moment[g] = cf;
        hc.head_eccentricity[g] = ceh;
        hc.foot_eccentricity[g] = cef;
        hc.shear_force[0][g] = (ch - cf) / hs + block[section_head_shear(col)];
        hc.shear_force[1][g] = (ch - cf) / hs + block[section_foot_shear(col)];
        hc.mid_moment[g] = (ch + cf) / 2 + block[section_mid_span(col)] + span;
        const float ec = ratio(hc.mid_moment[g], nm);
        if (std::fabs(ec) > d / 3 + kT) return f.fail(g, 2, std::fabs(ec), d / 3, 2);
        float alpha = 0;
        const BucklingInput cin{1, hs, b, d, nh, nf, std::fabs(ec), stiffness};
        buckling_factor_exact(cin, error, alpha);
        hc.buckling[g] = alpha;
        const float lambda_c = alpha * hs / d;
        if (lambda_c > 24.999f) return f.fail(g, 2, lambda_c, 25, 3);
        const float total_c = ec + std::copysign(additional_eccentricity(alpha, hs, ec, d), ec);
        // Stored before the limits are tested, so that the results written for a failed segment
        // include it.
        hc.mid_eccentricity[g] = total_c;
        if (earth && std::fabs(total_c) > d / 3 + kT) return f.fail(g, 2, std::fabs(total_c), d / 3, 4);
        if (exceeds_half_thickness(total_c, d)) return f.fail(g, 2, std::fabs(total_c), d / 2, 5);
      }

      // The additional eccentricity always acts away from the centre: e = -0.02 with 0.01 gives
      // -0.03.
      const float total_e = e + std::copysign(add, e);
      if (s.support == 0) {
        res.foot_eccentricity[g] = total_e;
      } else {
        res.mid_eccentricity[g] = total_e;
      }
      // Soil weight brings the stricter limit: with d = 0.24 a total of 0.10 passes without soil
      // (limit 0.12) but fails with it (limit 0.08).
      if (earth && std::fabs(total_e) > d / 3 + kT) return f.fail(g, 1, std::fabs(total_e), d / 3, 4);
      if (exceeds_half_thickness(total_e, d)) return f.fail(g, 1, std::fabs(total_e), d / 2, 5);
    }
  }
  if (limited) {
    error.set(kEccentricityCheck, 1, static_cast<std::int16_t>(r.method + 1));
    return 1;
  }
  return 0;
}

// Uses the moments and eccentricities check_eccentricities left in design.horizontal, so it must
// run after it. It returns at most 1, however many sections exceed their limits.
std::int16_t check_horizontal_force_case(WallModel& model, ErrorRecord& error, DesignWork& design, int wall,
                                         int segment) {
  WallWorkRecord& r = model.work[static_cast<std::size_t>(wall)];
  const WallSegment& s = r.segments[static_cast<std::size_t>(segment)];
  if (r.method != 1 || s.support != 1 || !(s.clear_length < 2.0f)) return 0;
  const float d = model.wall_at(wall).thickness;
  const int n = std::min<int>({std::max<int>(s.strip_count, 0), static_cast<int>(s.strips.size()),
                               static_cast<int>(design.horizontal.size())});
  const int combinations = std::clamp<int>(r.n_combinations_used, 0, 6);
  const auto seg = static_cast<std::int16_t>(segment);
  bool failed = false;
  for (int i = 0; i < n; ++i) {
    HorizontalForceCase& hc = design.horizontal[static_cast<std::size_t>(i)];
    const float perm = r.material.beta_r / 1.5f;
    // Set even for a strip whose case is not active.
    hc.permissible = perm;
    if (hc.active != 1) continue;
    const auto& levels = s.strips[static_cast<std::size_t>(i)].levels;
    // p is 0 for the head, 1 for the foot and 2 for mid-height, matching the order of the strip's
    // levels.
    for (int p = 0; p < 3; ++p) {
      for (int g = 0; g < combinations; ++g) {
        const float e = p == 0 ? hc.head_eccentricity[g] : p == 1 ? hc.foot_eccentricity[g] : hc.mid_eccentricity[g];
        const float nf = levels[static_cast<std::size_t>(p)][static_cast<std::size_t>(g)];
        const SectionStress ss = cracked_section_stress(nf, std::fabs(e), d, 1.0f);
        hc.edge_stress[p][g] = ss.sigma;
        if (raised_permissible(perm, e, r.moment_flags[MomentFlag(p, combination_column(g))]) < ss.sigma) {
          // The loop goes on after an exceeded limit so that the stresses of every section are
          // filled in; the error record keeps the last one found.
          error.set(kDesignCheck, 7, seg);
          failed = true;
        }
        // Shear is checked at head and foot only.
        if (p == 2) continue;
        const float tau = compressed_zone_shear_stress(hc.shear_force[p][g], ss);
        const float sigma_m = compressed_zone_mean_stress(nf, ss);
        hc.shear_stress[p][g] = tau;
        hc.mean_stress[p][g] = sigma_m;
        const auto limits = shear_strengths(1, r.material, sigma_m, s.safety_factor, perm);
        hc.shear_limits[p][g] = limits;
        // Each of the three limits must hold on its own; reaching one exactly still passes.
        if (tau > limits[0] || tau > limits[1] || tau > limits[2]) {
          error.set(kDesignCheck, 8, seg);
          failed = true;
        }
      }
    }
  }
  return failed ? 1 : 0;
}

}  // namespace vx::masonry
