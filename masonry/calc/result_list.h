// The result list of a masonry position, written into the open list file
// after the kernel has run: for now the kernel's message of every wall,
// framed by the list's control records.
#pragma once

#include <cstdint>
#include <filesystem>

#include "masonry/calc/kernel_messages.h"
#include "masonry/input/mwein.h"

namespace vx::masonry {

// The kernel messages of every wall of the result file in RARRAY: separate
// walls (mode 0) by the input's wall count, a wall system by the file's. A
// file without wall blocks (the input-error form) ends after the wall whose
// message was printed. Returns the number of walls whose listing ended.
int ListKernelMessages(const Mwein& rec, const MessageMasks& masks, const ListLineSink& out);

// Mauera: control record 23, "arb8" of the work directory loaded into
// RARRAY, the kernel message of each wall, control record 2, and the list
// unit closed. With passLimit the kernel stopped after too many passes: its
// error line (0, -1, 1001, 9, 4) comes before the walls. result is set to 0.
void Mauera(std::int32_t listUnit, std::int32_t& status, std::int32_t& result, const Mwein& rec,
            bool passLimit = false);

}  // namespace vx::masonry
