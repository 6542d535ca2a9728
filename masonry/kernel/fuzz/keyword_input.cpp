// Fuzz target of the keyword text reader: any bytes give status 0 with a
// model whose lists match their counts, or -1 with an input error record.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "masonry/kernel/keyword_input.h"

using namespace vx::masonry;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  WallModel model;
  ErrorRecord error;
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const std::int16_t status = parse_kernel_text(model, error, text);
  if (status == 0) {
    // Other code walks these lists by their counts, so a list shorter than its count would be read
    // past its end. The trap makes the fuzzer report the input.
    if (model.walls.size() != static_cast<std::size_t>(model.n_walls) || model.n_walls < 1 ||
        model.n_walls > 10 || model.order.size() != static_cast<std::size_t>(model.n_order) ||
        model.work.size() != static_cast<std::size_t>(model.positions()))
      __builtin_trap();
    for (const WallRecord& w : model.walls) {
      if (w.cross_walls.size() != static_cast<std::size_t>(w.n_cross_walls) ||
          w.openings.size() != static_cast<std::size_t>(w.n_openings) ||
          w.ceilings.size() != static_cast<std::size_t>(w.n_ceilings) ||
          w.loads.size() != static_cast<std::size_t>(w.n_loads))
        __builtin_trap();
    }
    // ReadOrderEntry stores the index of the wall it found by name, so an index outside the list
    // means the lookup failed unnoticed.
    for (const OrderEntry& e : model.order)
      if (e.wall < 0 || e.wall >= model.n_walls) __builtin_trap();
  } else if (status != -1 || error.error_class != 1001 || error.check_number != 1) {
    __builtin_trap();
  }
  // Both outcomes come here, since a text refused halfway leaves lists that are already filled.
  release_input_lists(model);
  release_work_records(model);
  return 0;
}
