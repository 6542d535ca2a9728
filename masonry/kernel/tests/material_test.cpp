// Material values, moduli and the raising of the material of a wall.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "masonry/kernel/material.h"

namespace vx::masonry {
namespace {

const char* const kStoneText[] = {" 2", " 4", " 6", " 8", "12", "20", "28", "36", "48", "60"};
const char* const kMortarText[] = {"  I ", " II ", " IIa", " III", "IIIa", " DBM", "LM21", "LM36"};

std::string combination(int s, int m) { return std::string(kStoneText[s - 1]) + "/" + kMortarText[m - 1]; }

// A model of separate walls (or a wall system of `walls` storeys) whose
// walls all have the given codes; d 0.24, stone type 3 (perforated stones).
WallModel model_of(std::int16_t stone, std::int16_t mortar, std::int16_t type_code = 0, int walls = 1,
                   std::int16_t mode = 0) {
  WallModel m;
  m.mode = mode;
  m.n_walls = static_cast<std::int16_t>(walls);
  m.walls.resize(walls);
  for (auto& w : m.walls) {
    w.stone_class = stone;
    w.mortar_group = mortar;
    w.type_code = type_code;
    w.thickness = 0.24f;
    w.stone_type = 3;
  }
  if (mode == 1) {
    m.n_order = m.n_walls;
    m.order.resize(walls);
    for (int i = 0; i < walls; ++i) m.order[i].wall = static_cast<std::int16_t>(i);
  }
  m.work.resize(walls);
  return m;
}

struct Search {
  std::vector<std::string> tried;
  std::int16_t final_state = 0;
  std::int16_t result = 0;
  ErrorRecord error;
};

// Runs the material step as the design driver does when every iteration
// fails: again and again while the search is running.
Search run_search(WallModel& m, int position = 0) {
  Search out;
  auto& w = m.work[position];
  for (int guard = 0; guard < 200; ++guard) {
    out.result = material_step(m, out.error, position, position);
    if (out.result < 0) break;
    out.tried.push_back(combination(w.stone_index, w.mortar_index));
    if (w.design_state != 1 && w.design_state != 7) break;
  }
  out.final_state = w.design_state;
  return out;
}

// Every stone class from..to with mortar group m.
void add_range(std::vector<std::string>& v, int from, int to, int m) {
  for (int s = from; s <= to; ++s) v.push_back(combination(s, m));
}

TEST(MaterialValues, Kind0LookUpsAndReasons) {
  struct Case {
    std::int16_t stone, mortar, type;
    float d;
    std::int16_t result;
    float sigma0;
  };
  const Case cases[] = {
      {5, 5, 3, 0.24f, 0, 1900},    // "12"/"IIIa"
      {2, 4, 3, 0.24f, 0, 900},     // " 4"/" III" admissible
      {1, 4, 3, 0.24f, -4, 50000},  // " 2"/" III" not admissible
      {1, 1, 3, 0.24f, 0, 300},     // mortar group I in a wall of 0.24 m
      {1, 1, 3, 0.175f, -6, 300},   // ... and of 0.175 m
      {1, 7, 3, 0.24f, 0, 400},     // " 2" with LM 21, type up to 6: " 4" with group I
      {1, 7, 7, 0.24f, 0, 500},     // type 7: its own cell
      {2, 7, 12, 0.24f, 0, 500},    // " 4" with LM 21: " 2" with group II
      {2, 8, 12, 0.24f, 0, 700},    // " 4" with LM 36: " 4" with group II
      {2, 8, 13, 0.24f, 0, 800},    // type 13: its own cell
      {8, 6, 3, 0.24f, -4, 50000},  // "36" with thin-bed mortar
      {0, 1, 3, 0.24f, -3, 0},
      {11, 1, 3, 0.24f, -3, 0},
      {1, 9, 3, 0.24f, -3, 0},
      {1, 1, 19, 0.24f, -3, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.stone << "/" << c.mortar << " type " << c.type << " d " << c.d);
    MaterialValues v;
    EXPECT_EQ(material_values_kind0(c.stone, c.mortar, c.type, c.d, v), c.result);
    EXPECT_FLOAT_EQ(v.sigma0, c.sigma0);
  }

  MaterialValues v;
  ASSERT_EQ(material_values_kind0(5, 5, 3, 0.24f, v), 0);
  EXPECT_FLOAT_EQ(v.beta_r, 5073);
  EXPECT_FLOAT_EQ(v.modulus, 5.7e6f);
  EXPECT_FLOAT_EQ(v.modulus_table, 5.7e6f);
  EXPECT_FLOAT_EQ(v.sigma0_hs, 110);
  EXPECT_FLOAT_EQ(v.max_tension, 100);
  EXPECT_FLOAT_EQ(v.max_shear, 0.012f * 12 * 1000);  // perforated stones
  EXPECT_FLOAT_EQ(v.beta_rhs, 250);
  EXPECT_FLOAT_EQ(v.beta_rz, 0.033f * 12 * 1000);
  EXPECT_EQ(v.beta_m, 0);

  // A substituted cell gives only sigma0; the rest follows the stone class
  // and mortar group of the call.
  ASSERT_EQ(material_values_kind0(1, 7, 3, 0.24f, v), 0);
  EXPECT_FLOAT_EQ(v.sigma0_hs, 90);
  EXPECT_FLOAT_EQ(v.max_tension, 10);
  EXPECT_FLOAT_EQ(v.beta_r, 2.67f * 400);
}

TEST(MaterialValues, StoneTypeClasses) {
  const std::pair<std::int16_t, std::int16_t> cases[] = {{13, 3}, {14, 3}, {15, 1}, {18, 1}, {1, 2},
                                                          {12, 2}, {16, 2}, {17, 2}, {0, 4},  {19, 4}};
  for (auto [code, cls] : cases) EXPECT_EQ(stone_type_class(code), cls) << code;
}

TEST(MaterialValues, Kind1AndKind2) {
  MaterialValues v;
  for (std::int16_t mortar : {3, 4, 5}) EXPECT_EQ(material_values_kind1(4, mortar, 3, v), -5) << mortar;
  EXPECT_EQ(material_values_kind1(5, 2, 3, v), -3);  // group II has no strength class

  ASSERT_EQ(material_values_kind1(8, 4, 3, v), 8);  // "36" with III
  EXPECT_FLOAT_EQ(v.modulus_table, 14e6f);          // type 1..6 reads the row IIIa
  EXPECT_FLOAT_EQ(v.beta_m, 11000);
  EXPECT_FLOAT_EQ(v.beta_r, 9000);
  EXPECT_FLOAT_EQ(v.modulus, 1.1e7f);
  EXPECT_EQ(v.sigma0, 0);
  EXPECT_EQ(v.max_shear, 0);
  ASSERT_EQ(material_values_kind1(8, 5, 7, v), 9);  // "36" with IIIa, type 7..12 reads the row III
  EXPECT_FLOAT_EQ(v.modulus_table, 10e6f);
  ASSERT_EQ(material_values_kind1(8, 4, 13, v), 8);  // solid stones keep their row
  EXPECT_FLOAT_EQ(v.modulus_table, 10e6f);

  ASSERT_EQ(material_values_kind2(5, 4, 12, 3, v), 0);
  EXPECT_FLOAT_EQ(v.beta_m, 25000);
  EXPECT_FLOAT_EQ(v.beta_r, 17500);
  EXPECT_EQ(material_values_kind2(5, 4, 13, 3, v), -3);
  EXPECT_EQ(material_values_kind2(5, 2, 5, 3, v), -3);
  EXPECT_EQ(material_values_kind2(0, 4, 5, 3, v), -3);
}

TEST(MaterialValues, Moduli) {
  ErrorRecord e;
  EXPECT_FLOAT_EQ(concrete_modulus(3), 3.0e7f);
  EXPECT_EQ(concrete_modulus(0), 0);
  EXPECT_EQ(concrete_modulus(7), 0);
  EXPECT_FLOAT_EQ(masonry_modulus(5, 5, 0, e, 0), 5.7e6f);
  EXPECT_FLOAT_EQ(masonry_modulus(7, 2, 0, e, 0), 0.5f * 3e6f);  // LM 21 on " 4": " 2" with group II
  EXPECT_FLOAT_EQ(masonry_modulus(4, 8, 0, e, 1), 11e6f);
  EXPECT_FLOAT_EQ(masonry_modulus(0, 0, 11, e, 2), 20e6f);
  EXPECT_EQ(e, ErrorRecord{});

  struct Bad {
    std::int16_t mortar, stone, cls;
    int kind;
    std::int16_t reason;
  };
  const Bad bad[] = {{4, 1, 0, 0, 4}, {2, 5, 0, 1, 3}, {3, 4, 0, 1, 5}, {4, 0, 0, 0, 3}, {0, 0, 0, 2, 3}};
  for (const auto& b : bad) {
    ErrorRecord err;
    EXPECT_EQ(masonry_modulus(b.mortar, b.stone, b.cls, err, b.kind), -b.reason);
    EXPECT_EQ(err.error_class, 1001);
    EXPECT_EQ(err.check_number, 41);
    EXPECT_EQ(err.error_detail, b.reason);
  }
}

TEST(MaterialStep, FixedMaterialIsLookedUpOnceAndKeepsTheState) {
  for (std::int16_t state : {0, 4}) {
    auto m = model_of(5, 5);
    m.work[0].design_state = state;
    ErrorRecord e;
    EXPECT_EQ(material_step(m, e, 0, 0), 0);
    EXPECT_EQ(m.work[0].design_state, state);
    EXPECT_FLOAT_EQ(m.work[0].material.sigma0, 1900);
  }
  // Mortar group I in a thin wall, fixed: one look-up and reason 6.
  auto m = model_of(5, 1);
  m.walls[0].thickness = 0.175f;
  ErrorRecord e;
  EXPECT_EQ(material_step(m, e, 0, 0), -1);
  EXPECT_EQ(e, (ErrorRecord{1001, 41, 6, 0}));
}

TEST(MaterialStep, BothOpenRaisesTheStoneClassFastest) {
  auto m = model_of(kOpenCode, kOpenCode);
  const auto s = run_search(m);
  std::vector<std::string> expected;
  add_range(expected, 1, 6, 1);  // "28" to "60" refuse group I
  add_range(expected, 1, 7, 2);
  add_range(expected, 1, 7, 3);
  add_range(expected, 2, 10, 4);  // " 2" refuses group III
  add_range(expected, 5, 10, 5);
  EXPECT_EQ(s.tried, expected);
  EXPECT_EQ(s.final_state, 2);
  EXPECT_EQ(s.tried.back(), "60/IIIa");
}

TEST(MaterialStep, StopRulesAndRefusals) {
  struct Case {
    const char* name;
    std::int16_t stone, mortar, type_code;
    std::vector<std::string> tried;
    ErrorRecord error;
  };
  auto range = [](int from, int to, int mortar) {
    std::vector<std::string> v;
    add_range(v, from, to, mortar);
    return v;
  };
  const Case cases[] = {
      {"III fixed stops at 28", kOpenCode, 4, 0, range(2, 7, 4), {}},
      {"12 fixed stops at III", 5, kOpenCode, 0, {"12/  I ", "12/ II ", "12/ IIa", "12/ III"}, {}},
      {"lightweight mortars only", 5, kOpenLightweight, 0, {"12/LM21", "12/LM36"}, {}},
      {"DBM refuses 36 to 60", kOpenCode, 6, 0, range(1, 7, 6), {1001, 41, 4, 0}},
      {"kind 1, 8 fixed", 4, kOpenCode, 2, {}, {1001, 41, 5, 0}},
      {"kind 1 cannot raise lightweight mortars", 5, kOpenLightweight, 2, {}, {1001, 41, 1, 0}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto m = model_of(c.stone, c.mortar, c.type_code);
    const auto s = run_search(m);
    EXPECT_EQ(s.tried, c.tried);
    EXPECT_EQ(s.error, c.error);
    if (c.error.error_class == 0) {
      EXPECT_EQ(s.final_state, 2);
    }
  }
}

TEST(MaterialStep, KindTwoWithAnOpenCodeIsRefused) {
  auto m = model_of(kOpenCode, 4, 2);
  m.walls[0].masonry_class = 5;
  ErrorRecord e;
  EXPECT_EQ(material_step(m, e, 0, 0), -1);
  EXPECT_EQ(e, (ErrorRecord{1001, 41, 1, 0}));
}

TEST(MaterialStep, RulesOfTheSearchOnly) {
  // Third wall of a wall system: mortar group I is skipped.
  auto m = model_of(kOpenCode, kOpenCode, 0, 3, 1);
  ErrorRecord e;
  ASSERT_EQ(material_step(m, e, 2, 2), 0);
  EXPECT_EQ(combination(m.work[2].stone_index, m.work[2].mortar_index), " 2/ II ");
  // The second wall still starts with it.
  ASSERT_EQ(material_step(m, e, 1, 1), 0);
  EXPECT_EQ(combination(m.work[1].stone_index, m.work[1].mortar_index), " 2/  I ");

  // Kind 1 basement wall: stone class " 2" is skipped.
  auto b = model_of(kOpenCode, kOpenCode, 2);
  b.walls[0].basement_flag = 1;
  ASSERT_EQ(material_step(b, e, 0, 0), 2);
  EXPECT_EQ(combination(b.work[0].stone_index, b.work[0].mortar_index), " 4/ IIa");
  EXPECT_EQ(b.work[0].table_class, 2);
}

TEST(MaterialStep, RecheckAfterAWallSystemPass) {
  // State 4 looks the current combination up again: 5 at the last one, 6 below it.
  struct Case {
    std::int16_t stone, mortar, state;
  };
  for (const auto& c : {Case{7, 4, 5}, Case{6, 4, 6}}) {
    auto m = model_of(kOpenCode, 4);
    m.work[0].stone_index = c.stone;
    m.work[0].mortar_index = c.mortar;
    m.work[0].design_state = 4;
    ErrorRecord e;
    EXPECT_EQ(material_step(m, e, 0, 0), 0);
    EXPECT_EQ(m.work[0].stone_index, c.stone);
    EXPECT_EQ(m.work[0].design_state, c.state);
  }
  // A resumed search (7) raises and ends in 8 at the last combination.
  auto m = model_of(kOpenCode, 4);
  m.work[0].stone_index = 6;
  m.work[0].mortar_index = 4;
  m.work[0].design_state = 7;
  ErrorRecord e;
  EXPECT_EQ(material_step(m, e, 0, 0), 0);
  EXPECT_EQ(combination(m.work[0].stone_index, m.work[0].mortar_index), "28/ III");
  EXPECT_EQ(m.work[0].design_state, 8);
}

TEST(MaterialStep, ModuliAboveAndBelow) {
  // Separate wall: the masonry above and below is of this wall's kind; open
  // codes take the first class and group, written back into the wall.
  auto m = model_of(5, 5);
  auto& w = m.walls[0];
  w.above_height = 2.5f;
  w.above_stone_class = kOpenCode;
  w.above_mortar_group = kOpenCode;
  w.below_height = 2.5f;
  w.below_stone_class = 5;
  w.below_mortar_group = 4;
  w.above_slab_grade = 3;
  w.below_slab_grade = 1;
  ErrorRecord e;
  ASSERT_EQ(material_step(m, e, 0, 0), 0);
  EXPECT_EQ(w.above_stone_class, 1);
  EXPECT_EQ(w.above_mortar_group, 1);
  EXPECT_FLOAT_EQ(m.work[0].modulus_above, 0.3f * 3e6f);
  EXPECT_FLOAT_EQ(m.work[0].modulus_below, 1.8f * 3e6f);
  EXPECT_FLOAT_EQ(m.work[0].slab_modulus_top, 3.0e7f);
  EXPECT_FLOAT_EQ(m.work[0].slab_modulus_foot, 2.2e7f);

  // No wall above in the order list: modulus 0; the wall below is of kind 1
  // (its selector is 2), so the open codes below become IIa and " 2".
  auto s = model_of(5, 5, 0, 2, 1);
  s.walls[0].above_height = 2.5f;
  s.walls[0].below_height = 2.5f;
  s.walls[0].below_stone_class = kOpenCode;
  s.walls[0].below_mortar_group = kOpenCode;
  s.walls[1].type_code = 2;
  ASSERT_EQ(material_step(s, e, 0, 0), 0);
  EXPECT_EQ(s.work[0].modulus_above, 0);
  EXPECT_EQ(s.walls[0].below_mortar_group, 3);
  EXPECT_EQ(s.walls[0].below_stone_class, 1);
  EXPECT_FLOAT_EQ(s.work[0].modulus_below, 1.5e6f);

  // A separate wall of a given strength class over masonry given by stone
  // and mortar: the class of those is looked up.
  auto k2 = model_of(5, 4, 2);
  k2.walls[0].masonry_class = 7;
  k2.walls[0].above_height = 2.5f;
  k2.walls[0].above_stone_class = 5;
  k2.walls[0].above_mortar_group = 4;
  ASSERT_EQ(material_step(k2, e, 0, 0), 0);
  EXPECT_FLOAT_EQ(k2.work[0].material.beta_m, 9000);
  EXPECT_FLOAT_EQ(k2.work[0].modulus_above, 6.0e6f);  // "12"/" III": class 5
  k2.walls[0].above_masonry_class = 11;
  ASSERT_EQ(material_step(k2, e, 0, 0), 0);
  EXPECT_FLOAT_EQ(k2.work[0].modulus_above, 20e6f);

  // A neighbour's masonry that no table admits ends the step.
  auto bad = model_of(5, 5);
  bad.walls[0].above_height = 2.5f;
  bad.walls[0].above_stone_class = 1;
  bad.walls[0].above_mortar_group = 4;
  ErrorRecord err;
  EXPECT_EQ(material_step(bad, err, 0, 0), -1);
  EXPECT_EQ(err, (ErrorRecord{1001, 41, 4, 0}));
}

}  // namespace
}  // namespace vx::masonry
