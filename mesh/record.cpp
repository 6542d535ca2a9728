/*
 * Holds the mat program's one shared record, resets its plan settings, and packs two counts into
 * one real and back.
 */
#include "mesh/record.h"

#include <cmath>

namespace vx::mesh {

Stahlco& SharedRecord() {
  static Stahlco record;
  return record;
}

void StartNewPlan(Stahlco& r) {
  r.schneide.sketch = 0;
  r.schneide.specialLength = 0;
  r.Executions = 1.0f;
  r.AutoNumbering = 1;
  // Only the counts are reset; the row tables keep their old contents.
  r.StorageCount = 0;
  r.ListCount = 0;
  r.StorageWanted = 1.0f;
  r.ListWanted = 0.0f;
  r.StartNo = 1.0f;
  r.WeightSums.fill(0.0);
  int grade = r.ISTAC[kStateSteelGrade];
  // A grade outside 1 to 10 falls back to the first, keeping the name lookup in range.
  if (grade < 1 || grade > 10) grade = 1;
  r.DefaultGradeTexts[0] = r.GradeNames[static_cast<std::size_t>(grade - 1)];
  r.SteelGradeTexts = r.DefaultGradeTexts;
  r.PlanStorageSeries = r.ISTAC[kStateStorageSeries];
  r.PlanListSeries = r.ISTAC[kStateListSeries];
}

float PackCounts(float whole, float thousandths) {
  return static_cast<float>(std::trunc(whole + 0.00001f)) + thousandths / 1000.0f;
}

void UnpackCounts(float packed, int& whole, int& thousandths) {
  const float w = std::trunc(packed);
  whole = static_cast<int>(w);
  // 2.001 leaves about 0.9999 here; adding 0.01 makes it truncate to 1.
  thousandths = static_cast<int>(std::trunc((packed - w) * 1000.0f + 0.01f));
}

}  // namespace vx::mesh
