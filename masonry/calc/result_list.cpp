/*
 * Runs the output of the result list from the kernel's file to the closed list unit. Mauera finds
 * the file through a unit, loads it into the shared result array, lets a ResultListWriter print
 * from there and frees the array again. ListKernelMessages prints just the messages and expects
 * the array to be loaded already.
 */
#include "masonry/calc/result_list.h"

#include <algorithm>
#include <string>

#include "masonry/calc/keyword_writer.h"
#include "masonry/calc/result_array.h"
#include "masonry/calc/result_tables.h"
#include "platform/tessera/tessera.h"
#include "project/paths.h"
#include "project/position_files.h"
#include "project/printlist.h"
#include "project/units.h"
#include "runtime/dospath.h"
#include "runtime/text.h"

namespace vx::masonry {

namespace {
constexpr std::int32_t kResultUnit = 25;
}

int ListKernelMessages(const Mwein& rec, const MessageMasks& masks, const ListLineSink& out) {
  const int mode = rec.InputMode() == 1 ? 1 : 0;
  const int count = mode == 1 ? ResultWord(1, 1) : rec.WallCount();
  int ended = 0;
  for (int p = 1; p <= std::min(count, kWalls); ++p) {
    const int r = Mw_aerr(p, mode, masks, out);
    ended += r;
    // The input-error form has no wall blocks, and after a wall whose load
    // take-over failed the blocks are placeholders: nothing more to read.
    if (r == 1 && (RARRAY().size() < 32 || ResultWord(p + 21) == 0)) break;
  }
  return ended;
}

void Mauera(std::int32_t listUnit, std::int32_t& status, std::int32_t& result, const Mwein& rec, bool passLimit) {
  result = 0;
  const std::string arb8 = project::WorkFileName(project::kMasonryResults);
  // A missing result file ends the program inside the open.
  std::int32_t s = 0;
  project::Openan(kResultUnit, s, static_cast<std::int32_t>(arb8.size()), arb8, project::kOpenOld,
                  project::kUnformatted, project::kDirect, 4, 4);
  // The path is asked for while the unit is still open; the unit itself reads nothing.
  const auto path = project::UnitPath(kResultUnit);
  project::CloseUnit(kResultUnit, s);
  RARRAY().Clear();
  std::string reason;
  // The allocation failure has already shown its own box, so it is not reported twice. After
  // either failure the array is empty and the writer leaves out the walls.
  if (path && !LoadResultArray(*path, &reason) && reason != "Allocation Error (RARRAY)") {
    tessera::Error_Message("Die Ergebnisdatei " + project::UnitName(kResultUnit) + " kann nicht gelesen werden: " +
                           Utf8ToCp850(reason));
  }
  ResultListWriter(rec, SuiteOutputMasks(), PrintListSink()).Write(passLimit);
  RARRAY().Clear();
  project::CloseUnit(listUnit, status);
}

}  // namespace vx::masonry
