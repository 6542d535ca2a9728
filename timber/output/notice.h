// The screen form of the notice shown while an old column record is
// converted, and the two small routines of the timber input it uses.
#pragma once

#include <cstdint>
#include <string_view>

#include "timber/column_record.h"

namespace vx::timber::output {

// Mode 1 saves the cursor row and column (screen-state words 6 and 7) in
// slot 1..5; mode 2 puts them back and sets the input state to 1, target row
// and column and the clock mode to 0. Other modes and slots do nothing.
void Savepos(std::int32_t mode, std::int32_t slot);

// Position 1..n of the first occurrence of the character in text(1..n); 0
// when it is not there.
std::int32_t Instr(std::string_view text, std::int32_t n, char character);

inline constexpr std::string_view kInputMaskFile = "rupein.msk";

// The notice on the screen: cursor and screen saved in slot 2, mask 317 and
// the box its parameters 5 to 8 give, mask 318 in it, the key bar until a
// code other than 2, 4 and 5; screen and cursor restored. Returns the code.
class ScreenNotice : public OldRecordNotice {
 public:
  int Show() override;
};

}  // namespace vx::timber::output
