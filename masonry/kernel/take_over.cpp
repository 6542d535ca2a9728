// Load take-over of one wall: its point loads (own concentrated loads and
// lintel bearings), its division into wall segments by lateral support, the
// strips of every segment and the slab bearings on its head and at its foot.
#include <algorithm>
#include <cmath>
#include <new>

#include "masonry/kernel/arb8_writer.h"
#include "masonry/kernel/keyword_input.h"
#include "masonry/kernel/wall_loads.h"

namespace vx::masonry {
namespace {

// Prepares one wall for the load and design steps: concentrated loads become point loads, the wall
// is cut into segments by its lateral support, and the slab bearings are listed. In system mode,
// cross-wall faces and opening edges become coded points that are sorted, merged where they
// coincide, paired to cross-wall centres and classified; the types yield segments, whose gaps are
// closed and which are split at small openings. A separate wall takes its type from its support
// code. The helpers throw Failed, which take_over_loads turns into the error record; the segments
// are stored after the last such check.
constexpr float kTol = kPositionTolerance;
constexpr int kMaxOpenings = 9;  // the edge-point codes carry the opening in one digit

struct Failed {
  std::int16_t check;
  std::int16_t reason;
};

int LastDigit(int code) { return code % 10; }
// Edge codes are sums of parts: a cross wall adds 100 at its start and 10 at its end, opening j
// adds 100 * j + 101 at its start and 10 * j + 12 at its end. Opening 1 thus gives 201 and 22. The
// last digit tells the kind of edge; where an opening begins, the hundreds give its number,
// counted from 1.
int Hundreds(int code) { return (code / 100) % 10; }

float LargestCeilingThickness(const WallRecord& w) {
  float t = 0;
  for (const Ceiling& c : w.ceilings) t = std::max(t, c.thickness);
  return t;
}

bool IsSmallOpening(const WallRecord& w, const Opening& o) {
  const float h = w.height, l = w.length;
  return o.height < h / 4 && o.width < l / 4 && o.width * o.height < h * l / 10;
}

// The values the take-over divides by or loops over.
void CheckWallValues(const WallModel& m, const WallRecord& w, int position) {
  // Written as not-greater so that a value that is not a number is rejected as well.
  bool bad = !(w.length > kTol) || !(w.height > kTol) || !(w.thickness > kTol) ||
             w.spread_angle < 1 || w.spread_angle > 90 ||
             static_cast<int>(w.openings.size()) > kMaxOpenings;
  if (m.mode == 1) bad = bad || !(m.order[position].strip_width > kTol);
  // An opening of no width or a negative size has no edges to type.
  for (const Opening& o : w.openings)
    bad = bad || !(o.width > kTol) || !(o.height >= 0) || !(o.lintel_bearing >= 0);
  if (bad) throw Failed{kTakeOverCheck, kBadWallValue};
}

// Step 2: a concentrated "vG" load wider than 2d becomes a line load, a
// narrower line load a concentrated one. Returns the concentrated count.
int NormaliseLoads(WallRecord& w) {
  const float d = w.thickness;
  int n = 0;
  for (WallLoad& l : w.loads) {
    if (l.code != 0) continue;
    const float b = l.width;
    // Widths within the tolerance of 2d keep their kind. After conversion a load no longer meets
    // either condition, so a second run over the same wall record changes nothing.
    if (l.kind == 1 && b > 2 * d + kTol) {
      l.kind = 0;
      // A concentrated load is placed by its centre, a line load by its start. 60 at x = 3 over a
      // width of 1.5 becomes 40 per metre from 2.25 on.
      l.x -= b / 2;
      const float g = l.g_start / b, p = l.p_start / b;
      l.g_start = l.g_end = g;
      l.p_start = l.p_end = p;
    } else if (l.kind != 1 && b < 2 * d - kTol) {
      l.kind = 1;
      l.x += b / 2;
      const float g = (l.g_start + l.g_end) * b / 2, p = (l.p_start + l.p_end) * b / 2;
      l.g_start = g;
      l.p_start = p;
    }
    if (l.kind == 1) ++n;
  }
  return n;
}

struct EdgePoints {
  std::vector<float> x;
  std::vector<std::int16_t> code;
  void add(float p, int c) {
    x.push_back(p);
    code.push_back(static_cast<std::int16_t>(c));
  }
  void erase(std::size_t k) {
    x.erase(x.begin() + static_cast<std::ptrdiff_t>(k));
    code.erase(code.begin() + static_cast<std::ptrdiff_t>(k));
  }
};

// Step 6, the cross walls: overlapping faces merge into one interval.
void AddCrossWallPoints(const WallRecord& w, EdgePoints& pts) {
  std::vector<std::array<float, 2>> iv;
  for (const CrossWall& c : w.cross_walls) {
    if (!(c.width > 0)) continue;
    const float s = c.x, e = c.x + c.width;
    bool dropped = false;
    for (auto& o : iv) {
      if (s < o[0] + kTol && e > o[0] - kTol) {
        o[0] = s;
        o[1] = std::max(o[1], e);
        dropped = true;
        break;
      }
      if (s > o[0] - kTol && s < o[1] + kTol) {
        o[1] = std::max(o[1], e);
        dropped = true;
        break;
      }
    }
    if (!dropped) iv.push_back({s, e});
  }
  for (const auto& o : iv) {
    pts.add(o[0], 100);
    pts.add(o[1], 10);
  }
}

// Step 6, the lintel bearings beside the openings, cleaned: bearings are
// kept inside the wall (a bearing clipped to nothing stands outside it and
// is dropped), the two bearings of a pier of zero width go, bearings that
// overlap at one level make the wall fail.
void AddLintelBearings(const WallRecord& w, std::vector<PointLoad>& loads) {
  const float l = w.length;
  std::vector<PointLoad> b;
  for (const Opening& o : w.openings) {
    PointLoad left, right;
    left.x = o.x - o.lintel_bearing;
    right.x = o.x + o.width;
    left.width = right.width = o.lintel_bearing;
    left.level = right.level = o.top_depth + 0.002f;
    b.push_back(left);
    b.push_back(right);
  }
  std::vector<bool> keep(b.size(), true);
  for (PointLoad& p : b) {
    // Clipping at the wall start: a bearing at -0.1 with width 0.25 keeps 0.15 from 0 on. The
    // width can turn negative, and the bearing is then dropped at the end.
    if (p.x < 0) {
      p.width += p.x;
      p.x = 0;
    }
    if (p.x + p.width > l) p.width = l - p.x;
  }
  // Pairs the right bearing of an opening with the left one of the next, which sit at an odd index
  // and the even one after it; this takes the openings to be in order of x.
  for (std::size_t j = 1; j + 1 < b.size(); j += 2) {
    const PointLoad& r = b[j];
    const PointLoad& next = b[j + 1];
    if (std::fabs(r.level - next.level) > kTol) continue;
    const float next_end = next.x + next.width, r_end = r.x + r.width;
    if (std::fabs(r.x - next_end) <= kTol) {
      keep[j] = keep[j + 1] = false;
    } else if (next.x < r_end - kTol && next_end > r.x + kTol) {
      throw Failed{kTakeOverCheck, 5};
    }
  }
  for (std::size_t j = 0; j < b.size(); ++j)
    if (keep[j] && b[j].width > kTol) loads.push_back(b[j]);
}

// Step 7: the faces of cross walls and the edges of openings pair up.
void PairPoints(const WallRecord& w, EdgePoints& pts) {
  const float l = w.length;
  for (std::size_t k = 0; k + 1 < pts.x.size(); ++k) {
    const int c = pts.code[k], next = pts.code[k + 1];
    const int last = LastDigit(c), next_last = LastDigit(next);
    int merged = -1;
    // Last digits after pairing: 0 is a cross wall on its own, 4 one with an opening on its right,
    // 5 one with an opening on its left, 6 one with openings on both sides or with an opening and
    // an end of the wall. 112, an opening end on a cross-wall start, followed by 10 becomes 115
    // inside the wall.
    if (last == 0) {
      if (Hundreds(c) == 0) throw Failed{kEdgeCheck, 1};
      if (next_last == 0)
        merged = c;
      else if (next_last == 1)
        merged = next + (pts.x[k] <= kTol ? 5 : 3);
      else
        throw Failed{kTakeOverCheck, 1};
    } else if (last == 2 && Hundreds(c) != 0) {
      if (next_last == 0)
        merged = c + (pts.x[k + 1] >= l - kTol ? 4 : 3);
      else if (next_last == 1)
        merged = next + 5;
      else
        throw Failed{kTakeOverCheck, 1};
    } else if (last >= 4) {
      throw Failed{kTakeOverCheck, 1};
    }
    // The two faces become one point at the cross wall's centre, so intervals run between centre
    // lines.
    if (merged >= 0) {
      pts.x[k] = (pts.x[k] + pts.x[k + 1]) / 2;
      pts.code[k] = static_cast<std::int16_t>(merged);
      pts.erase(k + 1);
    }
  }
}

// clear_length keeps the length given here. Closing gaps and splitting change the length alone, so
// the buckling check still sees the width of the part as first built.
WallSegment Part(float x, float length, int support, float safety) {
  WallSegment s;
  s.x = x;
  s.length = length;
  s.clear_length = length;
  s.support = static_cast<std::int16_t>(support);
  s.safety_factor = safety;
  return s;
}

// Step 9: the parts of every typed interval.
std::vector<WallSegment> BuildSegments(const WallRecord& w, const std::vector<float>& x,
                                       const std::vector<std::int16_t>& type, int count,
                                       int reserve) {
  const float d = w.thickness, d15 = 15 * d, d30 = 30 * d;
  std::vector<WallSegment> s;
  s.reserve(static_cast<std::size_t>(reserve));
  for (std::size_t k = 0; k + 1 < x.size(); ++k) {
    const float x0 = x[k], x1 = x[k + 1], L = x1 - x0;
    // Sections below 0.1 square metres get the higher safety factor: 0.4 by 0.24 is 0.096 and
    // takes 2.5.
    const float sf = L * d < 0.1f ? 2.5f : 2.0f;
    switch (const int t = type[k]) {
      case 0: s.push_back(Part(x0, L, 0, sf)); break;
      case 1: s.push_back(Part(x0, L, 1, sf)); break;
      case 2:
      case 4: s.push_back(Part(x0, L, 2, sf)); break;
      case 6: s.push_back(Part(x0, L, 3, sf)); break;
      // Only the 15d next to a held edge count as held on that side, the rest falls back to
      // support 1. At d = 0.24 a type 7 interval of 9 gives 3.6, 1.8 and 3.6.
      case 3:
        s.push_back(Part(x0, d15, 2, sf));
        s.push_back(Part(x0 + d15, L - d15, 1, sf));
        break;
      case 5:
        s.push_back(Part(x0, L - d15, 1, sf));
        s.push_back(Part(x1 - d15, d15, 2, sf));
        break;
      case 7:
        s.push_back(Part(x0, d15, 2, sf));
        s.push_back(Part(x0 + d15, L - d30, 1, sf));
        s.push_back(Part(x1 - d15, d15, 2, sf));
        break;
      case 8:
        s.push_back(Part(x0, L / 2, 2, sf));
        s.push_back(Part(x1 - L / 2, L / 2, 2, sf));
        break;
      default: {
        const int j = t - 9;
        if (j < 0 || j >= static_cast<int>(w.openings.size())) throw Failed{kTakeOverCheck, 2};
        const Opening& o = w.openings[static_cast<std::size_t>(j)];
        s.push_back(Part(o.x, o.width, 5 + j, o.width * d < 0.1f ? 2.5f : 2.0f));
      }
    }
  }
  if (static_cast<int>(s.size()) != count) throw Failed{kEdgeCheck, 3};
  return s;
}

// Step 10: the segments cover the wall without gaps.
void CloseGaps(std::vector<WallSegment>& s, float l) {
  if (s.empty()) return;
  if (s.front().x > kTol) {
    s.front().length += s.front().x;
    s.front().x = 0;
  }
  for (std::size_t i = 0; i + 1 < s.size(); ++i) {
    WallSegment& a = s[i];
    WallSegment& b = s[i + 1];
    const float gap = b.x - (a.x + a.length);
    if (gap <= kTol) continue;
    // Openings keep their own edges while the points lie on cross-wall centres, which leaves gaps.
    // The wall part beside the opening takes the gap: with a cross wall from 3.0 to 3.24 and an
    // opening at 3.24, the end of the part before moves from 3.12 to 3.24.
    if (a.support < 4) {
      a.length = b.x - a.x;
    } else {
      b.length += gap;
      b.x = a.x + a.length;
    }
  }
  s.back().length = l - s.back().x;
}

// Step 11: a small opening inside a segment held at its edges splits it.
void SplitAtSmallOpenings(const WallRecord& w, std::vector<WallSegment>& s) {
  for (std::size_t i = 0; i < s.size(); ++i) {
    if (s[i].support > 3) continue;
    std::size_t c = i;
    for (const Opening& o : w.openings) {
      if (!IsSmallOpening(w, o)) continue;
      const float x = s[c].x, end = x + s[c].length, oe = o.x + o.width;
      // The opening must begin inside the piece at c. After a split c moves on to the last piece,
      // so a later opening is tested against that one; this needs the openings in ascending x.
      if (!(o.x > x + kTol && o.x < end - kTol)) continue;
      s[c].length = o.x - x;
      WallSegment part = s[c];
      part.x = o.x;
      // 0 to 5 with an opening from 2 to 2.5 becomes 0 to 2, 2 to 2.5 and 2.5 to 5; the pieces
      // keep support and safety factor.
      if (oe < end - kTol) {
        part.length = o.width;
        WallSegment rest = s[c];
        rest.x = oe;
        rest.length = end - oe;
        s.insert(s.begin() + static_cast<std::ptrdiff_t>(c) + 1, {part, rest});
        c += 2;
      } else {
        part.length = end - o.x;
        s.insert(s.begin() + static_cast<std::ptrdiff_t>(c) + 1, part);
        const std::size_t next = c + 2;
        if (next < s.size()) {
          // The opening runs past the segment's end, so the stretch it takes up in the next
          // segment is cut off as a piece of its own, at most that whole segment.
          const float into = std::min(oe - end, s[next].length);
          if (into > kTol) {
            WallSegment under = s[next];
            under.x = end;
            under.length = into;
            s[next].x += into;
            s[next].length -= into;
            s.insert(s.begin() + static_cast<std::ptrdiff_t>(next), under);
          }
        }
        c += 1;
      }
    }
    i = c;
  }
  s.erase(std::remove_if(s.begin(), s.end(), [](const WallSegment& g) { return g.length < kTol; }),
          s.end());
}

int StripCount(const WallModel& m, const WallSegment& s, int position) {
  if (m.mode != 1) return 1;
  const float sw = m.order[position].strip_width;
  const float need = s.length - kTol;
  // Tested before the conversion to int, which is undefined for a value out of range.
  if (!(need / sw <= static_cast<float>(kMaxStrips) + 1)) throw Failed{kTakeOverCheck, kNoRoom};
  // Ends at the smallest count whose strips more than cover the length less the tolerance; the
  // steps down and up absorb rounding in the division.
  int c = std::max(1, static_cast<int>(need / sw));
  while (c > 1 && sw * static_cast<float>(c - 1) > need) --c;
  while (!(sw * static_cast<float>(c) > need)) ++c;
  // Strips narrower than 0.24 are avoided by taking one fewer: 0.6 at a strip width of 0.25 needs
  // 3 strips of 0.2 and gets 2 of 0.3.
  if (c > 1 && s.length / static_cast<float>(c) < 0.24f - kTol) --c;
  if (c > kMaxStrips) throw Failed{kTakeOverCheck, kNoRoom};
  return c;
}

// Step 14, separate wall: the slabs of its own OB and UN description.
void SeparateWallBearings(const WallRecord& w, WallLoadWork& work) {
  struct Slab {
    float span, g, p;
    std::int16_t code;
    bool left;
  };
  const Slab above[2] = {{w.above_left_span, w.above_left_dead, w.above_left_live, w.above_left_code, true},
                         {w.above_right_span, w.above_right_dead, w.above_right_live, w.above_right_code, false}};
  const Slab below[2] = {{w.below_left_span, w.below_left_dead, w.below_left_live, w.below_left_code, true},
                         {w.below_right_span, w.below_right_dead, w.below_right_live, w.below_right_code, false}};
  auto add = [&](const Slab& s, float thickness) {
    if (!(s.span > kTol)) return false;
    CeilingBearing b;
    b.x = 0;
    b.length = w.length;
    b.span = s.span;
    b.thickness = thickness;
    b.dead_load = s.g;
    b.total_load = s.g + s.p;
    // The added 3 marks the left side; building the beam records takes it off again.
    b.edge_code = static_cast<std::int16_t>(s.code + (s.left ? 3 : 0));
    work.bearings.push_back(b);
    return true;
  };
  int own = 0;
  for (const Slab& s : above) own += add(s, w.above_slab_thickness) ? 1 : 0;
  for (const Slab& s : below) add(s, w.below_slab_thickness);
  work.own_bearing_count = static_cast<std::int16_t>(own);
  work.bearing_count = static_cast<std::int16_t>(work.bearings.size());
}

void TakeOver(WallModel& m, ErrorRecord& error, WallLoadWork& work, int position, Arb8File& f) {
  WallRecord& w = m.wall_at(position);
  WallWorkRecord& r = m.work[static_cast<std::size_t>(position)];
  const bool system = m.mode == 1;
  const int n_positions = m.positions();

  // Step 1: the five message slots start empty.
  const std::int16_t error_class = error.error_class;
  error.check_number = 0;
  error.error_detail = 0;
  for (int j = 0; j < arb8::kWarningSlots; ++j) record_check_warning(f, error, position, j, 0);
  r.n_combinations = 2;
  CheckWallValues(m, w, position);

  const float d = w.thickness, h = w.height, l = w.length;
  // Steps 2 and 3: the own concentrated loads.
  const int n = NormaliseLoads(w);
  std::vector<PointLoad> loads;
  loads.reserve(static_cast<std::size_t>(n) + 2 * w.openings.size() + 2);
  for (const WallLoad& a : w.loads) {
    if (a.code != 0 || a.kind != 1) continue;
    PointLoad p;
    p.x = a.x - a.width / 2;
    p.width = a.width;
    p.level = a.level;
    p.stress[0] = a.g_start / d;
    p.stress[1] = p.stress[2] = (a.g_start + a.p_start) / d;
    loads.push_back(p);
  }
  if (static_cast<int>(loads.size()) != n) throw Failed{kTakeOverCheck, 6};

  // Step 4.
  if (system) {
    r.storey_height = h + LargestCeilingThickness(w) / 2;
    if (position + 1 < n_positions) r.storey_height += LargestCeilingThickness(m.wall_at(position + 1)) / 2;
  } else {
    r.storey_height = h + (w.above_slab_thickness + w.below_slab_thickness) / 2;
  }

  // Steps 5 to 8: the edge points and the types of the intervals between.
  EdgePoints pts;
  int small_count = 0;
  int count = 0;
  if (!system) {
    static constexpr std::int16_t kTypes[] = {0, 1, 2, 6};
    if (w.support_code < 0 || w.support_code > 3) throw Failed{kTakeOverCheck, 3};
    pts.add(0, 0);
    pts.add(l, 0);
    pts.code[0] = kTypes[w.support_code];
    count = 1;
  } else {
    AddCrossWallPoints(w, pts);
    std::int16_t mask = 0;
    for (std::size_t j = 0; j < w.openings.size(); ++j) {
      const Opening& o = w.openings[j];
      if (IsSmallOpening(w, o)) {
        mask = static_cast<std::int16_t>(mask | (1 << j));
        ++small_count;
      } else {
        pts.add(o.x, 100 * static_cast<int>(j) + 101);
        pts.add(o.x + o.width, 10 * static_cast<int>(j) + 12);
      }
    }
    if (mask != 0) {
      error.error_class = 1001;
      error.check_number = kTakeOverCheck;
      error.error_detail = mask;
    }
    AddLintelBearings(w, loads);
    if (!pts.x.empty()) sort_with_codes(static_cast<int>(pts.x.size()), pts.x.data(), pts.code.data());
    for (std::size_t k = 1; k < pts.x.size();) {
      // Coinciding edges become one point with the sum of their codes, such as 10 + 101 = 111 for
      // an opening that starts at a cross wall's end face or 12 + 201 = 213 for two touching
      // openings.
      if (pts.x[k] - pts.x[k - 1] < kTol) {
        pts.code[k - 1] = static_cast<std::int16_t>(pts.code[k - 1] + pts.code[k]);
        pts.erase(k);
      } else {
        ++k;
      }
    }
    // A wall without a cross wall or opening at its start has a free edge there, coded like the
    // end of an opening; a free far end gets 1, like the start of one.
    if (pts.x.empty() || pts.x.front() > kTol) {
      pts.x.insert(pts.x.begin(), 0.0f);
      pts.code.insert(pts.code.begin(), 2);
    }
    if (pts.x.back() < l - kTol) pts.add(l, 1);
    PairPoints(w, pts);
    count = classify_support_intervals(w, pts.x, pts.code);
    if (count < 0) throw Failed{kTakeOverCheck, 2};
  }
  // The message slot 3: the small openings, or zeros.
  record_check_warning(f, error, position, 3, 0);
  error.error_class = error_class;

  // Steps 9 to 11: the segments.
  std::vector<WallSegment> segs = BuildSegments(w, pts.x, pts.code, count, count + 2 * small_count);
  CloseGaps(segs, l);
  SplitAtSmallOpenings(w, segs);

  // Steps 12 and 13: strips and plate records.
  int plates = 0;
  // Room for the records of the load steps: two for a load of code 1, one for code 3, two for
  // earth pressure.
  for (const WallLoad& a : w.loads) plates += a.code == 1 ? 2 : a.code == 3 ? 1 : 0;
  const bool earth = w.basement_flag == 1;
  if (earth) plates += 2;
  for (WallSegment& s : segs) {
    s.earth_pressure = earth ? 1 : 0;
    s.strip_count = static_cast<std::int16_t>(StripCount(m, s, position));
    s.strips.assign(static_cast<std::size_t>(s.strip_count), SegmentStrip{});
    if (s.support == 3 && plates > 0) s.plate_loads.assign(static_cast<std::size_t>(plates), SegmentPlateLoad{});
  }

  r.segments = std::move(segs);
  r.n_segments = static_cast<std::int16_t>(r.segments.size());
  r.point_loads = std::move(loads);
  r.n_point_loads = static_cast<std::int16_t>(r.point_loads.size());
  r.n_combinations_used = static_cast<std::int16_t>(n);

  // Step 14: the slab bearings.
  work.bearings.clear();
  work.own_bearing_count = 0;
  work.bearing_count = 0;
  if (system) {
    collect_slab_bearings(m, work, m.order[position].wall, 0);
    if (position + 1 < n_positions) collect_slab_bearings(m, work, m.order[position + 1].wall, 1);
  } else {
    SeparateWallBearings(w, work);
  }

  // Step 15.
  r.method = w.type_code == 2 ? 1 : w.type_code;
  // Spans, thicknesses and edge codes stay, so beam records are still built, but the slabs put no
  // load blocks on the wall.
  if (r.method == 0)
    for (CeilingBearing& b : work.bearings) b.dead_load = b.total_load = 0;
}

}  // namespace

int classify_support_intervals(const WallRecord& wall, const std::vector<float>& points,
                               std::vector<std::int16_t>& codes) {
  const float d = wall.thickness;
  int parts = 0;
  for (std::size_t k = 0; k + 1 < points.size(); ++k) {
    const int a = LastDigit(codes[k]), b = LastDigit(codes[k + 1]);
    const float L = points[k + 1] - points[k];
    int type = -1, n = 1;
    // a describes the left end of the interval, b the right. A rest narrower than 0.24 is not made
    // a part: at d = 0.24 lengths up to 7.2 stay whole, up to 7.44 are halved, and longer ones get
    // a middle part.
    if ((a == 0 || a == 5) && (b == 0 || b == 4)) {
      if (L <= 30 * d + kTol)
        type = 6;
      else if (L <= 30 * d + (0.24f - kTol))
        type = 8, n = 2;
      else
        type = 7, n = 3;
    } else if ((a == 0 || a == 5) && b == 1) {
      if (L <= 15 * d + (0.24f - kTol))
        type = 2;
      else
        type = 3, n = 2;
    } else if (a == 2 && (b == 0 || b == 4)) {
      if (L <= 15 * d + (0.24f - kTol))
        type = 4;
      else
        type = 5, n = 2;
    } else if (a == 2 && b == 1) {
      type = 1;
    } else if ((a == 1 || a == 3 || a == 4 || a == 6) && (b == 2 || b == 3 || b == 5 || b == 6)) {
      const int j = Hundreds(codes[k]) - 1;
      if (j < 0) return -1;
      type = 9 + j;
    } else {
      return -1;
    }
    codes[k] = static_cast<std::int16_t>(type);
    parts += n;
  }
  return parts;
}

float slab_corner_angle(int a, int b) {
  static constexpr float kAngle[3][3] = {{45, 60, 90}, {30, 45, 90}, {90, 90, 0}};
  if (a < 0 || a > 2 || b < 0 || b > 2) return 0;
  return kAngle[a][b];
}

float slab_share(const std::array<std::int16_t, 4>& c, int side, float b, float l) {
  // A is the slab edge on this wall, O the one opposite; c[1] and c[3] are the lateral edges.
  const int A = side == 0 ? c[2] : c[0];
  const int O = side == 0 ? c[0] : c[2];
  const float a1 = slab_corner_angle(A, c[1]), a2 = slab_corner_angle(A, c[3]);
  const float a3 = slab_corner_angle(O, c[1]), a4 = slab_corner_angle(O, c[3]);
  const float kx = static_cast<float>((c[1] + c[3]) * (c[1] + c[3]) + 1);
  const float ky = static_cast<float>((A + O) * (A + O) + 1);
  const float b4 = b * b * b * b, l4 = l * l * l * l;
  auto ratio = [](float num, float den) { return den > 0 ? num / den : 0.0f; };
  if (a1 == 90 && a2 == 90 && a3 == 0 && a4 == 0) return 1;
  // Stands before the next test, which four right angles would also meet.
  if (a1 == 90 && a2 == 90 && a3 == 90 && a4 == 90) return 1;
  if ((a1 == 90 && a4 == 90) || (a2 == 90 && a3 == 90)) return ratio(b4, l4 + b4);
  if ((a1 == 90 && a3 == 90) || (a2 == 90 && a4 == 90)) return ratio(17 * b4, 17 * b4 + ky * l4);
  if (a3 == 90 && a4 == 90) return ratio(kx * b4, 17 * l4 + kx * b4);
  return ratio(kx * b4, kx * b4 + ky * l4);
}

std::int16_t collect_slab_bearings(const WallModel& model, WallLoadWork& work, int wall, int layer) {
  const WallRecord& w = model.walls[static_cast<std::size_t>(wall)];
  const float L = w.length;
  for (const Ceiling& c : w.ceilings) {
    float xs = c.x, xe = c.x + c.length, ss = xs, se = xe;
    for (const CrossWall& q : w.cross_walls) {
      if (q.side != c.side) continue;
      const float cw = q.width;
      if (std::fabs(q.x - xe) <= kTol) {
        // The bearing is carried on to the cross wall's centre. At the wall's end it covers the
        // whole cross wall, while the width used for the load share still stops at the centre.
        if (q.x + cw <= L - kTol) {
          xe += cw / 2;
          se = xe;
        } else {
          se = xe + cw / 2;
          xe += cw;
        }
      }
      if (std::fabs(q.x + cw - xs) <= kTol) {
        if (q.x >= kTol) {
          xs -= cw / 2;
          ss = xs;
        } else {
          ss = xs - cw / 2;
          xs -= cw;
        }
      }
    }
    CeilingBearing b;
    b.x = xs;
    b.length = xe - xs;
    b.span = c.span;
    b.thickness = c.thickness;
    b.share = slab_share(c.edge_codes, c.side, se - ss, c.span);
    b.dead_load = b.share * c.dead_load;
    b.total_load = b.share * (c.dead_load + c.live_load);
    // The code of the far edge, opposite the wall, since the reactions need to know how the span
    // ends there.
    b.edge_code = static_cast<std::int16_t>(c.side == 0 ? c.edge_codes[0] + 3 : c.edge_codes[2]);
    work.bearings.push_back(b);
  }
  const auto n = static_cast<std::int16_t>(work.bearings.size());
  // Layer 0 has to be collected first, as the own count is taken from the list's length.
  if (layer == 0) work.own_bearing_count = n;
  work.bearing_count = n;
  return 0;
}

// Returns -1 as well when the wall passed its checks but the result file failed.
std::int16_t take_over_loads(WallModel& model, ErrorRecord& error, WallLoadWork& work, int position,
                             Arb8File& arb8) {
  try {
    TakeOver(model, error, work, position, arb8);
  } catch (const Failed& e) {
    error.set(e.check, e.reason);
    return -1;
  } catch (const std::bad_alloc&) {
    error.set(kTakeOverCheck, kNoRoom);
    return -1;
  }
  return arb8.failed() ? -1 : 0;
}

}  // namespace vx::masonry
