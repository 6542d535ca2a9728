#include "masonry/kernel/driver.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>

#include "masonry/kernel/arb8_writer.h"
#include "masonry/kernel/design_driver.h"
#include "masonry/kernel/wall_loads.h"

namespace vx::masonry {
namespace {

constexpr int kPassesPerPosition = 100;

void ShowPosition(const KernelRun& run, const char* text, int i) {
  show_kernel_status(run.status, std::string(text) + std::to_string(i + 1));
}

// The file could not be used: (1001, 9, what failed, the system's number).
bool IoFailed(KernelRun& run, const Arb8File& f) {
  if (!f.failed()) return false;
  run.error.set(kDriverCheck, static_cast<std::int16_t>(f.failure()),
                static_cast<std::int16_t>(std::min(f.system_error(), 32767)));
  return true;
}

void ClearLoadWork(WallLoadWork& work) {
  release_load_work(work);
  work = WallLoadWork{};
}

// Frees the lists a take-over built in a work record.
void ReleaseWallLists(WallWorkRecord& r) {
  std::vector<WallSegment>().swap(r.segments);
  std::vector<PointLoad>().swap(r.point_loads);
  std::vector<PierShear>().swap(r.shear_panels);
  r.n_segments = 0;
  r.n_point_loads = 0;
  r.n_shear_panels = 0;
}

// A wall whose take-over or check sections failed before its frame was
// complete gets an empty frame, so that the next wall's block starts behind
// it instead of at a placeholder inside the blocks before.
void WriteFailedFrame(KernelRun& run, Arb8File& f, int i, bool sections_started) {
  Arb8File::Scope scope(f);
  const int n = run.model.positions();
  const std::int32_t b0 = i == 0 ? arb8::kHeaderSize : arb8::ReadBlockOffset(f, i);
  if (sections_started && i + 1 < arb8::kMaxWalls &&
      arb8::ReadBlockOffset(f, i + 1) >= b0 + arb8::kFrameBase)
    return;  // the frame is complete and the next wall's offset lies behind it
  ReleaseWallLists(run.model.work[i]);
  arb8::BlockWriter block(f, b0, 0, 0);
  block.write_frame_start(0);
  for (int e = 0; e < 7; ++e) block.set_entry(e, b0 + arb8::kFrameBase);
  block.mark_not_designed();
  if (i + 1 < n) arb8::WriteBlockOffset(f, i + 1, b0 + arb8::kFrameBase);
}

// The positions after a failed wall of a wall system: status records of
// zeros and their placeholder offsets, also over what an earlier pass wrote.
void ResetPositionsAfter(Arb8File& f, int i, int n) {
  Arb8File::Scope scope(f);
  for (int j = i + 1; j < n; ++j) {
    arb8::WriteStatus(f, j, {});
    arb8::WriteBlockOffset(f, j, arb8::PlaceholderOffset(j));
  }
}

// A wall that is not designed: the entry-table mark and its earth pressure.
void MarkNotDesigned(KernelRun& run, Arb8File& f, int i) {
  WallModel& m = run.model;
  WallWorkRecord& w = m.work[i];
  {
    Arb8File::Scope scope(f);
    const std::int32_t b = arb8::ReadBlockOffset(f, i);
    std::int16_t k = f.read_i16(b + arb8::kCountsOffset + 2);
    if (k < 0) k = 0;
    arb8::BlockWriter(f, b, w.n_segments, k).mark_not_designed();
  }
  const WallRecord& wall = m.wall_at(i);
  if (wall.basement_flag == 1) {
    const float gamma = wall.soil_weight;
    const float phi = wall.friction_angle;
    const float q = wall.surcharge;
    const float he = wall.fill_height;
    float o = 0;
    if (m.mode == 1)
      for (const Ceiling& c : wall.ceilings) o = std::max(o, c.thickness);
    const double t = std::tan((45.0 - phi / 2.0) * std::numbers::pi / 180.0);
    w.ka = static_cast<float>(t * t);
    const float ka = w.ka;
    if (i > 0 && m.mode == 1 && m.work[i - 1].ep_foot_depth > 0.000999f) {
      const WallWorkRecord& above = m.work[i - 1];
      w.ep_top_soil = above.ep_foot_soil + gamma * ka * o;
      w.ep_foot_soil = above.ep_foot_soil + gamma * ka * (o + he);
      w.ep_top = above.ep_foot + gamma * ka * o;
      w.ep_foot = above.ep_foot + gamma * ka * (o + he);
      w.ep_top_depth = above.ep_foot_depth + o;
      w.ep_foot_depth = w.ep_top_depth + he;
    } else {
      w.ep_top_soil = 0;
      w.ep_foot_soil = gamma * ka * he;
      w.ep_top = q * ka;
      w.ep_foot = q * ka + gamma * ka * he;
      w.ep_top_depth = 0;
      w.ep_foot_depth = he;
    }
  }
  // The message that kept the wall from its design stays as its finding.
  if (run.error.check_number != 0) w.outcome = run.error;
  run.error.clear();
}

// The end of a wall's use of the work area.
void EndOfWall(KernelRun& run) {
  WallLoadWork& work = run.work;
  std::vector<float>().swap(work.x_divisions);
  work.beam_output_count = 0;
  if (run.model.mode == 1) {
    std::vector<BeamRecord>().swap(work.beam_records);
    std::vector<BeamEndValues>().swap(work.beam_end_values);
    work.own_beam_count = 0;
    work.beam_count = 0;
  } else {
    ClearLoadWork(work);
  }
}

// Before a repeated pass: only the material search's four words survive.
void ResetForRepeat(WallModel& m) {
  for (WallWorkRecord& r : m.work) {
    const std::int16_t stone = r.stone_index, mortar = r.mortar_index, table = r.table_class,
                       state = r.design_state;
    ReleaseWallLists(r);
    r = WallWorkRecord{};
    r.stone_index = stone;
    r.mortar_index = mortar;
    r.table_class = table;
    r.design_state = state;
  }
}

// A failed step: whether the driver ends (wall system) and the wall's code.
struct StepFailure {
  bool end;
  std::int16_t d;
};

}  // namespace

KernelSteps production_steps(StatusSink status) {
  return {take_over_loads, build_check_sections,
          [status = std::move(status)](WallModel& m, ErrorRecord& e, WallLoadWork& w, int i, Arb8File& f) {
            return dimension_wall(m, e, w, i, f, status);
          }};
}

std::int16_t check_walls(KernelRun& run, Arb8File& f) {
  WallModel& m = run.model;
  ErrorRecord& error = run.error;
  const int n = m.positions();
  run.passes = 0;
  ClearLoadWork(run.work);
  write_placeholders(f, n);
  if (IoFailed(run, f)) return -1;

  const int max_passes = kPassesPerPosition * std::max(n, 1);
  for (;;) {
    ++run.passes;
    std::int16_t result = 0;
    for (int i = 0; i < n; ++i) {
      std::int16_t d = 0;
      // A failed take-over or check section: release the work area, give the
      // wall its frame and failure; a wall system ends here.
      auto step_failed = [&](bool sections_started) -> StepFailure {
        ClearLoadWork(run.work);
        WriteFailedFrame(run, f, i, sections_started);
        const std::int16_t code = write_result_block(f, m, error, i, -1);
        if (m.mode == 1) {
          ResetPositionsAfter(f, i, n);
          return {true, code};
        }
        return {false, code};
      };

      ShowPosition(run, "Last\x81" "bernahme Wand : ", i);
      std::int16_t r = run.steps.take_over_loads(m, error, run.work, i, f);
      if (IoFailed(run, f)) return -1;
      if (r < 0) {
        const StepFailure s = step_failed(false);
        if (IoFailed(run, f)) return -1;
        if (s.end) return s.d;
        d = s.d;
      }
      if (d == 0) {
        r = run.steps.build_check_sections(m, error, run.work, i, f);
        if (IoFailed(run, f)) return -1;
        if (r != 0) {
          const StepFailure s = step_failed(true);
          if (IoFailed(run, f)) return -1;
          if (s.end) return s.d;
          d = s.d;
        }
      }
      const bool designed =
          (m.mode == 0 || m.order[i].check_flag == 1) && error.check_number == 0 && d == 0;
      if (designed) {
        ShowPosition(run, "Nachweis .... Wand : ", i);
        r = run.steps.dimension_wall(m, error, run.work, i, f);
        if (IoFailed(run, f)) return -1;
        if (r < 0) d = write_result_block(f, m, error, i, -1);
      } else {
        MarkNotDesigned(run, f, i);
      }
      if (d == 0)
        write_result_block(f, m, m.work[i].outcome, i, 0);
      else
        result = d;
      if (IoFailed(run, f)) return -1;
      EndOfWall(run);
    }
    ClearLoadWork(run.work);
    if (m.mode != 1) return result;
    bool repeat = false;
    for (WallWorkRecord& r : m.work) {
      if (r.design_state == 2 || r.design_state == 8) repeat = true;
      r.design_state = 4;
    }
    if (!repeat) return result;
    if (run.passes >= max_passes) {
      error.set(kDriverCheck, kPassLimit);
      return -1;
    }
    ResetForRepeat(m);
  }
}

std::int16_t run_kernel(KernelRun& run, const std::filesystem::path& work_dir) {
  run.error.clear();
  run.model = WallModel{};
  ClearLoadWork(run.work);
  const std::filesystem::path arb8_path = work_file(work_dir, "arb8");
  std::unique_ptr<Arb8File> file = run.open_result_file ? run.open_result_file(arb8_path)
                                                        : std::make_unique<Arb8File>(arb8_path);
  file->create();
  if (IoFailed(run, *file)) return -1;
  std::int16_t status = parse_kernel_input(run.model, run.error, work_file(work_dir, "arb1"));
  if (status == -1) {
    write_input_error_form(*file, status, run.error);
    if (IoFailed(run, *file)) status = -1;
  } else {
    status = check_walls(run, *file);
  }
  release_input_lists(run.model);
  release_work_records(run.model);
  ClearLoadWork(run.work);
  return status;
}

std::int16_t run_kernel(const std::filesystem::path& work_dir, const StatusSink& status) {
  KernelRun run;
  run.status = status;
  run.steps = production_steps(status);
  return run_kernel(run, work_dir);
}

}  // namespace vx::masonry
