/*
 * Keeps all shared records in one static object, built at first access. Each accessor returns a
 * reference into it, so a change made by one caller is seen by all.
 */
#include "project/records.h"

namespace vx::project {
namespace {
struct Records {
  Commal commal;
  Comfilgr comfilgr;
  Comdru comdru;
  Comhm comhm;
  Compos compos;
  VdxPos vdxPos;
  VdxMqw vdxMqw;
  PrintHeader printHeader;
  std::array<Text<80>, 3> footers;
  StartState start;
  std::vector<std::int32_t> comzus;
};
Records& records() {
  static Records r;
  return r;
}
}  // namespace

Commal& commal() { return records().commal; }
Comfilgr& comfilgr() { return records().comfilgr; }
Comdru& comdru() { return records().comdru; }
Comhm& comhm() { return records().comhm; }
Compos& compos() { return records().compos; }
VdxPos& vdx_pos() { return records().vdxPos; }
VdxMqw& vdx_mqw() { return records().vdxMqw; }
PrintHeader& printHeader() { return records().printHeader; }
std::array<Text<80>, 3>& footers() { return records().footers; }
StartState& startState() { return records().start; }
std::vector<std::int32_t>& comzus() { return records().comzus; }

// Assigns in place: references to the records stay valid, but pointers into the vectors, such as
// the position cache, do not.
void ResetSharedRecords() { records() = Records{}; }

}  // namespace vx::project
