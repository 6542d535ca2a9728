// The design driver of a wall: side loads once, then per iteration the
// material, the basement rule, the node moments and the checks of every
// segment, each segment's results written to arb8; the design state moves
// the material search on until the wall holds or the search runs out.
#include "masonry/kernel/design_driver.h"

#include <array>
#include <new>

#include "masonry/kernel/arb8_writer.h"
#include "masonry/kernel/design.h"
#include "masonry/kernel/material.h"
#include "masonry/kernel/section_results.h"

namespace vx::masonry {

namespace {

constexpr std::int16_t kNoSegment = 2000;
constexpr std::int16_t kNoSegmentWorked = 1990;
constexpr std::int16_t kBasementLoadRange = 2;

constexpr std::array<const char*, 10> kStoneTexts = {" 2", " 4", " 6", " 8", "12", "20", "28", "36", "48", "60"};
constexpr std::array<const char*, 8> kMortarTexts = {"  I ", " II ", " IIa", " III", "IIIa", " DBM", "LM21", "LM36"};

bool Searching(std::int16_t state) { return state == 1 || state == 7; }

}  // namespace

std::string design_status_text(std::int16_t stone_index, std::int16_t mortar_index, int wall) {
  const bool stone_ok = stone_index >= 1 && stone_index <= 10;
  const bool mortar_ok = mortar_index >= 1 && mortar_index <= 8;
  return std::string("Bemessung ") + (stone_ok ? kStoneTexts[static_cast<std::size_t>(stone_index - 1)] : "??") +
         "/" + (mortar_ok ? kMortarTexts[static_cast<std::size_t>(mortar_index - 1)] : "????") + " Wand:" +
         std::to_string(wall + 1);
}

std::int16_t dimension_wall(WallModel& model, ErrorRecord& error, WallLoadWork& work, int wall, Arb8File& f,
                            const StatusSink& status) {
  WallWorkRecord& r = model.work[static_cast<std::size_t>(wall)];
  r.result_indices.fill(-1);
  r.outcome.clear();
  const WallRecord& input = model.wall_at(wall);
  DesignWork design;
  try {
    prepare_design_work(r, design);
  } catch (const std::bad_alloc&) {
    error.set(kDesignCheck, kDesignNoRoom);
    return -1;
  }
  if (apply_side_area_load(model, error, design, wall) < 0) return -1;
  if (apply_side_uniform_load(model, error, design, wall) != 0) return -1;
  r.n_combinations_used = r.n_combinations == 4 ? 6 : r.n_combinations;

  const bool open_codes = input.stone_class >= kOpenCode || input.mortar_group >= kOpenCode;
  do {
    int failures = 0;
    // The first counted failure of this iteration; the last iteration's
    // stays as the wall's finding.
    ErrorRecord finding;
    auto note = [&](std::int16_t c) {
      if (c > 0 && finding.error_class == 0) finding = error;
    };
    // A load of no segment is checked once per iteration, against the
    // material of that iteration.
    for (PointLoad& p : r.point_loads)
      if (p.segment == kNoSegmentWorked) p.segment = kNoSegment;
    reset_minimum_stresses(design);
    r.result_indices.fill(-1);
    GoverningRatios governing;

    if (material_step(model, error, wall, wall) < 0) return -1;
    const std::int16_t state = r.design_state;
    if (state == 1 || state == 2 || state == 7 || state == 8)
      show_kernel_status(status, design_status_text(r.stone_index, r.mortar_index, wall));

    if (input.basement_flag == 1) {
      const std::int16_t b = check_basement_wall(model, error, design, wall);
      if (b < 0) {
        // A load range that fails the rule during a search raises the material.
        if (!(error.check_number == kBasementCheck && error.error_detail == kBasementLoadRange && Searching(state)))
          return -1;
        ++failures;  // only while searching: the iteration never ends the search on it
      } else if (b > 0) {
        record_check_warning(f, error, wall, 1, state);
      }
    }
    if (node_moments(model, error, work, wall) != 0) return -1;

    const int n = static_cast<int>(r.segments.size());
    for (int t = 0; t < n; ++t) {
      const WallSegment& s = r.segments[static_cast<std::size_t>(t)];
      if (s.earth_pressure != 1) {
        try {
          begin_segment_checks(s, design);
        } catch (const std::bad_alloc&) {
          error.set(kDesignCheck, kDesignNoRoom);
          return -1;
        }
        // A check that ends the wall: the segment's results with its code.
        auto ended = [&](std::int16_t code) {
          write_section_results(model, error, design, work, f, wall, t, code, governing);
          return static_cast<std::int16_t>(-1);
        };
        std::int16_t c = check_eccentricities(model, error, design, work, wall, t);
        if (c < 0) return ended(c);
        if (c > 0) record_check_warning(f, error, wall, 0, state);
        c = check_segment_stresses(model, error, design, work, wall, t);
        if (c < 0) return ended(c);
        note(c);
        if (c > 0) record_check_warning(f, error, wall, 4, state);
        failures += c;
        c = check_horizontal_force_case(model, error, design, wall, t);
        if (c < 0) return ended(c);
        note(c);
        failures += c;
        c = check_point_loads(model, error, design, work, f, wall, t);
        if (c < 0) return ended(c);
        note(c);
        failures += c;
      } else {
        design.strips.clear();
        design.horizontal.clear();
      }
      if (write_section_results(model, error, design, work, f, wall, t, 0, governing) < 0) return -1;
      design.strips.clear();
      design.horizontal.clear();
    }

    std::int16_t& st = r.design_state;
    if (failures > 0) {
      if (st == 6) {
        st = 7;
      } else if ((st == 2 || st == 5) && open_codes) {
        error.set(kDesignCheck, kDesignSearchExhausted);
        return -1;
      }
    } else {
      if (st == 1) st = 2;
      else if (st == 7) st = 8;
      else if (st == 6 || st == 5) st = 9;
    }
    error.clear();
    r.outcome = finding;
  } while (Searching(r.design_state));
  return 0;
}

}  // namespace vx::masonry
