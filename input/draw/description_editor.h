// The editor of a position's description: 25 lines of 66 characters on the
// table of mask 300 of the shared mask file, with the labels of mask 301 in
// sunken fields and the position name in the status line. Logic thread only.
#pragma once

#include "project/printlist.h"

namespace vx::input {

// Edits text line by line; the last page code is left in
// commal().inputReturnCode.
void EditDescription(project::Description& text);

}  // namespace vx::input
