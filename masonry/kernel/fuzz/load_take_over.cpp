// Fuzz target of the load take-over and the check sections: a keyword text
// that the reader accepts runs through the wall driver with a design step
// that does nothing. The driver ends with 0 or -1; no step may read past a
// list or loop without end, and no calculated wall's block may hold a real
// that is not finite.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

#include "masonry/kernel/arb8_decode.h"
#include "masonry/kernel/driver.h"
#include "runtime/atomic_file.h"

using namespace vx::masonry;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const std::filesystem::path path =
      std::filesystem::temp_directory_path() / ("vx-fuzz-loads-" + std::to_string(getpid()) + ".arb8");
  KernelRun run;
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  if (parse_kernel_text(run.model, run.error, text) != 0) return 0;
  run.steps.dimension_wall = [](WallModel&, ErrorRecord&, WallLoadWork&, int, Arb8File&) -> std::int16_t {
    return 0;
  };
  Arb8File file(path);
  file.create();
  const std::int16_t status = check_walls(run, file);
  if (status != 0 && status != -1) __builtin_trap();
  std::string result;
  if (vx::ReadFile(path, result, nullptr) && arb8::CalculatedWallHoldsNonFinite(result)) __builtin_trap();
  release_input_lists(run.model);
  release_work_records(run.model);
  release_load_work(run.work);
  return 0;
}
