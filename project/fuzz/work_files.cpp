// The description's work copy "arb0" through its reader, and the position
// list "PLANN" read as a whole file into the list's cache, each record
// decoded.
#include "project/fuzz/fuzz_suite.h"
#include "project/position_files.h"
#include "project/position_list.h"
#include "project/printlist.h"
#include "project/records.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace vx::project;
  fuzz::Root();
  fuzz::SetSlots();
  fuzz::Put("p1w/work/arb0", data, size);
  fuzz::Put("drive-c/VENDRIX/W1/D1/PLANN", data, size);
  fuzz::Guarded([] {
    Description text;
    std::int32_t status = 0;
    ReadDescriptionWork(kDescriptionUnit, text, status);
    plannf();
    if (LoadPositionList(kListReader) == 0) {
      const std::string_view cache(vdx_pos().cache.data(), vdx_pos().cache.size());
      for (std::size_t at = 0; at + 400 <= cache.size(); at += 400) {
        PositionRecord r;
        (void)DecodePositionRecord(cache.substr(at, 400), r);
      }
      (void)ReleasePositionList(kListReader);
    }
  });
  return 0;
}
