// Arbitrary bytes read as the wall input file and written as the keyword
// text: whatever the reader takes gives lines under 80 bytes without a field
// of asterisks, or is refused with a message. Input that does not begin with
// the start byte of a sequential file is taken as the data of records 2 and 3
// of a version-3 file, so that short inputs reach the values.
#include <cstddef>
#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>

#include "masonry/calc/keyword_writer.h"
#include "masonry/input/arb1.h"
#include "runtime/atomic_file.h"
#include "runtime/seqfile.h"
#include "runtime/textfile.h"

namespace {

const vx::masonry::KeywordMasks& Masks() {
  static const vx::masonry::KeywordMasks masks = [] {
    std::string data;
    vx::ReadFile(std::string(VX_SOURCE_DIR) + "/suite/p1w/mwaus.msk", data);
    const auto lines = vx::SplitTextLines(data);
    return vx::masonry::KeywordMasks{vx::masonry::MaskTextLines(lines, 10), vx::masonry::MaskTextLines(lines, 11)};
  }();
  return masks;
}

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
  const KeywordText t = WriteKeywordText(rec, Masks(), {});
  if (!t.ok) {
    if (t.message.empty()) __builtin_trap();
    return 0;
  }
  bool order = false;  // the lines of the order list begin with a name
  for (const std::string& line : t.lines) {
    if (line.size() >= 80) __builtin_trap();
    if (line == "LA") order = true;
    if (line == "EN") order = false;
    std::string numbers = line;
    if (numbers.rfind("WA", 0) == 0) numbers.erase(std::min<std::size_t>(5, numbers.size()), 11);
    else if (order && line != "LA") numbers.erase(0, std::min<std::size_t>(11, numbers.size()));
    if (numbers.find("**") != std::string::npos) __builtin_trap();
  }
  return 0;
}
