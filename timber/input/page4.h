// Page 4 of the column input: which lengths the loads make necessary,
// whether the page is shown at all, and the checks of its lengths (a length
// that is asked above 0, s1 against a third of the buckling length, and the
// slenderness of one single part between two connections against 60).
#pragma once

#include <cstdint>
#include <functional>
#include <optional>

#include "timber/column_record.h"

namespace vx::timber::input {

// Whether a column of a load list (1 H, 2 HZ) carries a load reference in
// one of its rows 1 to 10.
using BoundColumn = std::function<bool(int list, int column)>;
// The project's load bindings.
bool ProjectBoundColumn(int list, int column);

// The lengths page 4 asks for and whether it is shown.
struct Page4Questions {
  bool memberLength = true;  // R(8)
  bool bucklingY = false;    // R(14)
  bool bucklingZ = false;    // R(16)
  bool lateral = false;      // R(15)
  bool spacing = true;       // R(9)
  bool shown = false;
};
Page4Questions AskedLengths(const ColumnRecord& rec, const BoundColumn& bound = ProjectBoundColumn);

// The slenderness of one single part between two connections, about y and z.
struct PartSlenderness {
  double y = 0, z = 0;
};
PartSlenderness SinglePartSlenderness(const ColumnRecord& rec);
inline constexpr double kPartSlendernessLimit = 60;

// The first length that fails the final checks: the record word (8, 14,
// 16, 15 or 9) and the message; empty when every check passes.
struct Page4Failure {
  int word = 0;
  std::int32_t message = 0;
};
std::optional<Page4Failure> CheckPage4(const ColumnRecord& rec, const Page4Questions& asked);

// 1 after message -4 when the flag is 1 and the value is not above 0;
// otherwise 0.
std::int32_t Rup_5(std::int32_t flag, float value);

}  // namespace vx::timber::input
