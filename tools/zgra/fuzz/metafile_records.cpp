// The record reader of text metafiles in both dialects, over arbitrary text.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "runtime/textfile.h"
#include "screen/metafile_records.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  for (vx::MetaDialect d : {vx::MetaDialect::kWindow, vx::MetaDialect::kDialog}) {
    vx::MetafileReader r(vx::SplitTextLines(text), d);
    if (!r.header()) continue;
    vx::MetaRecord rec;
    int n = 0;
    while (r.next(rec) && n < 1000000) ++n;
  }
  return 0;
}
