// Material values of the masonry under check, the moduli of the masonry and
// slab concrete at a wall's head and foot, and the raising of the material of
// a wall whose stone class or mortar group is to be dimensioned.
//
// Stone classes 1..10 are the strength classes 2, 4, 6, 8, 12, 20, 28, 36, 48
// and 60 N/mm2; mortar groups 1..8 are I, II, IIa, III, IIIa, thin-bed mortar,
// LM 21 and LM 36. A code of 100 (200: among the lightweight mortars) leaves
// the class or group to be dimensioned. All values are in kN/m2.
#pragma once

#include <cstdint>

#include "masonry/kernel/model.h"

namespace vx::masonry {

// Check number of the material step and its reasons.
constexpr std::int16_t kMaterialCheck = 41;
constexpr std::int16_t kMaterialNotForKind = 1;       // a code to be dimensioned that the kind cannot raise
constexpr std::int16_t kMaterialBadStoneType = 2;     // stone type code of no class
constexpr std::int16_t kMaterialOutOfRange = 3;       // a code or class out of range
constexpr std::int16_t kMaterialStressTable = 4;      // the sigma0 table does not admit the combination
constexpr std::int16_t kMaterialClassTable = 5;       // the masonry-class table does not admit it
constexpr std::int16_t kMaterialThinMortarI = 6;      // mortar group I in a wall thinner than 0.24 m
constexpr std::int16_t kMaterialMortarILowerWall = 7; // mortar group I below the second wall of a system
constexpr std::int16_t kMaterialBasementStone2 = 8;   // stone class " 2" in a basement wall

// Codes of a class or group to be dimensioned.
constexpr std::int16_t kOpenCode = 100;
constexpr std::int16_t kOpenLightweight = 200;

// Kind of masonry of a wall: 0 stone class and mortar group (simplified
// method tables), 1 masonry strength class found from stone and mortar,
// 2 masonry strength class given.
int masonry_kind(const WallRecord& wall);

// 1 hollow blocks, 2 perforated stones, 3 solid stones, 4 invalid code.
std::int16_t stone_type_class(std::int16_t stone_type);

// The look-ups. They return 0 (kind 0 and 2) or the masonry strength class
// (kind 1), or minus a reason; past the range checks the values are filled
// also when the combination is not admissible.
std::int16_t material_values_kind0(std::int16_t stone, std::int16_t mortar, std::int16_t stone_type, float d,
                                   MaterialValues& values);
std::int16_t material_values_kind1(std::int16_t stone, std::int16_t mortar, std::int16_t stone_type,
                                   MaterialValues& values);
std::int16_t material_values_kind2(std::int16_t stone, std::int16_t mortar, std::int16_t masonry_class,
                                   std::int16_t stone_type, MaterialValues& values);

// Modulus of elasticity of masonry of the given codes and kind, or minus the
// reason after the error record was set to (1001, 41, reason).
float masonry_modulus(std::int16_t mortar, std::int16_t stone, std::int16_t masonry_class, ErrorRecord& error,
                      int kind);

// Modulus of the slab concrete of grade index 0..6 (0 for no slab or an
// index outside the table).
float concrete_modulus(std::int16_t grade_index);

// The material of this iteration of the design of wall `wall` (its work
// record) at position `position` of the wall driver: one look-up for a fixed
// material, else the next admissible combination of the search, moving the
// design state; then the moduli above and below. Returns the look-up's result
// (0 or the masonry strength class) or -1 with the error record set.
std::int16_t material_step(WallModel& model, ErrorRecord& error, int wall, int position);

}  // namespace vx::masonry
