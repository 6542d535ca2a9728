// The input files of the load take-over: the project's "steuern", "POSITN",
// "PLANN" and a position's load list "DAT0001.007". The first byte of the
// input picks the file it stands for; the others hold one position with a
// load list. The take-over offers the positions, then the chosen one's loads.
#include <algorithm>

#include "project/fuzz/fuzz_suite.h"
#include "project/load_takeover.h"

namespace {

void Write(const std::string& relative, const std::string& bytes) {
  vx::project::fuzz::Put(relative, reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace vx::project;
  if (size < 1) return 0;
  fuzz::Root();
  fuzz::SetSlots();
  static const bool once = [] {
    SetTakeOverHooks({[] {}, [] {}});
    Write("p1w/nampr.txt", "C:\\VENDRIX\\W1\\D1\\$.NAM\r\n");
    return true;
  }();
  (void)once;
  const std::string dir = "drive-c/VENDRIX/W1/D1/";
  std::string positn(600, ' '), plann(400, '0');
  positn.replace(0, 16, "Pos 1           ");
  plann[6] = '1';
  plann.replace(366, 4, std::string(4, '\1'));
  Write(dir + "steuern", "   1\r\n");
  Write(dir + "POSITN", positn);
  Write(dir + "PLANN", plann);
  Write(dir + "DAT0001.007", "Eigengewicht   Av    12.500\r\nSchnee         Sv     3.250\r\n");
  static const char* const kFiles[] = {"steuern", "POSITN", "PLANN", "DAT0001.007"};
  fuzz::Put(dir + kFiles[data[0] % 4], data + 1, size - 1);
  fuzz::Guarded([] {
    takeOverState() = TakeOverState{};
    TakeOverList list;
    std::string text = "L         ";
    std::int32_t result = -1;
    Lmlast(text, list, {5, 10, 19}, result);
    if (result == 1 && list.count > 0) {
      list.cursor = 0;
      text.assign(10, ' ');
      Lmlast(text, list, {5, 10, 19}, result);
    }
  });
  return 0;
}
