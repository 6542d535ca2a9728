// Reads arbitrary bytes as a bind file and as a load store.
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/vexostore/vexostore.h"
#include "runtime/dospath.h"

using namespace vx::vexostore;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // Set up once per process. The process id in the directory name keeps parallel fuzz processes
  // from overwriting each other's input file, and drive F leads the DOS paths below to it.
  static const std::filesystem::path dir = [] {
    auto d = std::filesystem::temp_directory_path() / ("fuzz_vexostore_" + std::to_string(getpid()));
    std::filesystem::create_directories(d);
    vx::CurrentDriveMap().drives['F'] = d;
    return d;
  }();
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  std::ofstream(dir / "f", std::ios::binary | std::ios::trunc) << bytes;

  std::int32_t count = 0;
  if (InitBindData("F:\\f", 1, count) == kOk && LoadBindSerializeData(1) == kOk) {
    BindRecord r{};
    char text[260];
    for (std::int32_t i = 0; i < count; ++i) {
      // Once both calls have accepted the file, each index below the count must be readable;
      // anything else is trapped so that the fuzzer records it as a crash.
      if (GetIBindStructData(i, r) != kOk || GetIPathName(i, text) != kOk) __builtin_trap();
    }
  }
  LoadBindFree();

  LoadStoreContents c;
  if (ParseLoadStore(bytes, c)) {
    // What reads must write back to the same contents.
    LoadStoreContents again;
    if (!ParseLoadStore(FormatLoadStore(c), again) || FormatLoadStore(again) != FormatLoadStore(c))
      __builtin_trap();
  }
  std::int32_t h = 0;
  if (LoadSerializeData(1, "F:\\f", h) == kOk && h != 0) {
    double v = 0;
    char name[17];
    std::int32_t kind = 0;
    LoadGetReactionValue(1, 1, 1, v, h);
    LoadGetSupportName(1, name, h);
    LoadGetReactionName(1, 1, 1, kind, name, h);
  }
  // h is still 0 when nothing was loaded; freeing it then does nothing, as handles start at 1.
  LoadFreeData(h);
  return 0;
}
