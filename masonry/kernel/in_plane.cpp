// Horizontal loads in the plane of the wall ("iL", "wI") at a check level:
// their force and overturning moment, shared by the piers between the
// openings the level cuts in proportion to the piers' stiffness.
#include <algorithm>
#include <cmath>
#include <new>

#include "masonry/kernel/keyword_input.h"
#include "masonry/kernel/wall_loads.h"

namespace vx::masonry {
namespace {

constexpr float kTol = kPositionTolerance;

struct Sums {
  // s is a force and m its moment about the level; g is the permanent part, t the permanent plus
  // the p part, w the part of the code 4 loads.
  float sg = 0, st = 0, sw = 0, mg = 0, mt = 0, mw = 0;
};

// Adds the in-plane loads of wall w whose level lies at distance e = depth -
// level above the level; `own` cuts bands at the level and skips loads at
// or below it.
void AddLoads(const WallRecord& w, float depth, bool own, Sums& s) {
  for (const WallLoad& a : w.loads) {
    if (a.code != 2 && a.code != 4) continue;
    if (own && !(a.level < depth - kLevelTolerance)) continue;
    const float e = depth - a.level;
    if (a.kind == 0) {
      float c, gs = 0, ge = 0, ts = 0, te = 0, wv = 0;
      if (a.code == 2) {
        c = a.width;
        gs = a.g_start;
        ge = a.g_end;
        ts = a.g_start + a.p_start;
        te = a.g_end + a.p_end;
      } else {
        c = w.height;
        wv = a.p_start;
      }
      // Distance from the band's lower end to the level. A band crossing the level is cut there:
      // with e = 1, c = 2, gs = 10 and ge = 20, lower is -1, ge becomes 15 and c becomes 1, so
      // that only the load above the level counts.
      float lower = e - c;
      if (own && lower < kLevelTolerance) {
        ge = interpolate_linear(e, lower, gs, ge, 0);
        te = interpolate_linear(e, lower, ts, te, 0);
        c += lower;
        lower = 0;
      }
      s.sg += (gs + ge) / 2 * c;
      s.st += (ts + te) / 2 * c;
      s.sw += c * wv;
      // Moment of a trapezoid: the force times the distance below the band, plus the moment about
      // the band's own lower end, where the load at the upper end has the longer arm and so counts
      // twice.
      s.mg += (gs + ge) / 2 * c * lower + (2 * gs + ge) / 6 * c * c;
      s.mt += (ts + te) / 2 * c * lower + (2 * ts + te) / 6 * c * c;
      s.mw += c * wv * lower + c * c * wv / 2;
    } else if (a.code == 2) {
      s.mg += e * a.g_start;
      s.mt += e * (a.g_start + a.p_start);
      s.sg += a.g_start;
      s.st += a.g_start + a.p_start;
    } else {
      s.mw += e * a.p_start;
      s.sw += a.p_start;
    }
  }
}

}  // namespace

std::int16_t in_plane_section_forces(WallModel& model, ErrorRecord& error, WallLoadWork& work,
                                     int position, float z) {
  const WallRecord& w = model.wall_at(position);
  WallWorkRecord& r = model.work[static_cast<std::size_t>(position)];
  const float L = w.length, H = w.height, d = w.thickness;
  Sums s;
  AddLoads(w, z, true, s);
  if (model.mode == 1) {
    float depth = z;
    for (int q = position - 1; q >= 0; --q) {
      // The depth grows by the storey height of each wall passed on the way up, so the work
      // records above must already hold it.
      depth += model.work[static_cast<std::size_t>(q)].storey_height;
      AddLoads(model.wall_at(q), depth, false, s);
    }
  }
  if (std::fabs(s.sg) <= kLoadTolerance && std::fabs(s.st) <= kLoadTolerance &&
      std::fabs(s.sw) <= kLoadTolerance)
    return 0;

  try {
    work.strip_loads.clear();
    // The piers are the gaps between the cut openings, so the openings must come in ascending x: L
    // = 6 with one opening from 2 to 3 gives piers 0 to 2 and 3 to 6.
    float start = 0;
    for (const Opening& o : w.openings) {
      if (!(o.top_depth - kLevelTolerance < z && z < o.top_depth + o.height + kLevelTolerance)) continue;
      StripLoad p;
      p.x = start;
      p.length = o.x - start;
      work.strip_loads.push_back(p);
      start = o.x + o.width;
    }
    StripLoad last;
    last.x = start;
    last.length = L - start;
    work.strip_loads.push_back(last);
  } catch (const std::bad_alloc&) {
    error.set(kInPlaneCheck, kNoRoom);
    return -1;
  }
  work.strip_load_count = static_cast<std::int16_t>(work.strip_loads.size());

  float I = 0;
  for (const StripLoad& p : work.strip_loads) I += d * p.length * p.length * p.length / 12;
  const bool stiff = I > 0;
  for (StripLoad& p : work.strip_loads) {
    // The edge stress is the pier's share of the moment times l / 2 over its own inertia; that
    // inertia cancels, leaving l / (2 * I) with the sum I. A lone pier of 2 by 0.24 has I = 0.16
    // and f = 6.25.
    const float f = stiff ? p.length / (2 * I) : 0.0f;
    const float eg = f * s.mg, et = f * s.mt, ew = f * s.mw;
    // Pairs of start and end edge: permanent, w plus permanent, full, w plus full.
    p.values = {-eg, eg, -(ew + eg), ew + eg, -et, et, -(ew + et), ew + et};
  }

  int level = -1;
  if (std::fabs(z) < kLevelTolerance)
    level = 0;
  else if (std::fabs(z - H / 2) < kLevelTolerance)
    level = 2;
  else if (std::fabs(z - H) < kLevelTolerance)
    level = 1;
  if (level >= 0) {
    auto set = [&](int c, float m) {
      if (std::fabs(m) > 0.00001f) r.moment_flags[static_cast<std::size_t>(MomentFlag(level, c))] = 1;
    };
    set(0, s.mg);
    set(1, s.mt);
    set(2, s.mw);
    set(3, s.mw);
  }

  if (std::fabs(z - H) < kLevelTolerance) {
    // Four combinations are extended to six, so that the three with w are all filled; the cap
    // keeps j - 3 inside kWith.
    const int n = std::min(r.n_combinations == 4 ? 6 : static_cast<int>(r.n_combinations), 6);
    try {
      r.shear_panels.assign(work.strip_loads.size(), PierShear{});
    } catch (const std::bad_alloc&) {
      error.set(kInPlaneCheck, kNoRoom);
      return -1;
    }
    r.n_shear_panels = static_cast<std::int16_t>(r.shear_panels.size());
    // An error already on record stops the loop, and the panels keep their default values.
    for (std::size_t i = 0; i < r.shear_panels.size() && error.error_detail == 0; ++i) {
      const StripLoad& p = work.strip_loads[i];
      PierShear& ps = r.shear_panels[i];
      const float l = p.length;
      // Share by the cube of the length: piers of 2 and 3 take 8 / 35 and 27 / 35.
      const float k = stiff ? d * l * l * l / 12 / I : 0.0f;
      ps.x = p.x;
      ps.length = l;
      const float base_force[3] = {s.sg * k, s.st * k, s.st * k};
      const float base_moment[3] = {s.mg * k, s.mt * k, s.mt * k};
      // The "wI" combinations add the in-plane band to the full (j = 3),
      // the permanent (j = 4) and the full (j = 5) vertical case.
      static constexpr int kWith[3] = {1, 0, 2};
      for (int j = 0; j < n; ++j) {
        if (j < 3) {
          ps.shear_force[static_cast<std::size_t>(j)] = base_force[j];
          ps.moment[static_cast<std::size_t>(j)] = base_moment[j];
        } else {
          ps.shear_force[static_cast<std::size_t>(j)] = s.sw * k + base_force[kWith[j - 3]];
          ps.moment[static_cast<std::size_t>(j)] = s.mw * k + base_moment[kWith[j - 3]];
        }
        // Peak stress of a rectangular section, 1.5 times the mean; a pier of no length gets 0
        // instead of a division by 0.
        ps.shear_stress[static_cast<std::size_t>(j)] =
            l > kTol ? 1.5f * std::fabs(ps.shear_force[static_cast<std::size_t>(j)]) / (d * l) : 0.0f;
      }
      const float centre = p.x + l / 2;
      // The first segment that holds the pier's centre wins; without one ps.segment keeps its
      // default.
      for (std::size_t g = 0; g < r.segments.size(); ++g) {
        const WallSegment& seg = r.segments[g];
        if (seg.x - kTol < centre && centre < seg.x + seg.length + kTol) {
          ps.segment = static_cast<std::int16_t>(g);
          break;
        }
      }
    }
  }
  return 0;
}

}  // namespace vx::masonry
