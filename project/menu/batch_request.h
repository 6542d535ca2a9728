// The batch request page of the position menu and the progress window of a
// batch calculation.
#pragma once

#include <cstdint>
#include <functional>

#include "runtime/text.h"

namespace vx::menu {

// The batch request page: the position, the output option and the page
// numbering; a confirmed request writes the batch list "STAP", hands the
// position over and chains the calculation program (the call does not
// return then). Returns when the engineer leaves the page, with the input
// return code of the page end; status 0.
void Stapeiqw(std::int32_t& status);

// The batch request of the position menu: the library's Stapeiqw unless the
// program gives its own at start (the mat program does).
using BatchRequest = std::function<void(std::int32_t& status)>;
void SetBatchRequest(BatchRequest request);  // empty: the library's
void RunBatchRequest(std::int32_t& status);

// The progress window of a calculation program working through "STAP".
void Berwin(const Text<25>& text1, const Text<25>& text2);
// Rewrites the two text fields of the window (no progress part).
void ShowStatusWindow(const Text<25>& text1, const Text<25>& text2);
// Draws the window: count 0 the text fields only, 1 also the upper box and
// the name, 2 or more also the progress bar; negative: the same fields
// without the boxes.
void Stapaus(const Text<25>& text1, const Text<25>& text2, std::int32_t count);

}  // namespace vx::menu
