// The records of the result file "arb8": their fields in file order and
// their little-endian encoding. Every record lists its fields once, in
// fields(); the encoder, the decoder and the text dump all walk that list.
//
// File header (bytes 0-123): WallCount, MaxCombinationCount, ten
// WallStatusRecords at 4 + 8i, ten WallBlockOffsets at 84 + 4i. A wall
// block at B0 (n segments, k cuts, K = 4(n + k)): FailureRecord at B0,
// WarningSlots at B0 + 40 + 8j, SegmentCount and CutCount at B0 + 80, the
// EntryTable at B0 + 84 (k + 8 + n int32), the WallSummary at B0 + 116 + K,
// BearingCount (twice) at B0 + 216 + K, the SlabBearingRecords from
// B0 + 220 + K, then the CutRecords, the three LevelRecords, the
// SegmentRecords with the GoverningSegments after the last one, and the
// five lists, each behind its count written twice.
#pragma once

#include <array>
#include <cmath>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/le.h"

namespace vx::masonry::arb8 {

// ---- layout constants ------------------------------------------------------

constexpr int kMaxWalls = 10;
constexpr std::int32_t kHeaderSize = 124;
constexpr std::int32_t kErrorFormSize = 14;
constexpr std::int32_t StatusOffset(int wall) { return 4 + 8 * wall; }
constexpr std::int32_t BlockOffsetSlot(int wall) { return 84 + 4 * wall; }
constexpr std::int32_t PlaceholderOffset(int wall) { return kHeaderSize + 80 * wall; }

constexpr std::int32_t kFailureRecordSize = 24;
constexpr std::int32_t WarningOffset(int slot) { return 40 + 8 * slot; }
constexpr int kWarningSlots = 5;
constexpr std::int32_t kCountsOffset = 80;  // SegmentCount; CutCount at +82
constexpr std::int32_t EntryOffset(int e) { return 84 + 4 * e; }
constexpr std::int32_t kSummaryBase = 116;    // + K
constexpr std::int32_t kSummarySize = 100;
constexpr std::int32_t kBearingCountBase = 216;  // + K
constexpr std::int32_t kFrameBase = 220;         // + K: the first SlabBearingRecord
constexpr std::int32_t kBearingSize = 80;
constexpr std::int32_t kCutItemSize = 52;
constexpr std::int32_t kLevelItemSize = 32;
constexpr std::int32_t kSegmentHeadSize = 32;
constexpr std::int32_t kCombinationSize = 280;
constexpr std::int32_t kStripTableSize = 120;
constexpr std::int32_t kGoverningSize = 8;
constexpr std::int32_t SegmentRecordSize(int strips, int combinations) {
  return kSegmentHeadSize + kCombinationSize * strips * combinations + kStripTableSize;
}
// K of a block with n segments and k cuts.
constexpr std::int32_t EntryBytes(int n, int k) { return 4 * (n + k); }

// ---- field visitors --------------------------------------------------------

// Writes the fields a record visits.
struct FieldEncoder {
  ByteWriter& w;
  void operator()(const char*, std::int16_t& v) { w.i16(v); }
  void operator()(const char*, std::int32_t& v) { w.i32(v); }
  void operator()(const char*, float& v) { w.f32(v); }
  template <class T, std::size_t N>
  void operator()(const char* name, std::array<T, N>& a) {
    for (auto& v : a) (*this)(name, v);
  }
};

// Reads the fields a record visits; the reader stays failed on short data.
struct FieldDecoder {
  ByteReader& r;
  void operator()(const char*, std::int16_t& v) { r.i16(v); }
  void operator()(const char*, std::int32_t& v) { r.i32(v); }
  void operator()(const char*, float& v) { r.f32(v); }
  template <class T, std::size_t N>
  void operator()(const char* name, std::array<T, N>& a) {
    for (auto& v : a) (*this)(name, v);
  }
};

// Finds the reals of a record that are not finite; with `clear` it sets
// them to 0.
struct FiniteCheck {
  bool clear = false;
  bool finite = true;
  void operator()(const char*, std::int16_t&) {}
  void operator()(const char*, std::int32_t&) {}
  void operator()(const char*, float& v) {
    if (std::isfinite(v)) return;
    finite = false;
    if (clear) v = 0;
  }
  template <class T, std::size_t N>
  void operator()(const char* name, std::array<T, N>& a) {
    for (auto& v : a) (*this)(name, v);
  }
};
// Whether every real of r is finite; with clear, those that are not become 0.
template <class R>
bool AllFinite(R& r, bool clear = false) {
  FiniteCheck c{clear};
  r.fields(c);
  return c.finite;
}

template <class R>
void EncodeRecord(ByteWriter& w, R r) {
  r.fields(FieldEncoder{w});
}
template <class R>
std::string EncodeRecord(const R& r) {
  std::string out;
  ByteWriter w(out);
  EncodeRecord(w, r);
  return out;
}
template <class R>
bool DecodeRecord(ByteReader& r, R& out) {
  out.fields(FieldDecoder{r});
  return r.ok();
}

// ---- header ----------------------------------------------------------------

// With result code 0 the three error words carry the wall's finding: a
// failed check (1001, 4, sub-code) or the message that kept the wall from its
// design (see driver.h).
struct WallStatusRecord {
  std::int16_t result_code = 0;  // 0 calculated, -1 ended with an error
  std::int16_t error_class = 0;
  std::int16_t error_group = 0;
  std::int16_t error_detail = 0;
  template <class V> void fields(V&& v) {
    v("ResultCode", result_code);
    v("ErrorClass", error_class);
    v("ErrorGroup", error_group);
    v("ErrorDetail", error_detail);
  }
  friend bool operator==(const WallStatusRecord&, const WallStatusRecord&) = default;
};

struct FileHeader {
  std::int16_t wall_count = 0;
  std::int16_t max_combination_count = 0;
  std::array<WallStatusRecord, kMaxWalls> status{};
  std::array<std::int32_t, kMaxWalls> block_offset{};
  template <class V> void fields(V&& v) {
    v("WallCount", wall_count);
    v("MaxCombinationCount", max_combination_count);
    for (auto& s : status) s.fields(v);
    v("WallBlockOffset", block_offset);
  }
};

// The 14 bytes of a file whose keyword input failed: four zero bytes, the
// reader's status and the error record.
struct InputErrorForm {
  std::int32_t zero = 0;
  std::int16_t status = 0;
  std::int16_t error_class = 0;
  std::int16_t check_number = 0;
  std::int16_t error_detail = 0;
  std::int16_t line = 0;
  template <class V> void fields(V&& v) {
    v("Zero", zero);
    v("Status", status);
    v("ErrorClass", error_class);
    v("CheckNumber", check_number);
    v("ErrorDetail", error_detail);
    v("LineNumber", line);
  }
};

// ---- wall block ------------------------------------------------------------

struct FailureRecord {
  std::array<std::int16_t, 4> position{};  // segment, strip, combination, place code
  std::array<float, 4> values{};           // value, limit, two further values
  template <class V> void fields(V&& v) {
    v("Segment", position[0]);
    v("Strip", position[1]);
    v("Combination", position[2]);
    v("PlaceCode", position[3]);
    v("Value", values[0]);
    v("Limit", values[1]);
    v("Value3", values[2]);
    v("Value4", values[3]);
  }
};

struct WarningSlot {
  std::int16_t error_group = 0;
  std::int16_t error_detail = 0;
  std::int32_t zero = 0;
  template <class V> void fields(V&& v) {
    v("ErrorGroup", error_group);
    v("ErrorDetail", error_detail);
    v("Zero", zero);
  }
};

struct WallSummary {
  std::int16_t wall_index = 0;
  std::int16_t method = 0;
  std::int16_t combination_count = 0;
  std::int16_t table_class = 0;
  std::int16_t mortar_index = 0;
  std::int16_t stone_index = 0;
  float storey_height = 0;
  float sigma0 = 0;
  float sigma0_hs = 0;
  float max_tension = 0;
  float max_shear = 0;
  float beta_m = 0;
  float beta_r = 0;
  float beta_rz = 0;
  float beta_rhs = 0;
  float modulus = 0;
  float head_depth = 0;
  float foot_depth = 0;
  float inertia = 0;
  float slab_modulus_head = 0;
  float slab_modulus_foot = 0;
  float ka = 0;
  float ep_soil_head = 0;
  float ep_soil_foot = 0;
  float ep_head = 0;
  float ep_foot = 0;
  float modulus_above = 0;
  float modulus_below = 0;
  template <class V> void fields(V&& v) {
    v("WallIndex", wall_index);
    v("Method", method);
    v("CombinationCount", combination_count);
    v("TableClass", table_class);
    v("MortarIndex", mortar_index);
    v("StoneIndex", stone_index);
    v("StoreyHeight", storey_height);
    v("Sigma0", sigma0);
    v("Sigma0Hs", sigma0_hs);
    v("MaxTension", max_tension);
    v("MaxShear", max_shear);
    v("BetaM", beta_m);
    v("BetaR", beta_r);
    v("BetaRz", beta_rz);
    v("BetaRhs", beta_rhs);
    v("Modulus", modulus);
    v("HeadDepth", head_depth);
    v("FootDepth", foot_depth);
    v("Inertia", inertia);
    v("SlabModulusHead", slab_modulus_head);
    v("SlabModulusFoot", slab_modulus_foot);
    v("Ka", ka);
    v("EpSoilHead", ep_soil_head);
    v("EpSoilFoot", ep_soil_foot);
    v("EpHead", ep_head);
    v("EpFoot", ep_foot);
    v("ModulusAbove", modulus_above);
    v("ModulusBelow", modulus_below);
  }
};

struct SlabBearingRecord {
  float x = 0;
  float length = 0;
  std::array<std::int16_t, 2> bearing_index{};  // left, right; 100 = none
  std::array<float, 2> span{};
  std::array<float, 2> share{};
  std::array<float, 2> dead_load{};
  std::array<float, 2> full_load{};
  std::array<float, 2> governing_load{};
  std::array<std::int16_t, 2> far_support{};
  std::array<float, 6> beam_end_values{};
  template <class V> void fields(V&& v) {
    v("X", x);
    v("Length", length);
    v("BearingIndex", bearing_index);
    v("Span", span);
    v("Share", share);
    v("DeadLoad", dead_load);
    v("FullLoad", full_load);
    v("GoverningLoad", governing_load);
    v("FarSupport", far_support);
    v("BeamEndValues", beam_end_values);
  }
};

// A point of a cut: x and six pairs of line loads (start, end of the
// interval to the next point), for the internal combinations.
struct CutItem {
  float x = 0;
  std::array<float, 12> loads{};
  template <class V> void fields(V&& v) {
    v("X", x);
    v("Loads", loads);
  }
};
struct CutRecord {
  float depth = 0;
  std::vector<CutItem> items;
};

struct LevelItem {
  float start = 0;
  float width = 0;
  std::array<float, 6> loads{};
  template <class V> void fields(V&& v) {
    v("Start", start);
    v("Width", width);
    v("Loads", loads);
  }
};
struct LevelRecord {
  float depth = 0;
  std::vector<LevelItem> items;
};

struct SegmentHead {
  float x = 0;
  float length = 0;
  float safety_factor = 0;
  std::int16_t support_code = 0;
  std::int16_t strip_count = 0;
  float strip_width = 0;
  std::int16_t earth_pressure_mark = 0;
  std::int16_t basement_strip = 0;  // a head alone: the earth-pressure mark again
  float clear_length = 0;
  std::int16_t opening_mark = 0;
  std::int16_t opening_mark2 = 0;
  template <class V> void fields(V&& v) {
    v("X", x);
    v("Length", length);
    v("SafetyFactor", safety_factor);
    v("SupportCode", support_code);
    v("StripCount", strip_count);
    v("StripWidth", strip_width);
    v("EarthPressureMark", earth_pressure_mark);
    v("BasementStrip", basement_strip);
    v("ClearLength", clear_length);
    v("OpeningMark", opening_mark);
    v("OpeningMark2", opening_mark2);
  }
};

// Seventy four-byte words of one strip and combination.
struct CombinationRecord {
  std::array<float, 3> normal_force{};  // head, foot, middle
  std::array<float, 3> moment{};
  std::array<float, 2> shear_force{};
  std::array<float, 3> eccentricity{};
  std::array<std::int16_t, 2> d3_mark{};  // head, foot
  std::array<float, 3> edge_stress{};
  std::array<float, 5> permissible{};
  float buckling_factor = 0;
  std::array<float, 5> head_shear{};
  std::array<float, 5> foot_shear{};
  std::array<std::int16_t, 2> hcase_flag{};
  std::array<float, 3> hcase_moment{};
  std::array<float, 3> hcase_eccentricity{};
  std::array<std::int16_t, 2> hcase_d3_mark{};
  std::array<float, 3> hcase_edge_stress{};
  float hcase_permissible_head = 0;
  float hcase_buckling_factor = 0;
  std::array<float, 5> hcase_head_shear{};
  std::array<float, 5> hcase_foot_shear{};
  std::array<float, 16> basement{};
  template <class V> void fields(V&& v) {
    v("NormalForce", normal_force);
    v("Moment", moment);
    v("ShearForce", shear_force);
    v("Eccentricity", eccentricity);
    v("D3Mark", d3_mark);
    v("EdgeStress", edge_stress);
    v("Permissible", permissible);
    v("BucklingFactor", buckling_factor);
    v("HeadShear", head_shear);
    v("FootShear", foot_shear);
    v("HcaseFlag", hcase_flag);
    v("HcaseMoment", hcase_moment);
    v("HcaseEccentricity", hcase_eccentricity);
    v("HcaseD3Mark", hcase_d3_mark);
    v("HcaseEdgeStress", hcase_edge_stress);
    v("HcasePermissibleHead", hcase_permissible_head);
    v("HcaseBucklingFactor", hcase_buckling_factor);
    v("HcaseHeadShear", hcase_head_shear);
    v("HcaseFootShear", hcase_foot_shear);
    v("Basement", basement);
  }
};

// Ten groups of six entries: the governing strip per combination, or -1.
struct StripTable {
  std::array<std::int16_t, 60> entries{};
  template <class V> void fields(V&& v) { v("Entries", entries); }
};

// A complete SegmentRecord: the head, strip_count x C CombinationRecords
// (strip by strip, combinations within a strip) and the StripTable.
struct SegmentRecord {
  SegmentHead head;
  std::vector<CombinationRecord> combinations;
  StripTable strip_table;
};

struct GoverningSegments {
  std::array<std::int16_t, 4> segment{-1, -1, -1, -1};
  template <class V> void fields(V&& v) { v("Segment", segment); }
};

// ---- the five lists --------------------------------------------------------

struct BedJointRecord {
  std::int16_t segment = 0;
  std::int16_t strip_mark = 0;
  float mean_stress = 0;
  float moment = 0;
  float tensile_stress = 0;
  float limit1 = 0;
  float limit2 = 0;
  template <class V> void fields(V&& v) {
    v("Segment", segment);
    v("StripMark", strip_mark);
    v("MeanStress", mean_stress);
    v("Moment", moment);
    v("TensileStress", tensile_stress);
    v("Limit1", limit1);
    v("Limit2", limit2);
  }
};

struct PointLoadRecord {
  std::int16_t segment = 0;
  std::int16_t near_head = 0;
  float x = 0;
  float width = 0;
  float depth = 0;
  float load = 0;
  float spread_depth = 0;
  float edge_stress = 0;
  float permissible_partial = 0;
  float normal_force = 0;
  float moment = 0;
  float total_eccentricity = 0;
  float buckling_length_factor = 0;
  float stress = 0;
  float permissible = 0;
  float safety_factor = 0;
  float k1 = 0;
  float k2 = 0;
  float k3 = 0;
  float k = 0;
  template <class V> void fields(V&& v) {
    v("Segment", segment);
    v("NearHead", near_head);
    v("X", x);
    v("Width", width);
    v("Depth", depth);
    v("Load", load);
    v("SpreadDepth", spread_depth);
    v("EdgeStress", edge_stress);
    v("PermissiblePartial", permissible_partial);
    v("NormalForce", normal_force);
    v("Moment", moment);
    v("TotalEccentricity", total_eccentricity);
    v("BucklingLengthFactor", buckling_length_factor);
    v("Stress", stress);
    v("Permissible", permissible);
    v("SafetyFactor", safety_factor);
    v("K1", k1);
    v("K2", k2);
    v("K3", k3);
    v("K", k);
  }
};

struct ShearPanelRecord {
  std::int16_t segment = 0;
  std::int16_t strip = 0;
  float x = 0;
  float length = 0;
  float shear_force = 0;
  float min_stress = 0;
  float shear_stress = 0;
  std::array<float, 3> limit{};
  float moment = 0;
  template <class V> void fields(V&& v) {
    v("Segment", segment);
    v("Strip", strip);
    v("X", x);
    v("Length", length);
    v("ShearForce", shear_force);
    v("MinStress", min_stress);
    v("ShearStress", shear_stress);
    v("Limit", limit);
    v("Moment", moment);
  }
};

struct IntervalRecord {
  float x = 0;
  float length = 0;
  float head_moment = 0;
  float mid_moment = 0;
  float foot_moment = 0;
  float head_shear = 0;
  float foot_shear = 0;
  template <class V> void fields(V&& v) {
    v("X", x);
    v("Length", length);
    v("HeadMoment", head_moment);
    v("MidMoment", mid_moment);
    v("FootMoment", foot_moment);
    v("HeadShear", head_shear);
    v("FootShear", foot_shear);
  }
};

struct PlateLoadRecord {
  std::int16_t segment = 0;
  std::int16_t kind = 0;
  float start_depth = 0;
  float length = 0;
  std::array<float, 2> ordinate{};
  std::array<float, 2> reduced{};
  float horizontal_share = 0;
  template <class V> void fields(V&& v) {
    v("Segment", segment);
    v("Kind", kind);
    v("StartDepth", start_depth);
    v("Length", length);
    v("Ordinate", ordinate);
    v("Reduced", reduced);
    v("HorizontalShare", horizontal_share);
  }
};

// One group of the PlateLoadList per segment: its count (twice), its loads.
using PlateLoadGroup = std::vector<PlateLoadRecord>;

// The five lists after the segments. Every list starts with its item count
// written twice (qualifying segments, point loads, piers, intervals), each
// item followed by one record per reported combination, so that the next
// list starts at list start + 4 + items x combinations x record size; the
// PlateLoadList counts its groups, one per segment.
struct WallLists {
  int combinations = 0;  // records per item: the wall's reported combinations
  std::vector<BedJointRecord> bed_joints;
  std::vector<PointLoadRecord> point_loads;
  std::vector<ShearPanelRecord> shear_panels;
  std::vector<IntervalRecord> intervals;
  std::vector<PlateLoadGroup> plate_loads;
};

// ---- variable records ------------------------------------------------------

std::string EncodeCut(const CutRecord& r);
std::string EncodeLevel(const LevelRecord& r);
std::string EncodeSegment(const SegmentRecord& r);
// A list of items with `combinations` records each, item by item; the
// records beyond the last whole item are not written.
template <class R>
std::string EncodeList(const std::vector<R>& records, int combinations) {
  std::string out;
  ByteWriter w(out);
  const std::size_t per_item = combinations > 0 ? static_cast<std::size_t>(combinations) : 0;
  const std::size_t items = per_item > 0 ? records.size() / per_item : 0;
  const auto n = static_cast<std::int16_t>(items);
  w.i16(n).i16(n);
  for (std::size_t j = 0; j < items * per_item; ++j) EncodeRecord(w, records[j]);
  return out;
}
std::string EncodePlateLoadList(const std::vector<PlateLoadGroup>& groups);

}  // namespace vx::masonry::arb8
