// The position run: one plan from its files through its pages to its end.
#include <algorithm>
#include <cmath>

#include "mesh/files/lfby.h"
#include "mesh/files/position_files.h"
#include "mesh/files/series_files.h"
#include "mesh/list_rows.h"
#include "mesh/quantities.h"
#include "mesh/screen/input_helpers.h"
#include "mesh/screen/zede.h"
#include "platform/tessera/tessera.h"
#include "project/records.h"
#include "project/save_position.h"
#include "screen/screen_state.h"

namespace vx::mesh {

namespace {

// Any other action takes neither start branch: the run keeps the defaults of Run and goes through
// the pages as a new plan does.
constexpr std::int32_t kNewPlan = 1, kExistingPlan = 3;

// What the run keeps of its own while one plan is edited.
struct Run {
  std::int32_t storageSeries = 1, listSeries = 1;
  // Longest name of the storage and of the list series. They also tell which kind the shared
  // tables hold: 0 means the rows of that kind must be read again before use. Loading one kind
  // sets the other to 0.
  std::int32_t lgqum = 0, lgqul = 0;
  float startNo = 1.0f;
  float storageWanted = 1.0f, listWanted = 0.0f;
  // These decide whether rows are read from the work file; with 0 the rows are cleared instead.
  std::int32_t storagePresent = 0, listPresent = 0;
  std::int32_t lastStorageNo = 0, lastListNo = 0;
  std::array<float, kMaxRows> listPosNos{};
  // modeCopy keeps the mode chosen on the general page, so that it can be put back when the list
  // rows are read again.
  std::int32_t numberingMode = 0, modeCopy = 0;
  bool existing = false;
};

// Gives 0 for an empty series, which the callers also take as "not loaded". The count is limited
// to the rows of the table.
int LongestName(const SeriesTableData& t, int count) {
  int n = 0;
  for (int i = 1; i <= count && i <= kSeriesRows; ++i)
    n = std::max<int>(n, static_cast<int>(t.names[i].trimmedLength()));
  return n;
}

// Storage and list series share one SeriesTable, so this replaces whatever list series was in it.
// When the index record cannot be read the count is 0 and the series counts as empty.
void LoadStorageSeries(Stahlco& r, Run& run) {
  IndexRecord rec;
  std::int32_t s = 0;
  // Storage series 3 has index record 4; list series 3 has record 14.
  Infml(s, rec, run.storageSeries + 1);
  const int count = s == 0 ? rec.count : 0;
  Tabml(kSuiteSlot, run.storageSeries, count, 7, s, r.SeriesTable);
  r.seriesIndex.storageCount = count;
  run.lgqum = LongestName(r.SeriesTable, count);
  // The list series is no longer in the table, so the list step must load its rows again.
  run.lgqul = 0;
}

void LoadListSeries(Stahlco& r, Run& run) {
  IndexRecord rec;
  std::int32_t s = 0;
  Infml(s, rec, run.listSeries + 11);
  const int count = s == 0 ? rec.count : 0;
  Tabll(kSuiteSlot, run.listSeries, count, s, r.SeriesTable);
  r.seriesIndex.listCount = count;
  run.lgqul = LongestName(r.SeriesTable, count);
  // The storage series has been replaced, so the next storage step reads its rows again.
  run.lgqum = 0;
}

// Reads count rows of a work file into MatRows; false when it could not be
// opened or read (the layer has named the file).
bool LoadRows(Stahlco& r, std::string_view name, int count, int columns) {
  PlanSource source;
  source.form = 1;
  source.file = lfbsop(kWorkSlot, static_cast<std::int32_t>(name.size()), name, kModeRead);
  if (!source.file) return false;
  const bool ok = Matl(source, count, kMaxRows, kMaxRows, columns, r.MatRows.v.data(), r.MatRowNames.n.data());
  // The file is closed whether or not the rows could be read.
  lfbscl(source.file);
  return ok;
}

// Number cells and names are cleared together, so no name is left beside an empty row. A first row
// beyond kMaxRows clears nothing.
void ClearRowsFrom(Stahlco& r, int first, int columns) {
  for (int i = std::max(first, 1); i <= kMaxRows; ++i) {
    for (int c = 1; c <= columns; ++c) r.MatRows.at(i, c) = 0.0f;
    r.MatRowNames[i] = Name();
  }
}

// MatRows holds one kind at a time, so the storage rows are copied aside before list rows
// overwrite them. Only the storage columns are copied.
void KeepStorageRows(Stahlco& r) {
  for (int i = 1; i <= kMaxRows; ++i) {
    for (int c = 1; c <= kStorageColumns; ++c) r.KeptStorageRows.at(i, c) = r.MatRows.at(i, c);
    r.KeptStorageNames[i] = r.MatRowNames[i];
  }
  r.KeptStorageCount = r.StorageCount;
}

void KeepListRows(Stahlco& r) {
  r.KeptListRows = r.MatRows;
  r.KeptListNames = r.MatRowNames;
  r.KeptListCount = r.ListCount;
}

// A number outside 1 to kSeriesPerKind is replaced by the given fallback.
int SeriesOrActive(int n, int active) { return n >= 1 && n <= kSeriesPerKind ? n : active; }

// Loads the storage rows of the plan into MatRows (none while the plan has
// none); false when the work file could not be read.
bool LoadStorageRows(Stahlco& r, Run& run) {
  if (run.storagePresent == 0) {
    r.StorageCount = 0;
    ClearRowsFrom(r, 1, kListColumns);
    return true;
  }
  if (!LoadRows(r, "arbL.dat", r.StorageCount, kStorageColumns)) return false;
  // Rows past the count are cleared over the full list width, because MatRows may still hold wider
  // list rows from before.
  ClearRowsFrom(r, r.StorageCount + 1, kListColumns);
  return true;
}

bool LoadListRows(Stahlco& r, Run& run) {
  if (run.listPresent == 0) {
    r.ListCount = 0;
    ClearRowsFrom(r, 1, kListColumns);
    return true;
  }
  if (!LoadRows(r, "arbZ.dat", r.ListCount, kListColumns)) return false;
  ClearRowsFrom(r, r.ListCount + 1, kListColumns);
  return true;
}

void ListPositionNumbers(Stahlco& r, Run& run) {
  // Clearing first keeps numbers of a longer, earlier list from staying behind the present one.
  run.listPosNos.fill(0.0f);
  for (int i = 1; i <= r.ListCount; ++i) run.listPosNos[static_cast<std::size_t>(i - 1)] = r.MatRows.at(i, 1);
}

// The storage sums: every row in group 1, weights to 0.01, x executions.
void StorageSums(Stahlco& r) {
  double sum = 0.0;
  for (int i = 1; i <= r.StorageCount; ++i) {
    r.MatRows.at(i, 10) = 1.0f;
    sum += Stafun(r.MatRows.at(i, 6), 2);
  }
  // Storage uses places 0 to 2 of WeightSums and list mats use 3 to 5, so each step can renew its
  // own sums without touching the other's.
  r.WeightSums[0] = sum * r.Executions;
  r.WeightSums[1] = 0.0;
  r.WeightSums[2] = 0.0;
}

void ListSums(Stahlco& r) {
  std::array<double, 3> g{};
  for (int i = 1; i <= r.ListCount; ++i) {
    int group = static_cast<int>(std::round(r.MatRows.at(i, 21)));
    // A group outside 1 to 3 counts as group 1. A row with 5 in column 21 thus adds its weight to
    // WeightSums[3].
    if (group < 1 || group > 3) group = 1;
    g[static_cast<std::size_t>(group - 1)] += Stafun(r.MatRows.at(i, 6), 2);
  }
  for (int k = 0; k < 3; ++k) r.WeightSums[static_cast<std::size_t>(3 + k)] = g[static_cast<std::size_t>(k)] * r.Executions;
}

void SetStateWord(std::int32_t code, std::int32_t value) {
  std::int32_t put = 1;
  Lmgpma(put, code, value);
}

// The start of an existing plan: its record, its ARB1, its rows. false when
// the plan cannot be loaded (the file routines named the file).
bool LoadExistingPlan(Stahlco& r, Run& run, std::int32_t& status, std::int32_t& code) {
  // The list rows are loaded before the storage rows, so with both kinds present MatRows and
  // SeriesTable end up holding storage, and the list rows remain only in their kept copy. A failed
  // read of rows sets status 4; a failed series check sets code 3 and leaves status at 0.
  run.lastStorageNo = run.lastListNo = 0;
  PlanRecord p;
  Plansl(11, status, p);
  if (status != 0) return false;
  r.planText.assign(p.prstr.view());
  r.SteelGradeTexts = p.str;
  r.WeightSums = {p.gew1, p.d4, p.d5, p.gew2, p.d6, p.d7, p.gew3};
  run.storageSeries = p.qr;
  run.listSeries = p.li;
  // At least one execution, since the weight sums are multiplied by it and 0 would wipe them out.
  r.Executions = std::max(p.ausf, 1.0f);

  PlanSource source;
  PlanHeader h;
  Matiln(1, status, source, h, r.schneide);
  if (status == 2 || status == 3) {
    // The literal is split after \x81 because the b that follows is a hex digit and would be read
    // as part of the escape.
    tessera::Error_Message("Die Zeilen des Plans konnten nicht in die Datei " +
                           SlotFileName(kWorkSlot, status == 2 ? "arbL.dat" : "arbZ.dat") +
                           " \x81""bernommen werden. Der Plan wird nicht bearbeitet.");
  }
  if (status != 0) return false;
  r.StorageCount = h[3];
  r.ListCount = h[4];
  run.storagePresent = h[6] != 0 ? 1 : 0;
  run.listPresent = h[7] != 0 ? 1 : 0;
  // A series number in the header overrides the one from the plan record; 0 leaves the record's
  // number in force.
  if (h[9] != 0) run.storageSeries = h[9];
  if (h[10] != 0) run.listSeries = h[10];
  run.startNo = h.startNo;
  r.AutoNumbering = h[13];
  // A number still out of range after both sources falls back to the active series.
  run.storageSeries = SeriesOrActive(run.storageSeries, r.ISTAC[kStateStorageSeries]);
  run.listSeries = SeriesOrActive(run.listSeries, r.ISTAC[kStateListSeries]);
  r.PlanStorageSeries = run.storageSeries;
  r.PlanListSeries = run.listSeries;
  run.storageWanted = static_cast<float>(run.storagePresent);
  run.listWanted = static_cast<float>(run.listPresent);
  r.KeptStorageCount = r.KeptListCount = 0;

  if (run.listPresent != 0) {
    if (!LoadRows(r, "arbZ.dat", r.ListCount, kListColumns)) {
      status = 4;
      return false;
    }
    ListPositionNumbers(r, run);
    // The last number is taken from column 1 of the last row, so it must be read before MatRows is
    // reused for the storage rows.
    if (r.ListCount > 0) run.lastListNo = static_cast<std::int32_t>(std::round(r.MatRows.at(r.ListCount, 1)));
    LoadListSeries(r, run);
    ClearRowsFrom(r, r.ListCount + 1, kListColumns);
    std::int32_t check = 0;
    // The check needs the series table and the rows of the same kind in memory, hence its place
    // after both loads.
    RowSeriesCheck(r, 'L', run.lgqul, r.ListCount, r.seriesIndex.listCount, check);
    if (check != 0) {
      code = 3;
      return false;
    }
    KeepListRows(r);
  } else {
    r.ListCount = 0;
  }
  if (run.storagePresent != 0) {
    run.lgqul = 0;
    LoadStorageSeries(r, run);
    if (!LoadRows(r, "arbL.dat", r.StorageCount, kStorageColumns)) {
      status = 4;
      return false;
    }
    if (r.StorageCount > 0)
      run.lastStorageNo = static_cast<std::int32_t>(std::round(r.MatRows.at(r.StorageCount, 1)));
    ClearRowsFrom(r, r.StorageCount + 1, kListColumns);
    std::int32_t check = 0;
    RowSeriesCheck(r, 'M', run.lgqum, r.StorageCount, r.seriesIndex.storageCount, check);
    if (check != 0) {
      code = 3;
      return false;
    }
    KeepStorageRows(r);
  } else {
    r.StorageCount = 0;
  }
  return true;
}

}  // namespace

// Runs the pages as a small state machine: each step sets the next one from the code its page
// ended with. Codes 2 and 5 go back, 3 leaves without writing the plan, and others go forward. A
// new plan passes through the steps in order, while an existing one starts from a menu and returns
// to it after the sketch step.
void Matte(std::int32_t& status) {
  Stahlco& r = SharedRecord();
  project::Commal& c = project::commal();
  // A reference, so the code of each page is at once the shared return code.
  std::int32_t& code = c.inputReturnCode;
  status = 0;
  Init(r, status);
  status = 0;
  Run run;
  const std::int32_t action = c.positionAction;
  run.existing = action == kExistingPlan;
  if (action == kNewPlan) {
    StartNewPlan(r);
    // A new plan takes the active series, or series 1 when the active number is out of range.
    run.storageSeries = SeriesOrActive(r.ISTAC[kStateStorageSeries], 1);
    run.listSeries = SeriesOrActive(r.ISTAC[kStateListSeries], 1);
    r.PlanStorageSeries = run.storageSeries;
    r.PlanListSeries = run.listSeries;
    r.KeptStorageCount = r.KeptListCount = 0;
    r.KeptStorageRows.fill(0.0f);
    r.KeptListRows.fill(0.0f);
    r.KeptStorageNames.clear();
    r.KeptListNames.clear();
    ClearRowsFrom(r, 1, kListColumns);
  } else if (run.existing) {
    if (!LoadExistingPlan(r, run, status, code)) return;
  }
  r.ExitStorageSeries = run.storageSeries;
  r.ExitListSeries = run.listSeries;

  auto leave = [&] {
    r.ExitStorageSeries = run.storageSeries;
    r.ExitListSeries = run.listSeries;
  };
  // 203 stands for both kinds, 201 for storage alone and 202 for everything else, including
  // neither kind.
  auto maskOfPlan = [&]() -> std::int32_t {
    if (run.storageWanted == 1.0f && run.listWanted == 1.0f) return 203;
    return run.storageWanted == 1.0f ? 201 : 202;
  };

  enum Step { kMenu, kGeneral, kStorage, kList, kSketch, kEnd };
  Step step = run.existing ? kMenu : kGeneral;
  std::int32_t choice = 1;
  bool preselectEnd = false;
  for (;;) {
    switch (step) {
      case kMenu: {
        const std::int32_t mask = maskOfPlan();
        // The menu opens on its first entry unless the sketch step has just chosen the end entry.
        if (!preselectEnd) choice = 1;
        preselectEnd = false;
        Zede0(code, choice, kZedeMaskFile, mask);
        if (code == 3) return leave();
        if (mask == 201) {
          const Step to[] = {kGeneral, kStorage, kSketch, kEnd};
          // Each mask has its own menu, so the same choice leads to different steps: 3 is the
          // sketch for 201, the end for 202 and the list for 203. The clamp keeps the index inside
          // the array.
          step = to[std::clamp(choice, 1, 4) - 1];
        } else if (mask == 202) {
          const Step to[] = {kGeneral, kList, kEnd};
          step = to[std::clamp(choice, 1, 3) - 1];
        } else {
          const Step to[] = {kGeneral, kStorage, kList, kSketch, kEnd};
          step = to[std::clamp(choice, 1, 5) - 1];
        }
        break;
      }
      case kGeneral: {
        project::SaveHookInputStep() = 1;
        Zede4v(run.storageSeries, run.listSeries, run.storageWanted, run.listWanted, run.startNo, run.numberingMode,
               code, action);
        run.modeCopy = run.numberingMode;
        r.StorageWanted = run.storageWanted;
        r.ListWanted = run.listWanted;
        r.StartNo = run.startNo;
        r.spare = 0.0f;
        r.PlanStorageSeries = run.storageSeries;
        r.PlanListSeries = run.listSeries;
        if (code == 3) return leave();
        // Going back from the first page leads to the menu; a new plan has none and shows the page
        // again.
        if (code == 2 || code == 5) {
          step = run.existing ? kMenu : kGeneral;
          break;
        }
        step = kStorage;
        break;
      }
      case kStorage: {
        if (run.storageWanted == 1.0f) {
          project::SaveHookInputStep() = 2;
          // Taken before LoadStorageSeries, which sets lgqum itself. Rows already in MatRows are
          // kept, so edits made there are not overwritten by the work file.
          const bool load = run.lgqum == 0;
          LoadStorageSeries(r, run);
          if (load && !LoadStorageRows(r, run)) {
            status = 4;
            return leave();
          }
          Rmaupo(run.numberingMode, run.startNo, kMaxRows, kStorageColumns, r.MatRows.v.data(), r.StorageCount,
                 r.StoragePosNos.data());
          Zede4m(run.lgqum, run.listPosNos, code, run.startNo, run.lastStorageNo, run.lastListNo);
          StorageSums(r);
          // Must come before the list rows are loaded below, because they take the place of the
          // storage rows in MatRows.
          KeepStorageRows(r);
          // Without automatic numbering the numbers in the rows count, so the position array
          // follows them.
          if (r.AutoNumbering == 0)
            for (int i = 1; i <= r.StorageCount; ++i) r.StoragePosNos[static_cast<std::size_t>(i - 1)] = r.MatRows.at(i, 1);
          if (run.existing) {
            // The list rows follow the renumbered storage rows.
            const bool loadList = run.lgqul == 0;
            LoadListSeries(r, run);
            // LoadStorageSeries has set lgqul to 0 in this same step, so the list rows are read
            // here.
            if (loadList) {
              run.numberingMode = run.modeCopy;
              if (!LoadListRows(r, run)) {
                status = 4;
                return leave();
              }
            }
            // List numbers go on after the storage rows: 12 storage rows starting at 1 let the
            // list start at 12 + 1 = 13.
            Rmaupo(run.numberingMode, static_cast<float>(r.StorageCount) + run.startNo, kMaxRows, kListColumns,
                   r.MatRows.v.data(), r.ListCount, run.listPosNos.data());
            KeepListRows(r);
          }
          if (code == 3) {
            // Leaving marks the storage rows as not loaded.
            run.lgqum = 0;
            return leave();
          }
          if (r.StorageCount > 0) run.storagePresent = 1;
        } else {
          r.StorageCount = 0;
        }
        if (code == 3) return leave();
        // A storage page that is not wanted leaves code as it was. Going back from the list page
        // therefore arrives here with 2 or 5 and passes straight on to the general page.
        if (code == 2 || code == 5) {
          step = kGeneral;
          break;
        }
        step = kList;
        break;
      }
      case kList: {
        if (run.listWanted == 1.0f) {
          project::SaveHookInputStep() = 3;
          // The storage rows are renumbered first, since the start number of the list depends on
          // their count. They are kept aside again before the list rows replace them.
          if (run.existing && run.storagePresent != 0) {
            const bool loadStorage = run.lgqum == 0;
            LoadStorageSeries(r, run);
            if (loadStorage && !LoadStorageRows(r, run)) {
              status = 4;
              return leave();
            }
            Rmaupo(run.numberingMode, run.startNo, kMaxRows, kStorageColumns, r.MatRows.v.data(), r.StorageCount,
                   r.StoragePosNos.data());
            KeepStorageRows(r);
          }
          const bool loadList = run.lgqul == 0;
          LoadListSeries(r, run);
          if (loadList) {
            // The reloaded rows are numbered with the mode from the general page.
            run.numberingMode = run.modeCopy;
            if (!LoadListRows(r, run)) {
              status = 4;
              return leave();
            }
          }
          Rmaupo(run.numberingMode, static_cast<float>(r.StorageCount) + run.startNo, kMaxRows, kListColumns,
                 r.MatRows.v.data(), r.ListCount, run.listPosNos.data());
          Zede4l(run.lgqul, r.StoragePosNos, code, run.startNo, run.lastStorageNo, run.lastListNo);
          ListSums(r);
          KeepListRows(r);
          if (code == 3) {
            run.lgqul = 0;
            return leave();
          }
          // From now on a reload reads the work file instead of clearing the rows.
          if (r.ListCount > 0) run.listPresent = 1;
          if (r.StorageCount > 0) run.storagePresent = 1;
          if (r.AutoNumbering == 0) ListPositionNumbers(r, run);
        } else {
          r.ListCount = 0;
        }
        if (code == 3) return leave();
        if (code == 2 || code == 5) {
          step = kStorage;
          break;
        }
        step = kSketch;
        break;
      }
      case kSketch: {
        // Without storage mats there is no sketch page, and the step only decides where to go
        // next.
        if (run.storageWanted != 0.0f) {
          project::SaveHookInputStep() = 4;
          Aussk(code);
          if (code == 3) return leave();
          if (code == 2 || code == 5) {
            // Going back skips the list page when no list is wanted.
            step = run.listWanted == 1.0f ? kList : kStorage;
            break;
          }
        }
        if (!run.existing) {
          step = kEnd;
          break;
        }
        const std::int32_t mask = maskOfPlan();
        // The end is the last entry of each menu: 4, 3 or 5 depending on the mask.
        choice = mask == 201 ? 4 : mask == 202 ? 3 : 5;
        preselectEnd = true;
        step = kMenu;
        break;
      }
      case kEnd: {
        std::array<Name, 10> names;
        std::array<std::int32_t, 20> values{};
        std::int32_t s = 0;
        // The state record is read first so that only the two series numbers change in it. When it
        // cannot be read it is not written either, but the plan is still saved.
        Zstala(kSuiteSlot, 1, s, names, values);
        if (s == 0) {
          // This array counts from 0, so the state index is lowered by one.
          values[kStateStorageSeries - 1] = run.storageSeries;
          values[kStateListSeries - 1] = run.listSeries;
          Zstawa(kSuiteSlot, 1, s, names, values);
        }
        r.SavedExecutions = r.Executions;
        r.SavedAutoNumbering = r.AutoNumbering;
        r.SavedGradeTexts = r.SteelGradeTexts;
        // The plan is written with the counts it has: a kind not wanted has no rows.
        if (run.storageWanted != 1.0f) r.StorageCount = 0;
        if (run.listWanted != 1.0f) r.ListCount = 0;
        const int word = Zede_s(0, run.storageSeries, run.listSeries, run.startNo, r.WeightSums);
        leave();
        SetStateWord(kStateInput, 1);
        // A failed write is reported with the file that the error word stands for, and code 3
        // tells the caller that the plan was left.
        if (word != 0) {
          ReportWriteFailure(PlanFileOfError(word));
          code = 3;
        }
        return;
      }
    }
  }
}

}  // namespace vx::mesh
