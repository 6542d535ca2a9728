// Material tables of the masonry (values in MN/m2, stored in kN/m2), their
// look-ups, the moduli and the raising of the material.
#include "masonry/kernel/material.h"

#include <array>

namespace vx::masonry {

namespace {

constexpr int kStones = 10;
constexpr int kMortars = 8;

// Nominal stone strength by stone class (MN/m2).
constexpr std::array<float, kStones> kStoneStrength = {2, 4, 6, 8, 12, 20, 28, 36, 48, 60};

// The marker of a combination that the sigma0 table does not admit.
constexpr float kNo = 50.0f;

// Basic permissible compressive stress sigma0 by stone class (rows) and
// mortar group (columns I, II, IIa, III, IIIa, thin-bed, LM 21, LM 36).
constexpr std::array<std::array<float, kMortars>, kStones> kSigma0 = {{
    {0.3f, 0.5f, 0.5f, kNo, kNo, 0.6f, 0.5f, 0.5f},
    {0.4f, 0.7f, 0.8f, 0.9f, kNo, 1.0f, 0.7f, 0.8f},
    {0.5f, 0.9f, 1.0f, 1.2f, kNo, 1.4f, 0.7f, 0.9f},
    {0.6f, 1.0f, 1.2f, 1.4f, kNo, 1.8f, 0.8f, 1.0f},
    {0.8f, 1.2f, 1.6f, 1.8f, 1.9f, 2.0f, 0.9f, 1.1f},
    {1.0f, 1.6f, 1.9f, 2.4f, 3.0f, 2.9f, 0.9f, 1.1f},
    {kNo, 1.8f, 2.3f, 3.0f, 3.5f, 3.4f, 0.9f, 1.1f},
    {kNo, kNo, kNo, 3.5f, 4.0f, kNo, kNo, kNo},
    {kNo, kNo, kNo, 4.0f, 4.5f, kNo, kNo, kNo},
    {kNo, kNo, kNo, 4.5f, 5.0f, kNo, kNo, kNo},
}};

// Adhesive shear strength and calculated adhesive shear strength by mortar group.
constexpr std::array<float, kMortars> kAdhesiveShear = {0.01f, 0.04f, 0.09f, 0.11f, 0.11f, 0.11f, 0.09f, 0.09f};
constexpr std::array<float, kMortars> kCalcAdhesiveShear = {0.02f, 0.08f, 0.18f, 0.22f,
                                                            0.25f, 0.22f, 0.18f, 0.18f};

// Maximum bending tensile stress by stone class.
constexpr std::array<float, kStones> kMaxTension = {0.01f, 0.02f, 0.04f, 0.05f, 0.10f,
                                                    0.15f, 0.20f, 0.20f, 0.20f, 0.20f};

// Shear and tension factors by stone type class 1..3.
constexpr std::array<float, 3> kShearFactor = {0.010f, 0.012f, 0.014f};
constexpr std::array<float, 3> kTensionFactor = {0.025f, 0.033f, 0.040f};

// Masonry strength class by mortar group IIa, III, IIIa and stone class;
// 100 marks a combination that is not admissible.
constexpr std::int16_t kNoClass = 100;
constexpr std::array<std::array<std::int16_t, kStones>, 3> kMasonryClass = {{
    {1, 2, 3, kNoClass, 4, 5, 6, kNoClass, kNoClass, kNoClass},
    {kNoClass, kNoClass, kNoClass, kNoClass, 5, 6, 7, 8, 9, 10},
    {kNoClass, kNoClass, kNoClass, kNoClass, kNoClass, 7, 8, 9, 10, 11},
}};

// Nominal masonry strength and calculated strength by masonry strength class 1..12.
constexpr std::array<float, 12> kBetaM = {1.5f, 2.5f, 3.5f, 5.0f, 6.0f, 7.0f, 9.0f, 11.0f, 13.0f, 16.0f, 20.0f, 25.0f};
constexpr std::array<float, 12> kBetaR = {1.3f, 2.1f, 3.0f, 4.3f, 5.1f, 6.0f, 7.7f, 9.0f, 10.5f, 12.5f, 15.0f, 17.5f};

// Modulus of elasticity (thousands of MN/m2) by mortar row IIa, III, IIIa and stone class.
constexpr std::array<std::array<std::int16_t, kStones>, 3> kModulus = {{
    {2, 3, 5, 0, 6, 7, 8, 0, 0, 0},
    {0, 0, 0, 0, 7, 8, 10, 10, 11, 12},
    {0, 0, 0, 0, 7, 8, 10, 14, 20, 24},
}};

// Concrete modulus (MN/m2) by the slab's grade index.
constexpr std::array<float, 7> kConcreteModulus = {0, 22000, 26000, 30000, 34000, 37000, 39000};

constexpr float kToKn = 1000.0f;

bool in(int v, int lo, int hi) { return v >= lo && v <= hi; }

// The sigma0 cell that light mortar on the weakest stones reads: a stone of
// class " 2" with LM 21 or LM 36 takes " 4" with group I, a " 4" stone with
// LM 21 takes " 2" with group II and with LM 36 " 4" with group II. The type
// code limits (6 and 12) apply to the look-up of the values only.
void sigma0_cell(int stone, int mortar, int type_limit1, int type_limit2, int stone_type, int& row, int& col) {
  row = stone;
  col = mortar;
  if (stone == 1 && (mortar == 7 || mortar == 8) && stone_type <= type_limit1) {
    row = 2;
    col = 1;
  } else if (stone == 2 && mortar == 7 && stone_type <= type_limit2) {
    row = 1;
    col = 2;
  } else if (stone == 2 && mortar == 8 && stone_type <= type_limit2) {
    row = 2;
    col = 2;
  }
}

// Strength class values of kinds 1 and 2 (steps common to both).
void fill_class_values(int stone, int mortar, int cls, int type_class, int stone_type, MaterialValues& v) {
  const float nominal = kStoneStrength[stone - 1];
  v.sigma0 = 0;
  v.sigma0_hs = 0;
  v.max_tension = 0;
  v.max_shear = 0;
  v.beta_m = kBetaM[cls - 1] * kToKn;
  v.beta_rhs = kCalcAdhesiveShear[mortar - 1] * kToKn;
  v.beta_rz = kTensionFactor[type_class - 1] * nominal * kToKn;
  v.beta_r = kBetaR[cls - 1] * kToKn;
  v.modulus = 1000.0f * v.beta_m;
  // Stones of type codes 1..6 take the row IIIa for mortar III, those of
  // 7..12 the row III for mortar IIIa.
  int row = mortar - 3;
  if (in(stone_type, 1, 6) && mortar == 4) row = 2;
  if (in(stone_type, 7, 12) && mortar == 5) row = 1;
  v.modulus_table = static_cast<float>(kModulus[row][stone - 1]) * 1000000.0f;
}

// The look-up of the kind; `cls` is the given masonry class of kind 2.
std::int16_t look_up(int kind, int stone, int mortar, int cls, const WallRecord& wall, MaterialValues& v) {
  switch (kind) {
    case 0:
      return material_values_kind0(static_cast<std::int16_t>(stone), static_cast<std::int16_t>(mortar),
                                   wall.stone_type, wall.thickness, v);
    case 1:
      return material_values_kind1(static_cast<std::int16_t>(stone), static_cast<std::int16_t>(mortar),
                                   wall.stone_type, v);
    default:
      return material_values_kind2(static_cast<std::int16_t>(stone), static_cast<std::int16_t>(mortar),
                                   static_cast<std::int16_t>(cls), wall.stone_type, v);
  }
}

// Whether (stone, mortar) is the last combination of the search of a wall
// whose codes are stone_code and mortar_code.
bool last_combination(int kind, int stone_code, int mortar_code, int s, int m) {
  const bool stone_open = stone_code >= kOpenCode;
  const bool mortar_open = mortar_code == kOpenCode;
  const bool light_open = mortar_code == kOpenLightweight;
  if (kind == 0) {
    if (stone_open && mortar_open) return s == 10 && m == 5;
    if (stone_open && light_open) return s == 7 && m == 8;
    if (stone_open) return (s == 6 && m == 1) || (s == 7 && m < 5) || s == 10;
    if (mortar_open) return (stone_code == 1 && m == 3) || (in(stone_code, 2, 5) && m == 4) || m == 5;
    return m == 8;  // lightweight mortars with a fixed stone class
  }
  if (stone_open && mortar_open) return s == 10 && m == 5;
  if (stone_open) return (mortar_code == 3 && s == 7) || s == 10;
  return (in(stone_code, 1, 4) && m == 3) || (stone_code == 5 && m == 4) || (stone_code > 5 && m == 5);
}

std::int16_t fail(ErrorRecord& error, int reason) {
  error.set(kMaterialCheck, static_cast<std::int16_t>(reason));
  return -1;
}

// Kind of the masonry above or below and the codes it is looked up with; the
// replaced codes are written back into the wall record.
int neighbour_kind(int kind, std::int16_t& stone, std::int16_t& mortar) {
  if (kind == 1) {
    if (mortar == kOpenCode) mortar = 3;
    if (stone == kOpenCode) stone = 1;
  } else if (kind == 0) {
    if (mortar == kOpenCode) mortar = 1;
    if (mortar == kOpenLightweight) mortar = 7;
    if (stone == kOpenCode) stone = 1;
  }
  return kind;
}

// Modulus of the masonry above (side 0) or below (side 1) the wall at position.
bool side_modulus(WallModel& model, ErrorRecord& error, WallRecord& wall, int position, int own_kind, int side,
                  float& modulus) {
  modulus = 0;
  const float height = side == 0 ? wall.above_height : wall.below_height;
  if (!(height > 0.001f)) return true;
  std::int16_t& stone = side == 0 ? wall.above_stone_class : wall.below_stone_class;
  std::int16_t& mortar = side == 0 ? wall.above_mortar_group : wall.below_mortar_group;
  const std::int16_t kind_flag = side == 0 ? wall.above_masonry_class : wall.below_masonry_class;
  // Masonry of strength classes above or below is given by its class when
  // its kind flag holds one, else found from its stone class and mortar group.
  int kind = own_kind == 0 ? 0 : (kind_flag == 0 ? 1 : 2);
  if (model.mode == 1) {
    const int neighbour = side == 0 ? position - 1 : position + 1;
    if (neighbour < 0 || neighbour >= model.n_order || neighbour >= static_cast<int>(model.order.size())) {
      return true;  // no wall there: no masonry to take a modulus from
    }
    const int idx = model.order[neighbour].wall;
    if (idx < 0 || idx >= static_cast<int>(model.walls.size())) return true;
    kind = model.walls[idx].type_code > 1 ? (kind_flag == 0 ? 1 : 2) : 0;
  }
  kind = neighbour_kind(kind, stone, mortar);
  const float m = masonry_modulus(mortar, stone, kind_flag, error, kind);
  if (m < 0) return false;
  modulus = m;
  return true;
}

}  // namespace

int masonry_kind(const WallRecord& wall) {
  if (wall.type_code < 2) return 0;
  return wall.masonry_class == 0 ? 1 : 2;
}

std::int16_t stone_type_class(std::int16_t t) {
  if (t == 13 || t == 14) return 3;
  if (t == 15 || t == 18) return 1;
  if (in(t, 1, 12) || t == 16 || t == 17) return 2;
  return 4;
}

std::int16_t material_values_kind0(std::int16_t stone, std::int16_t mortar, std::int16_t stone_type, float d,
                                   MaterialValues& v) {
  if (!in(stone, 1, kStones) || !in(mortar, 1, kMortars) || !in(stone_type, 1, 18)) return -3;
  const int type_class = stone_type_class(stone_type);
  if (type_class == 4) return -2;
  int row = 0, col = 0;
  sigma0_cell(stone, mortar, 6, 12, stone_type, row, col);
  const float nominal = kStoneStrength[stone - 1];
  v.sigma0 = kSigma0[row - 1][col - 1] * kToKn;
  v.sigma0_hs = kAdhesiveShear[mortar - 1] * kToKn;
  v.max_tension = kMaxTension[stone - 1] * kToKn;
  v.max_shear = kShearFactor[type_class - 1] * nominal * kToKn;
  v.beta_m = 0;
  v.beta_rhs = kCalcAdhesiveShear[mortar - 1] * kToKn;
  v.beta_rz = kTensionFactor[type_class - 1] * nominal * kToKn;
  v.beta_r = 2.67f * v.sigma0;
  v.modulus = 3000.0f * v.sigma0;
  v.modulus_table = 3000.0f * v.sigma0;
  if (v.sigma0 > 49999.0f && v.sigma0 < 50001.0f) return -4;
  if (mortar == 1 && d < 0.23999f) return -6;
  return 0;
}

std::int16_t material_values_kind1(std::int16_t stone, std::int16_t mortar, std::int16_t stone_type,
                                   MaterialValues& v) {
  if (!in(stone, 1, kStones) || !in(mortar, 3, 5) || !in(stone_type, 1, 18)) return -3;
  const int type_class = stone_type_class(stone_type);
  if (type_class == 4) return -2;
  const std::int16_t cls = kMasonryClass[mortar - 3][stone - 1];
  if (cls == kNoClass) return -5;
  fill_class_values(stone, mortar, cls, type_class, stone_type, v);
  return cls;
}

std::int16_t material_values_kind2(std::int16_t stone, std::int16_t mortar, std::int16_t masonry_class,
                                   std::int16_t stone_type, MaterialValues& v) {
  // The stone class is checked too: the tensile strength and the modulus
  // table are read by it.
  if (!in(masonry_class, 1, 12) || !in(stone_type, 1, 18) || !in(mortar, 3, 5) || !in(stone, 1, kStones)) {
    return -3;
  }
  const int type_class = stone_type_class(stone_type);
  if (type_class == 4) return -2;
  fill_class_values(stone, mortar, masonry_class, type_class, stone_type, v);
  return 0;
}

float masonry_modulus(std::int16_t mortar, std::int16_t stone, std::int16_t masonry_class, ErrorRecord& error,
                      int kind) {
  int reason = 0;
  float modulus = 0;
  if (kind == 1) {
    if (!in(mortar, 3, 5) || !in(stone, 1, kStones)) {
      reason = kMaterialOutOfRange;
    } else {
      const std::int16_t cls = kMasonryClass[mortar - 3][stone - 1];
      if (cls == kNoClass) {
        reason = kMaterialClassTable;
      } else {
        modulus = kBetaM[cls - 1] * 1000000.0f;
      }
    }
  } else if (kind == 0) {
    if (!in(mortar, 1, kMortars) || !in(stone, 1, kStones)) {
      reason = kMaterialOutOfRange;
    } else {
      int row = 0, col = 0;
      sigma0_cell(stone, mortar, 18, 18, 1, row, col);
      // The marker is tested on the table cell: at 1.5e8 kN/m2 a float has no
      // room for a tolerance of one unit.
      const float sigma0 = kSigma0[row - 1][col - 1];
      modulus = sigma0 * 3000000.0f;
      if (sigma0 > 49.999f && sigma0 < 50.001f) reason = kMaterialStressTable;
    }
  } else {
    if (!in(masonry_class, 1, 12)) {
      reason = kMaterialOutOfRange;
    } else {
      modulus = kBetaM[masonry_class - 1] * 1000000.0f;
    }
  }
  if (reason != 0) {
    error.set(kMaterialCheck, static_cast<std::int16_t>(reason));
    return static_cast<float>(-reason);
  }
  return modulus;
}

float concrete_modulus(std::int16_t grade_index) {
  if (!in(grade_index, 0, 6)) return 0;
  return kConcreteModulus[grade_index] * kToKn;
}

std::int16_t material_step(WallModel& model, ErrorRecord& error, int wall_index, int position) {
  WallWorkRecord& work = model.work[wall_index];
  WallRecord& wall = model.wall_at(wall_index);
  const int kind = masonry_kind(wall);
  const std::int16_t stone_code = wall.stone_class;
  const std::int16_t mortar_code = wall.mortar_group;
  const bool stone_open = stone_code >= kOpenCode;
  const bool mortar_open = mortar_code >= kOpenCode;
  if ((kind == 1 && mortar_code == kOpenLightweight) || (kind == 2 && (stone_open || mortar_open))) {
    return fail(error, kMaterialNotForKind);
  }

  std::int16_t r = 0;
  if (!stone_open && !mortar_open) {
    work.stone_index = stone_code;
    work.mortar_index = mortar_code;
    r = look_up(kind, stone_code, mortar_code, wall.masonry_class, wall, work.material);
  } else {
    if (work.design_state == 0) {
      work.stone_index = stone_open ? 1 : stone_code;
      work.mortar_index = !mortar_open ? mortar_code : kind == 1 ? 3 : mortar_code == kOpenLightweight ? 7 : 1;
    }
    std::int16_t& s = work.stone_index;
    std::int16_t& m = work.mortar_index;
    std::int16_t& state = work.design_state;
    do {
      if (state == 1 || state == 7) {
        if (!stone_open) {
          ++m;
        } else {
          if (mortar_open && s == 10) ++m;
          s = s == 10 ? 1 : s + 1;
        }
      }
      if (state == 0) state = 1;
      r = look_up(kind, s, m, wall.masonry_class, wall, work.material);
      if (kind == 0 && model.mode == 1 && position > 1 && m == 1) r = -kMaterialMortarILowerWall;
      if (kind == 1 && wall.basement_flag == 1 && s == 1) r = -kMaterialBasementStone2;
      if (last_combination(kind, stone_code, mortar_code, s, m)) {
        if (state == 1 || state == 4 || state == 7) ++state;
      }
      if (state == 4) state = 6;
    } while (r < 0 && (state == 1 || state == 7));
  }
  if (kind == 1 && r >= 0) work.table_class = r;
  if (r < 0) return fail(error, -r);

  if (!side_modulus(model, error, wall, position, kind, 0, work.modulus_above)) return -1;
  work.slab_modulus_top = concrete_modulus(wall.above_slab_grade);
  if (!side_modulus(model, error, wall, position, kind, 1, work.modulus_below)) return -1;
  work.slab_modulus_foot = concrete_modulus(wall.below_slab_grade);
  return r;
}

}  // namespace vx::masonry
