// Arbitrary bytes read as a wall input file, then the rules and checks run
// over whatever the reader left in the record: nothing may crash or read
// outside the record's tables. Input that does not begin with the start byte
// of a sequential file is taken as the data of records 2 and 3 of a version-3
// file (cut or zero-filled to their lengths), so that short inputs reach the
// element decoding, the limits and the checks as well as the framing.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "masonry/input/arb1.h"
#include "masonry/input/checks.h"
#include "masonry/input/rules.h"
#include "runtime/seqfile.h"
#include <string>

namespace {

class Silent : public vx::masonry::CheckDisplay {
 public:
  void Message(int) override {}
  void MessageWithPicture(int, int) override {}
  void Help(int, const std::vector<HelpValue>&) override {}
  void DrawInputFrames(int) override {}
  void FillBlock(int, int, int, int, int) override {}
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace vx::masonry;
  Mwein rec;
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  Arb1ReadResult r;
  if (size > 0 && data[0] == vx::kSeqFileStart) {
    r = Mauerl(rec, bytes);
  } else {
    std::string r2(Arb1RecordLength(kArb1Version, 2), '\0');
    std::string r3(Arb1RecordLength(kArb1Version, 3), '\0');
    for (std::size_t i = 0; i < size; ++i) (i < r2.size() ? r2[i] : r3[(i - r2.size()) % r3.size()]) = bytes[i];
    vx::SeqFileWriter file;
    std::string word(4, '\0');
    word[0] = 3;
    (void)file.write(word);
    (void)file.write(r2);
    (void)file.write(r3);
    r = Mauerl(rec, std::string_view(file.bytes()));
  }
  if (!r.recordRead) return 0;
  Silent display;
  int changed = 0, partner = 0, row = 0;
  (void)M1test(rec, display, TableColumns{2, 40}, changed);
  (void)M6test(rec, display, 11, 2, changed);
  for (int w = 1; w <= kWalls; ++w) {
    (void)M7_test(rec, w, partner);
    (void)M1_1test(rec, w, display, row);
    (void)M1_2test(rec, w);
    (void)M1_3test(rec, w);
    for (int i = 1; i <= rec.OpeningCount(w); ++i) (void)Mw_apunk(rec, 0.12f, i, w);
  }
  (void)LargestLoadValue(rec);
  PresetSupports(rec);
  (void)EncodeArb1(rec);
  return 0;
}
