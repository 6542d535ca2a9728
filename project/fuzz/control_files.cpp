// The control files "steuern" and "LPOSN" of the project directory through
// their readers, and the version file "versv" (records of 15 bytes) of the
// suite folder through the channel that reads it.
#include "project/fuzz/fuzz_suite.h"
#include "project/handover.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace vx::project;
  fuzz::Root();
  fuzz::SetSlots();
  fuzz::Put("drive-c/VENDRIX/W1/D1/steuern", data, size);
  fuzz::Put("drive-c/VENDRIX/W1/D1/LPOSN", data, size);
  fuzz::Put("p1w/versv", data, size);
  fuzz::Guarded([] {
    std::int32_t status = 0;
    Openan(1, status, 7, "steuern", kOpenOld, kFormatted, kSequential, 0, 2);
    std::int32_t pages = 10, counter = 1;
    std::array<std::int32_t, 3> values{};
    Lsteun(pages, values, counter, 1);
    CloseUnit(1, status);
    LastPosition last;
    status = 0;
    ReadLastPosition(2, status, last);
    (void)LastPositionLines(last);
    status = 0;
    Openan(3, status, 5, "versv", kOpenOld, kUnformatted, kDirect, 15, 1);
    std::string rec;
    for (std::int64_t n = 1; n <= 80 && ReadRecord(3, n, rec).ok(); ++n) {
    }
    CloseUnit(3, status);
  });
  return 0;
}
