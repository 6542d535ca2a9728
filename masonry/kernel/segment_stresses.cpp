// The stress checks of one wall segment, strip by strip: edge compressive
// stress at head, foot and mid-height, shear at head and foot, bending
// tension parallel to the bed joints of four-sided segments and the
// in-plane shear of the piers at the foot.
#include <algorithm>
#include <cmath>

#include "masonry/kernel/design.h"

namespace vx::masonry {

namespace {

// Checks the strips of a segment in turn and leaves stresses, limits and lowest values in the
// design. For a strip the permissible stress comes first, then a loop over places and combinations
// turns normal force and eccentricity into a cracked-section stress and compares it. The mean
// stress of the compressed zone feeds the shear, plate-tension and pier limits. The strip forces,
// eccentricities and moment flags must be in place before the call. An exceeded limit is noted and
// the loops go on; a failed reduction step ends them with -1.
constexpr int kHead = 0, kFoot = 1, kMiddle = 2;

bool unset(float v) { return v > -0.001f && v < 0.001f; }

}  // namespace

std::int16_t check_segment_stresses(WallModel& model, ErrorRecord& error, DesignWork& design,
                                    WallLoadWork& work, int wall, int segment) {
  const WallRecord& w = model.wall_at(wall);
  WallWorkRecord& r = model.work[static_cast<std::size_t>(wall)];
  const WallSegment& s = r.segments[static_cast<std::size_t>(segment)];
  SegmentDesign& sd = design.segments[static_cast<std::size_t>(segment)];
  const MaterialValues& mat = r.material;
  const float d = w.thickness, hs = w.height, gamma = s.safety_factor;
  const int method = r.method;
  // Held to the strips that both the segment and the design have room for, so a larger count
  // cannot index past either.
  const int n = std::min<int>({std::max<int>(s.strip_count, 0), static_cast<int>(s.strips.size()),
                               static_cast<int>(design.strips.size())});
  const int combinations = std::clamp<int>(r.n_combinations_used, 0, 6);
  const auto seg = static_cast<std::int16_t>(segment);
  bool failed = false;
  auto fail = [&](std::int16_t sub) {
    error.set(kDesignCheck, sub, seg);
    failed = true;
  };
  // The more exact method's eccentricity step has assigned the strips' beam
  // records; the simplified method takes them by the same overlap rule.
  if (method == 0) assign_strip_beam_records(model, work, design, wall, segment);
  bool plate_moment = false;
  for (float m : sd.plate_moment) plate_moment = plate_moment || std::fabs(m) > 0.00001f;

  for (int i = 0; i < n; ++i) {
    StripResult& res = design.strips[static_cast<std::size_t>(i)];
    const SegmentStrip& strip = s.strips[static_cast<std::size_t>(i)];
    const int beam = i < static_cast<int>(sd.beam_index.size()) ? sd.beam_index[static_cast<std::size_t>(i)] : -1;
    const BeamRecord* rec =
        beam >= 0 && beam < static_cast<int>(work.beam_records.size()) ? &work.beam_records[beam] : nullptr;
    const float stiffness = rec ? rec->stiffness_term : 0.0f;
    const float span = rec ? std::max(rec->span[0], rec->span[1]) : 0.0f;

    if (method == 0) {
      const float beta = buckling_length_factor(s.support, hs, s.clear_length, d, stiffness);
      std::fill(res.buckling.begin(), res.buckling.begin() + 4, beta);
      ReductionFactors rf;
      if (reduction_factors_simplified(mat.sigma0, s.support, s.clear_length, d, hs, res.buckling[0],
                                       w.category_code, span, segment, i, r, error, rf) < 0) {
        return -1;
      }
      res.k1 = rf.k1;
      res.k2 = rf.k2;
      res.k3 = rf.k3;
      res.permissible = rf.permissible;
    } else {
      res.permissible = gamma > 0 ? mat.beta_r / gamma : 0.0f;
    }

    float x0 = 0, x1 = 0;
    strip_range(s, i, x0, x1);
    // The one or two strips at the centre: with 5 strips only index 2, with 4 strips indices 1 and
    // 2.
    const bool middle_strip = i == (n + 1) / 2 - 1 || i == n / 2;
    // Mid-height has its own eccentricity in the more exact method only, so method 0 stops after
    // head and foot.
    const int places = (method == 1 && s.support <= 3) ? 3 : 2;
    for (int p = 0; p < places; ++p) {
      for (int g = 0; g < combinations; ++g) {
        // Method 0 works without eccentricity, which also keeps raised_permissible from adding its
        // 20 percent below.
        const float e = method == 1 ? std::fabs(p == kHead   ? res.head_eccentricity[g]
                                                : p == kFoot ? res.foot_eccentricity[g]
                                                             : res.mid_eccentricity[g])
                                    : 0.0f;
        const float nf = strip.levels[static_cast<std::size_t>(p)][static_cast<std::size_t>(g)];
        const SectionStress ss = cracked_section_stress(nf, e, d, 1.0f);
        res.edge_stress[p][g] = ss.sigma;
        const float sigma_m = compressed_zone_mean_stress(nf, ss);
        const std::int16_t flag = r.moment_flags[MomentFlag(p, combination_column(g))];
        if (raised_permissible(res.permissible, e, flag) < ss.sigma) fail(1);

        if (method == 1 && p != kMiddle) {
          const float tau = compressed_zone_shear_stress(res.shear_force[p][g], ss);
          res.mean_stress[p][g] = sigma_m;
          res.shear_stress[p][g] = tau;
          const auto limits = shear_strengths(1, mat, sigma_m, gamma, res.permissible);
          res.shear_limits[p][g] = limits;
          if (tau > limits[0] || tau > limits[1] || tau > limits[2]) fail(3);
        }

        if (p == kMiddle && s.support == 3 && model.mode == 1 && middle_strip && plate_moment && d > 0) {
          // Moment over the section modulus d * d / 6 of a strip one metre wide: a moment of 1.8
          // at d = 0.3 gives 10.8 / 0.09 = 120.
          const float tension = std::fabs(sd.plate_moment[g]) * 6 / (1.0f * d * d);
          sd.bending_tension[g] = tension;
          // The first limit grows with the compression, so the strip with the lowest mean stress
          // governs. A held value within 0.001 of zero counts as not yet set, which lets the first
          // strip in.
          if (sigma_m < sd.min_stress[g] || unset(sd.min_stress[g])) {
            sd.min_stress[g] = sigma_m;
            sd.min_strip = static_cast<std::int16_t>(i + 1000);
            const auto limits = bending_tension_strengths(method, mat, sigma_m, gamma);
            sd.tension_limits[g] = limits;
            if (tension > limits[0] || tension > limits[1]) fail(4);
          }
        }

        if (p == kFoot) {
          for (std::size_t k = 0; k < r.shear_panels.size() && k < design.piers.size(); ++k) {
            const PierShear& pier = r.shear_panels[k];
            if (pier.segment != segment) continue;
            const float centre = pier.x + pier.length / 2;
            // The tolerance lets a pier centred on a strip boundary match both neighbours; the
            // lower mean stress then stays.
            if (!(centre > x0 - kPositionTolerance && centre < x1 + kPositionTolerance)) continue;
            PierDesign& pd = design.piers[k];
            if (sigma_m < pd.min_stress[g] || unset(pd.min_stress[g])) {
              pd.min_stress[g] = sigma_m;
              pd.strip = static_cast<std::int16_t>(i);
              const auto limits = shear_strengths(method, mat, sigma_m, gamma, res.permissible);
              pd.limits[g] = limits;
              const float tau = pier.shear_stress[g];
              // The third limit is 0 for method 0 and would fail a pier with the least shear, so
              // it counts for method 1 alone.
              if (tau > limits[0] || tau > limits[1] || (method == 1 && tau > limits[2])) fail(6);
            }
          }
        }
      }
    }
  }
  return failed ? 1 : 0;
}

}  // namespace vx::masonry
