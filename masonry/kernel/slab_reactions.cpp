// The slab reactions on the wall head: the stretches of equal slabs (beam
// records) of the head and the foot, the live-load arrangement governing
// the node moment, the support reactions of the slab strip across the wall
// from the three-moment equations, and their load blocks in the load list.
#include <algorithm>
#include <cmath>
#include <new>

#include "masonry/kernel/wall_loads.h"

namespace vx::masonry {
namespace {

// Turns the slab bearings on a wall into load blocks at its head. The bearings of head and foot
// are cut into stretches with at most one slab on either side, a stretch gets the live-load
// arrangement with the largest node moment, and the head stretches are solved for their reactions
// under dead, total and governing load. The resulting blocks go to the end of the load list, where
// merge_reaction_blocks replaces them by stacked ones. The bearings must be collected first, own
// ones in front. The helpers throw Failed, which compute_ceiling_reactions turns into the error
// record and -1.
constexpr float kTol = kPositionTolerance;
constexpr std::int16_t kNoBearing = 100;

struct Failed {
  std::int16_t check;
  std::int16_t reason;
};

// Step 2: the beam records of one layer of bearings.
void BuildBeamRecords(const std::vector<CeilingBearing>& bearings, int first, int end, float shift,
                      float L, std::vector<BeamRecord>& out) {
  if (first >= end) return;
  auto start = [&](int i) { return bearings[static_cast<std::size_t>(i)].x - shift; };
  float s = start(first);
  for (int i = first + 1; i < end; ++i) s = std::min(s, start(i));
  s = std::min(s, L);
  float e;
  // A pass ends the stretch at the nearest bearing edge beyond s. Bearings 0 to 4 and 2 to 6 on a
  // wall of 6 give the stretches 0 to 2, 2 to 4 and 4 to 6. Edges within the tolerance of s are
  // passed over, so the sweep moves on.
  do {
    e = L;
    for (int i = first; i < end; ++i) {
      const float b0 = start(i), b1 = b0 + bearings[static_cast<std::size_t>(i)].length;
      if (b1 - s > kTol && b1 < e - kTol) e = b1;
      if (b0 - s > kTol && b0 < e - kTol) e = b0;
    }
    int side[2] = {-1, -1};
    const float mid = (s + e) / 2;
    for (int i = first; i < end; ++i) {
      const CeilingBearing& b = bearings[static_cast<std::size_t>(i)];
      const float b0 = start(i), b1 = b0 + b.length;
      // The midpoint is clear of the edges, so it tells which slabs cover the stretch. Edge codes
      // from 3 up stand for the left side; where two bearings of a side overlap, the later one
      // counts.
      if (b0 < mid && mid < b1) side[b.edge_code >= 3 ? 0 : 1] = i;
    }
    if (side[0] >= 0 || side[1] >= 0) {
      BeamRecord r;
      r.x = s;
      r.length = e - s;
      for (int k = 0; k < 2; ++k) {
        const int i = side[k];
        if (i < 0 || !(bearings[static_cast<std::size_t>(i)].span > 0)) {
          r.code[k] = 3;
          r.bearing_index[k] = kNoBearing;
          continue;
        }
        const CeilingBearing& b = bearings[static_cast<std::size_t>(i)];
        r.span[k] = b.span;
        r.code[k] = static_cast<std::int16_t>(b.edge_code >= 3 ? b.edge_code - 3 : b.edge_code);
        r.thickness[k] = b.thickness;
        r.dead_load[k] = b.dead_load;
        r.total_load[k] = b.total_load;
        r.share[k] = b.share;
        r.bearing_index[k] = static_cast<std::int16_t>(i - first);
      }
      out.push_back(r);
    }
    s = e;
  } while (e < L - kTol);
}

// Step 3: the live-load arrangement that governs the node moment.
// Returns true when a one-sided arrangement (A or B) was chosen.
bool ChooseArrangement(BeamRecord& r) {
  float m[2], h[2], c[2];
  for (int k = 0; k < 2; ++k) {
    m[k] = (r.dead_load[k] + r.total_load[k]) / 2;
    h[k] = (r.total_load[k] - r.dead_load[k]) / 2;
    const float sign = k == 0 ? 1.0f : -1.0f;
    switch (r.code[k]) {
      case 0: c[k] = sign * r.span[k] * r.span[k] / 12; break;
      case 1: c[k] = sign * r.span[k] * r.span[k] / 8; break;
      case 2: c[k] = sign * r.span[k] * r.span[k] / 2; break;
      case 3: c[k] = 0; break;
      default: throw Failed{kArrangementCheck, 1};
    }
  }
  // The arrangements are left mean and right full, left full and right mean, both full; m + h is
  // the total load. The sides carry opposite signs, so equal slabs cancel under full load.
  const float moment[3] = {c[0] * m[0] + c[1] * (m[1] + h[1]), c[0] * (m[0] + h[0]) + c[1] * m[1],
                           c[0] * (m[0] + h[0]) + c[1] * (m[1] + h[1])};
  float largest = 0.00001f;
  int choice = 2;
  for (int a = 0; a < 3; ++a) {
    // A near tie goes to the later arrangement. Two spans of 6 with code 0, 5 dead and 8 total
    // give -4.5, 4.5 and 0, so the second wins. With a slab on one side only, full load ties with
    // the best and is chosen.
    if (largest < std::fabs(moment[a]) + 0.001f) {
      choice = a;
      largest = std::fabs(moment[a]);
    }
  }
  const float q[2] = {r.total_load[0], r.total_load[1]};
  if (choice == 0)
    r.governing_load = {m[0], q[1]};
  else if (choice == 1)
    r.governing_load = {q[0], m[1]};
  else
    r.governing_load = {q[0], q[1]};
  return choice != 2;
}

float Inertia(float t) { return t * t * t / 12; }

// Step 4.1: the reactions (left, right) of the slab strip across the wall
// under the slab loads gl, gr, from the three-moment equations.
std::array<float, 2> ContinuousReactions(const BeamRecord& r, float gl, float gr) {
  const int cl = r.code[0], cr = r.code[1];
  const float ll = r.span[0], lr = r.span[1];
  const float il = Inertia(r.thickness[0]), ir = Inertia(r.thickness[1]);
  auto need = [](float i) {
    if (!(i > 0)) throw Failed{kReactionsCheck, 1};
    return i;
  };
  // A times the three moments (left end, wall, right end) equals G, with the rows in that order
  // and stored row by row. The switches fill only the diagonal and the upper neighbours.
  std::array<float, 9> A{};
  std::array<float, 3> G{};
  switch (cl) {
    case 0:
      A[0] = 2 * ll / need(il);
      A[1] = ll / il;
      A[4] = 2 * ll / il;
      G[0] = G[1] = -(gl * ll * ll * ll) / (4 * il);
      break;
    case 1:
      A[0] = 1;
      A[4] = 2 * ll / need(il);
      G[1] = -(gl * ll * ll * ll) / (4 * il);
      break;
    case 2:
      A[0] = 1;
      A[4] = 1;
      G[1] = -(gl * ll * ll) / 2;
      G[2] = -(G[1] * lr) / need(ir);
      // The cantilever fixes the wall moment, so its part in the right end's equation moves to the
      // load side; A[5] stays 0 for the same reason.
      break;
    case 3: A[0] = 1; A[4] = 1; break;
    default: throw Failed{kReactionsCheck, 1};
  }
  switch (cr) {
    case 0:
      A[8] = 2 * lr / need(ir);
      if (cl < 2) {
        A[4] += A[8];
        A[5] = lr / ir;
      } else {
        A[5] = 0;
      }
      G[2] += -(gr * lr * lr * lr) / (4 * ir);
      if (cl < 2) G[1] += G[2];
      break;
    case 1:
      A[8] = 1;
      A[5] = 0;
      if (cl < 2) {
        A[4] += 2 * lr / need(ir);
        G[1] += -(gr * lr * lr * lr) / (4 * ir);
      }
      G[2] = 0;
      break;
    case 2:
      A[8] = 1;
      A[4] = 1;
      A[5] = 0;
      A[1] = 0;
      G[2] = 0;
      G[1] = -(gr * lr * lr) / 2;
      if (cl == 0) G[0] += -(G[1] * ll) / need(il);
      break;
    case 3:
      A[8] = 1;
      A[4] = 1;
      A[5] = 0;
      A[1] = 0;
      G[1] = 0;
      break;
    default: throw Failed{kReactionsCheck, 1};
  }
  // The matrix is symmetric. Mirroring waits until here because the right-hand cases may still
  // clear A[1].
  A[3] = A[1];
  A[7] = A[5];
  const float D = determinant3(A);
  if (!(std::fabs(D) > 0) || !std::isfinite(D)) throw Failed{kReactionsCheck, 1};
  float Di[3];
  for (int i = 0; i < 3; ++i) {
    std::array<float, 9> Ai = A;
    for (int row = 0; row < 3; ++row) Ai[static_cast<std::size_t>(3 * row + i)] = G[static_cast<std::size_t>(row)];
    Di[i] = determinant3(Ai);
  }
  std::array<float, 2> R{};
  // Half the span load plus the effect of the moment difference. Two equal slabs with code 1,
  // spans of 6 and a load of 5 have a wall moment of -22.5 and give 15 + 3.75 = 18.75 per side.
  if (ll > 0) R[0] = ll * gl / 2 - (Di[1] - Di[0]) / (ll * D);
  if (lr > 0) R[1] = gr * lr / 2 + (Di[2] - Di[1]) / (lr * D);
  return R;
}

// Slabs coupled by the wall moment, or alone with a supported outer end, go through the equations.
// Two cantilevers, or a cantilever with nothing opposite, put their full load on the wall; a side
// with code 3 gives 0.
std::array<float, 2> Reactions(const BeamRecord& r, float gl, float gr) {
  const int cl = r.code[0], cr = r.code[1];
  if (cl + cr < 4 || (cl + cr == 4 && (cl == 3 || cr == 3))) return ContinuousReactions(r, gl, gr);
  if (cl < 0 || cl > 3 || cr < 0 || cr > 3) throw Failed{kReactionsCheck, 1};
  return {cl == 2 ? gl * r.span[0] : 0.0f, cr == 2 ? gr * r.span[1] : 0.0f};
}

void Reactions(WallModel& model, ErrorRecord& error, WallLoadWork& work, int position) {
  const bool system = model.mode == 1;
  const WallRecord& w = model.wall_at(position);
  WallWorkRecord& wr = model.work[static_cast<std::size_t>(position)];
  const float L = w.length, d = w.thickness;
  const int own = std::clamp<int>(work.own_bearing_count, 0, static_cast<int>(work.bearings.size()));
  const int all = std::clamp<int>(work.bearing_count, own, static_cast<int>(work.bearings.size()));
  // The foot bearings are in the coordinates of the next position's wall; its offset brings them
  // into this wall's.
  float shift = 0;
  if (system && position + 1 < model.positions())
    shift = model.order[static_cast<std::size_t>(position) + 1].offset;

  work.beam_records.clear();
  work.beam_end_values.clear();
  BuildBeamRecords(work.bearings, 0, own, 0, L, work.beam_records);
  work.own_beam_count = static_cast<std::int16_t>(work.beam_records.size());
  BuildBeamRecords(work.bearings, own, all, shift, L, work.beam_records);
  work.beam_count = static_cast<std::int16_t>(work.beam_records.size());
  work.beam_end_values.assign(static_cast<std::size_t>(work.own_beam_count), BeamEndValues{});

  for (BeamRecord& r : work.beam_records)
    if (ChooseArrangement(r)) wr.n_combinations = 3;

  work.beam_output_count = work.own_beam_count;
  const int first = work.load_segment_count;
  for (int b = 0; b < work.own_beam_count; ++b) {
    const BeamRecord& r = work.beam_records[static_cast<std::size_t>(b)];
    BeamEndValues& ev = work.beam_end_values[static_cast<std::size_t>(b)];
    LoadSegment s;
    s.x = r.x;
    s.length = r.length;
    const std::array<float, 2> rg = Reactions(r, r.dead_load[0], r.dead_load[1]);
    const std::array<float, 2> rq = Reactions(r, r.total_load[0], r.total_load[1]);
    const std::array<float, 2> rm = Reactions(r, r.governing_load[0], r.governing_load[1]);
    // Force of the stretch over the wall thickness; dividing by a block's length, as the merge
    // does, gives the stress.
    s.components[0] = (rg[0] + rg[1]) * r.length / d;
    s.components[1] = (rq[0] + rq[1]) * r.length / d;
    s.components[2] = (rm[0] + rm[1]) * r.length / d;
    ev.values = {rg[0], rg[1], rq[0], rq[1], rm[0], rm[1]};
    // An unloaded stretch gets no block, as with method 0, where the take-over sets the slab loads
    // to zero, but its end values are kept.
    const bool carries = std::any_of(s.components.begin(), s.components.end(),
                                     [](float c) { return std::fabs(c) >= 0.00001f; });
    if (carries && append_load_segment(work, s) < 0) throw Failed{kReactionsCheck, kNoRoom};
  }
  if (work.load_segment_count > first && merge_reaction_blocks(error, work, first) < 0)
    throw Failed{error.check_number, error.error_detail};
}

struct MergePoint {
  float x = 0;
  std::array<float, 3> left{};
  std::array<float, 3> right{};
};

}  // namespace

float determinant3(const std::array<float, 9>& m) {
  const float a = m[0], b = m[1], c = m[2], d = m[3], e = m[4], f = m[5], g = m[6], h = m[7], i = m[8];
  return a * e * i + b * f * g + c * d * h - c * e * g - b * d * i - a * f * h;
}

// Rewrites the blocks from index first on as stacked rectangles, component by component; entries
// before first are not touched. Until the points are built the list is unchanged, so running out
// of memory there loses no block.
std::int16_t merge_reaction_blocks(ErrorRecord& error, WallLoadWork& work, int first) {
  std::vector<MergePoint> pts;
  try {
    for (int i = first; i < work.load_segment_count; ++i) {
      const LoadSegment& s = work.load_segments[static_cast<std::size_t>(i)];
      if (!(s.length > kTol)) continue;
      MergePoint a, b;
      a.x = s.x;
      b.x = s.x + s.length;
      for (int c = 0; c < 3; ++c) {
        const float q = s.components[static_cast<std::size_t>(c)] / s.length;
        a.right[static_cast<std::size_t>(c)] = q;
        b.left[static_cast<std::size_t>(c)] = q;
      }
      pts.push_back(a);
      pts.push_back(b);
    }
  } catch (const std::bad_alloc&) {
    error.set(kMergeCheck, kNoRoom);
    return -1;
  }
  for (int i = first; i < work.load_segment_count; ++i)
    work.load_segments[static_cast<std::size_t>(i)] = LoadSegment{};
  work.load_segment_count = static_cast<std::int16_t>(first);

  for (std::size_t p = 0; p + 1 < pts.size(); ++p) {
    // The end of a stretch and the start of the next fall together: one point keeps the left value
    // of the first and the right value of the second. This needs the blocks in order of x.
    if (std::fabs(pts[p + 1].x - pts[p].x) <= 0.001f) {
      pts[p].right = pts[p + 1].right;
      pts.erase(pts.begin() + static_cast<std::ptrdiff_t>(p) + 1);
    }
  }

  constexpr float kEps = 0.001f;
  for (std::size_t c = 0; c < 3; ++c) {
    for (;;) {
      int open = -1, close = -1;
      for (std::size_t p = 0; p < pts.size(); ++p) {
        if (std::fabs(pts[p].left[c]) <= kEps && pts[p].right[c] > kEps) open = static_cast<int>(p);
        if (std::fabs(pts[p].right[c]) <= kEps && pts[p].left[c] > kEps) {
          close = static_cast<int>(p);
          break;
        }
      }
      if (close < 0 || open < 0 || open > close) break;
      // The lowest stress between open and close is peeled off over the whole run. 30 over 0 to 2
      // and 50 over 2 to 4 give 30 over 0 to 4, then 20 over 2 to 4.
      float e = pts[static_cast<std::size_t>(open)].right[c];
      for (int p = open; p <= close; ++p) {
        const MergePoint& q = pts[static_cast<std::size_t>(p)];
        if (q.left[c] > kEps) e = std::min(e, q.left[c]);
        if (q.right[c] > kEps) e = std::min(e, q.right[c]);
      }
      const float x0 = pts[static_cast<std::size_t>(open)].x, x1 = pts[static_cast<std::size_t>(close)].x;
      const float value = (x1 - x0) * e;
      bool placed = false;
      if (c > 0) {
        for (int i = first; i < work.load_segment_count; ++i) {
          LoadSegment& s = work.load_segments[static_cast<std::size_t>(i)];
          if (std::fabs(s.x - x0) <= kTol && std::fabs(s.length - (x1 - x0)) <= kTol) {
            s.components[c] = value;
            placed = true;
            break;
          }
        }
      }
      if (!placed) {
        LoadSegment s;
        s.x = x0;
        s.length = x1 - x0;
        s.components[c] = value;
        if (append_load_segment(work, s) < 0) {
          error.set(kMergeCheck, kNoRoom);
          return -1;
        }
      }
      for (int p = open; p <= close; ++p) {
        MergePoint& q = pts[static_cast<std::size_t>(p)];
        q.left[c] -= e;
        q.right[c] -= e;
        // Sets the outer sides, which were 0 and are now negative, and rounding remainders back to
        // 0; the search for the next run relies on it.
        if (q.left[c] < kEps) q.left[c] = 0;
        if (q.right[c] < kEps) q.right[c] = 0;
      }
    }
  }
  return 0;
}

std::int16_t compute_ceiling_reactions(WallModel& model, ErrorRecord& error, WallLoadWork& work,
                                       int position) {
  try {
    Reactions(model, error, work, position);
  } catch (const Failed& e) {
    error.set(e.check, e.reason);
    return -1;
  } catch (const std::bad_alloc&) {
    error.set(kReactionsCheck, kNoRoom);
    return -1;
  }
  return 0;
}

}  // namespace vx::masonry
