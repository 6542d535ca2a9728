// ARB1 in both forms: header, storage and list rows, round bars.
#include "mesh/files/fuzz/fuzz_setup.h"
#include "mesh/files/position_files.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace vx::mesh;
  fuzz::Put("ARB1", data, size);
  PlanSource src;
  PlanHeader h;
  SchneideFlags fl;
  int status = 0;
  Matiln(2, status, src, h, fl);
  if (status == 0) {
    // Static, so the large tables stay off the stack and are not built again at each run.
    static MatRowTable rows;
    static NameTable<kMaxRows> names;
    Matl(src, h[3], kMaxRows, kMaxRows, kStorageColumns, rows.v.data(), names.n.data());
    Matl(src, h[4], kMaxRows, kMaxRows, kListColumns, rows.v.data(), names.n.data());
    if (src.file) lfbscl(src.file);
  }
  static float bars[7 * 200];
  static vx::Text<12> barNames[200];
  vx::Text<50> text;
  float extra = 0;
  // The first input byte also picks the bar count, 0 to 7 (byte 11 gives 3), well inside the 200
  // bars of room.
  int count = size > 0 ? data[0] % 8 : 0;
  Rundlo(status, extra, count, 200, bars, barNames, text);
  return 0;
}
