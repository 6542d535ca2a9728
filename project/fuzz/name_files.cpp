// The program-name files: the project's "$.NAM" and the suite's "nampr.txt"
// through the name-file reader, and the direct-access "pronamew" through the
// program-name lookup.
#include "project/dispatch.h"
#include "project/fuzz/fuzz_suite.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace vx::project;
  fuzz::Root();
  fuzz::SetSlots();
  fuzz::Put("drive-c/VENDRIX/W1/$.NAM", data, size);
  fuzz::Put("p1w/nampr.txt", data, size);
  fuzz::Put("p1w/work/pronamew", data, size);
  fuzz::Guarded([] {
    std::array<std::string, 3> lines;
    (void)ReadNameFile("C:\\VENDRIX\\W1\\$.NAM", lines, false);
    (void)ReadNameFile(kNameFile, lines, false);
    vx::Text<38> name;
    (void)ReadProjectName('C', 1, name);
    vx::Text<50> title;
    std::int32_t status = kOptional;
    Pronl(3, status, "K.734", title);
  });
  return 0;
}
