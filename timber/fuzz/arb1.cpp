// Fuzz target: reading a work file ARB1, the record check, and the
// calculation of every record that the check lets through.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "timber/calc/kernel.h"

using namespace vx::timber;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view file(reinterpret_cast<const char*>(data), size);
  ColumnRecord rec;
  std::string why;
  if (DecodeArb1(file, rec, &why) != RecordStatus::Ok) return 0;
  if (!CheckColumnRecord(rec)) return 0;
  NailUnitsToMetres(rec);
  ColumnCalculation calc;
  NoBoundLoads loads;
  const KernelOutputs out = calc.Rupkern(rec, loads);
  if (out.status == KernelStatus::Ok && !calc.result().AllFinite()) __builtin_trap();
  return 0;
}
