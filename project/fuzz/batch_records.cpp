// The readers of the 36-byte records of the batch list "STAP" and of the
// choice file "pos_dum": every record of the input, read and written back.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "project/batch_list.h"
#include "project/position_choice.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  for (std::size_t off = 0; off < bytes.size(); off += 36) {
    const std::string_view rec = bytes.substr(off, 36);
    const vx::project::BatchEntry e = vx::project::DecodeBatchEntry(rec);
    if (vx::project::EncodeBatchEntry(e).size() != 36) std::abort();
    const vx::project::ChoiceEntry c = vx::project::DecodeChoiceEntry(rec);
    if (vx::project::EncodeChoiceEntry(c).size() != 36) std::abort();
  }
  return 0;
}
