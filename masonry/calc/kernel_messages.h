// The kernel's message for a wall in the result list: the wall's status in
// "arb8" gives a failure class, which the table writers use to mark the
// failing row, and a message of masks 100 and 101 of "mwaus.msk".
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace vx::masonry {

// The failure state of the result list, set for each wall.
struct FailureState {
  int failureClass = 0;  // 0 none, 1 to 10 or 100
  int segment = 0;       // 1-based; 0: no failing segment
  int strip = 0;
  int combination = 0;
  int tableKind = 0;
  std::array<float, 4> values{};
};
FailureState& failureState();

// The class of a kernel error by its check number and sub-code.
int ClassifyKernelMessage(int checkNumber, int subCode);

// The text lines of masks 100 and 101 (index 0 is line 1) and the list
// writer that takes one line.
struct MessageMasks {
  std::vector<std::string> mask100;
  std::vector<std::string> mask101;
};
using ListLineSink = std::function<void(std::string_view line)>;

// Writes the result list's message head: with head, an empty line, line 6 of
// mask 100 and an empty line.
void ResultMessageHead(const MessageMasks& masks, const ListLineSink& out, bool head = true);

// The message of wall I (1-based) from RARRAY; 1 when the wall's listing
// ends with it, 0 when its tables follow. mode: 0 separate walls, 1 system.
int Mw_aerr(int wall, int mode, const MessageMasks& masks, const ListLineSink& out);

// Line 2 of mask 100 with the five numbers of a kernel error.
std::string KernelErrorLine(const MessageMasks& masks, int wall, int result, int errorClass, int check, int sub);

}  // namespace vx::masonry
