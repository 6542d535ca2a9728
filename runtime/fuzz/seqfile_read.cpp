// Reads arbitrary bytes as an unformatted sequential file. The reader must
// neither crash nor hand out records of a file it reports as damaged, and a
// file it accepts must be exactly what the writer makes of its records.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "runtime/seqfile.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  std::vector<std::string> records;
  const vx::IoStatus st = vx::DecodeSeqFile(bytes, records);
  if (!st.ok()) {
    if (!records.empty() || st.code != vx::IoCode::kDamaged) __builtin_trap();
    return 0;
  }
  vx::SeqFileWriter w;
  for (const auto& r : records) {
    if (!w.write(r).ok()) __builtin_trap();
  }
  if (w.bytes() != bytes) __builtin_trap();
  return 0;
}
