#include <algorithm>
#include <cmath>
#include <string>

#include "input/field_services.h"
#include "mesh/files/lfby.h"
#include "mesh/files/position_files.h"
#include "mesh/files/series_files.h"
#include "mesh/quantities.h"
#include "mesh/screen/stamsk.h"
#include "mesh/screen/zede.h"
#include "mesh/screen/series_maintenance.h"
#include "platform/tessera/tessera.h"
#include "project/arbi.h"
#include "project/dispatch.h"
#include "project/menu/batch_request.h"
#include "project/menu/direct_start.h"
#include "project/menu/position_menu.h"
#include "project/position_list.h"
#include "project/printlist.h"
#include "project/records.h"
#include "project/save_position.h"
#include "project/units.h"
#include "runtime/program_end.h"
#include "screen/screen_records.h"
#include "screen/window_layer.h"

namespace vx::mesh {

namespace {

OutputRun g_output;
SeriesMaintenance g_maintenance;

// Position actions of the menu.
constexpr std::int32_t kNewPlan = 1, kControlledPlan = 2, kExistingPlan = 3, kBatch = 4, kPrint = 5;
constexpr std::int32_t kPlanNameLength = 16;
constexpr std::int32_t kListFileKind = 3;

void RunOutput(std::int32_t& status) {
  status = 0;
  if (g_output) g_output(status);
}

// Step 5 of the main program: the result mark of the plan's record and the
// hand-over file.
void UpdatePositionRecord() {
  project::Compos& pos = project::compos();
  std::int32_t s = 0;
  const std::string list(project::kPositionListName);
  const bool direct = !project::vdx_pos().user1;
  if (direct)
    project::Openan(project::kPositionListUnit, s, static_cast<std::int32_t>(list.size()), list, project::kOpenOld,
                    project::kUnformatted, project::kDirect, 400, 2);
  pos.fileKindFlags[static_cast<std::size_t>(kListFileKind - 1)] = '1';
  Text<50> text1 = pos.text1;
  Text<16> name = pos.name;
  project::Plwr(pos.number, project::kPositionListUnit, pos.fileKindFlags, pos.values, pos.reals, text1, pos.text2,
                pos.state, name, pos.programCode);
  if (direct) project::CloseUnit(project::kPositionListUnit, s);
  const project::Commal& c = project::commal();
  project::WriteCurrentHandover(c.fileNames[0], c.programIndex, c.title, s);
}

// Step 6: the plan's list into "dat" + number + ".003".
void PrintPlan(bool afterSave) {
  std::int32_t unit = 0;
  project::Zeilzn(12, 1, unit, 1, " ");
  project::Zeilzn(5, -1, unit, 1, " ");
  Text<14> name;
  std::int32_t s = 0;
  project::Posnsr(project::compos().number, kListFileKind, name, s);
  if (s != 0) return;
  project::Openan(unit, s, 14, name.view(), project::kOpenUnknown, project::kFormatted, project::kSequential, 0, 2);
  if (s != 0) return;
  SharedRecord().schneide.directPrint = afterSave ? 1 : 0;
  Matti(s);
  project::CloseUnitStatus(unit, s, 0);
}

// Saves the plan after its input; false when the save was refused or failed.
bool SavePlan() {
  std::int32_t s = 0;
  project::Pabspr(s);
  return s == 0;
}

[[noreturn]] void End(std::string_view next) {
  Endmsk();
  project::Chai30(next);
}

}  // namespace

project::ProgramIdentity ZedeProgramTable() {
  project::ProgramIdentity id;
  id.printWords = {16, 10, 0, 0, 16};
  id.programCode = "K.513";
  id.fileNames = {Text<12>("ZEDE.EXE"), Text<12>("ZEDE.EXE"), {}, {}, {}, {}};
  id.title = "MATTENLLISTE";
  id.pathFileLength = 7;
  id.pathFile = "RECHNEN";
  id.version = "4.50g";
  id.date = "30.06.1995";
  for (auto& c : id.programCodes) c = "K.513";
  id.startFlag = 0;
  id.titleSource = 2;
  return id;
}

void SetOutputRun(OutputRun run) { g_output = std::move(run); }
void SetSeriesMaintenance(SeriesMaintenance run) { g_maintenance = std::move(run); }

void Inista(Stahlco& r) {
  r.listRunWords.fill(0);
  r.limit0 = 0.0f;
  r.limit1 = 1.0f;
  r.RowSeriesIndex[0] = 0;
  r.helpLine = Text<80>();
  r.workLines[0] = Text<50>(std::string(50, 'X'));
  r.workLines[2] = Text<50>(std::string(50, 'x'));
  r.FileChannels16 = {2, 1};
  r.FileChannels = {0, 2, 3, 4, 2, 1, 7, 7, 7};
}

void Matti(std::int32_t& status) {
  SharedRecord().ProgramRecordNo = 449;
  project::Potxa(status, 0, 1, 0, "");
  std::int32_t r = 0;
  project::Zeilzn(26, 0, r, 1, " ");
  RunOutput(status);
}

void Stapeiqw(std::int32_t& status) {
  Stahlco& r = SharedRecord();
  Inista(r);
  std::int32_t s = 0;
  Init(r, s);
  if (g_maintenance) g_maintenance();
  else Zede3();
  status = 1;
}

int Zede_s(std::int32_t, std::int32_t storageSeries, std::int32_t listSeries, float startNo,
           const std::array<double, 7>& sums) {
  return Mattwr(SharedRecord(), storageSeries, listSeries, startNo, sums);
}

std::string PlanFileOfError(int word) {
  switch (word) {
    case 3: return SlotFileName(kWorkSlot, "arb2");
    case 4: return SlotFileName(kWorkSlot, "arbL.dat");
    case 5: return SlotFileName(kWorkSlot, "arbZ.dat");
    default: return SlotFileName(kWorkSlot, "ARB1");
  }
}

void ReportWriteFailure(std::string_view fullName) {
  tessera::Error_Message("Datei " + std::string(fullName) +
                         " konnte nicht geschrieben werden. Die Eingabe ist nicht gesichert.");
}

bool WriteWorkRows(std::string_view name, int count, int columns, const float* table, const Name* names) {
  RecordHandle f = lfbsop(kWorkSlot, static_cast<std::int32_t>(name.size()), name, kModeUpdateOrNew);
  if (!f) return false;  // the layer has shown its message for the open
  LayerError() = 0;
  Matts(f.get(), count, kMaxRows, columns, table, names);
  const int written = LayerError();
  if (written != 0) {
    AbandonRecordFile(f);
    ReportWriteFailure(SlotFileName(kWorkSlot, name));
    return false;
  }
  if (lfbscl(f) != 0) {
    ReportWriteFailure(SlotFileName(kWorkSlot, name));
    return false;
  }
  return true;
}

void ZedeSaveHook() {
  Stahlco& r = SharedRecord();
  project::VdxMqw& mqw = project::vdx_mqw();
  mqw.saving = 1;
  input::saveStatus() = 1;
  auto giveUp = [&] { mqw.saving = 0; };

  // The rows as the last mat page left them, sorted by position number.
  Sortpm(r.KeptStorageCount, kMaxRows, kStorageColumns, r.KeptStorageRows.v.data(), r.KeptStorageNames.n.data());
  if (!WriteWorkRows("arbL.dat", r.KeptStorageCount, kStorageColumns, r.KeptStorageRows.v.data(),
                     r.KeptStorageNames.n.data()))
    return giveUp();
  Sortpm(r.KeptListCount, kMaxRows, kListColumns, r.KeptListRows.v.data(), r.KeptListNames.n.data());
  if (!WriteWorkRows("arbZ.dat", r.KeptListCount, kListColumns, r.KeptListRows.v.data(), r.KeptListNames.n.data()))
    return giveUp();

  // The plan's series become the active ones.
  std::array<Name, 10> names;
  std::array<std::int32_t, 20> values{};
  std::int32_t s = 0;
  Zstala(kSuiteSlot, 1, s, names, values);
  if (s == 0) {
    values[kStateStorageSeries - 1] = r.PlanStorageSeries;
    values[kStateListSeries - 1] = r.PlanListSeries;
    Zstawa(kSuiteSlot, 1, s, names, values);
  }

  r.SavedExecutions = r.Executions;
  r.SavedAutoNumbering = r.AutoNumbering;
  r.SavedGradeTexts = r.SteelGradeTexts;

  // The plan with the kept rows' counts and their sums.
  const std::array<double, 7> sums = KeptWeightSums(r);
  const std::int32_t storage = r.StorageCount, list = r.ListCount;
  r.StorageCount = r.KeptStorageCount;
  r.ListCount = r.KeptListCount;
  const int word = Zede_s(0, r.PlanStorageSeries, r.PlanListSeries, r.StartNo, sums);
  r.StorageCount = storage;
  r.ListCount = list;
  if (word != 0) {
    ReportWriteFailure(PlanFileOfError(word));
    return giveUp();
  }
  s = 0;
  project::Pabspr(s);
  mqw.saving = 0;
  input::saveStatus() = s;
}

void InstallZedeHooks() {
  SetMessageHook([](int n) { StamskMessage(n, 0); });
  input::SetSaveHook(ZedeSaveHook);
  menu::SetBatchRequest([](std::int32_t& status) {
    Stapeiqw(status);
  });
}

void ZedeStartSettings() {
  // The help key and the extra file of a plan (its record "arb2").
  mpull().HelpKey.assign("stahl");
  project::comzus() = {2};
  InstallZedeHooks();
}

void Zede1(const std::vector<std::string>& args) {
  Stahlco& r = SharedRecord();
  project::Commal& c = project::commal();
  // 1. Exactly one argument names the plan to open.
  const bool direct = args.size() == 1;
  std::array<char, 31> planName{};
  if (direct) {
    std::string a = args[0];
    if (a.size() > 30) a.resize(30);
    if (Trimmed(Utf8ToCp850(a)).size() > static_cast<std::size_t>(kPlanNameLength)) {
      // Such a name names no plan; it is never cut to another plan's name.
      tessera::mesbox(std::string(Trimmed(a)) + std::string(menu::kPositionMissingText));
      Endmsk();
      throw ProgramEnd(1, "plan name longer than 16 characters");
    }
    std::fill(planName.begin(), planName.end() - 1, ' ');
    std::copy(a.begin(), a.end(), planName.begin());
  }
  ZedeStartSettings();

  Text<30> next("START");
  for (;;) {
    if (!direct) {
      c.inputReturnCode = 0;
      menu::Mask();
    } else {
      // Modifi reads the code the last run left: after a run left without
      // saving it ends the program instead of opening the plan again.
      c.positionAction = kExistingPlan;
      menu::Modifi(std::span<char>(planName.data(), 30));
      c.inputReturnCode = 0;
    }
    Inista(r);
    r.schneide.directPrint = 0;
    const std::int32_t action = c.positionAction;
    if (action == 0) break;
    if (action == kNewPlan || action == kControlledPlan || action == kExistingPlan) {
      std::int32_t status = 0;
      Matte(status);
      // A plan whose files could not be read is left as with code 3: nothing
      // is saved over it, and a direct start ends at the next Modifi.
      if (status != 0) c.inputReturnCode = 3;
      const std::int32_t code = c.inputReturnCode;
      const bool notSaved = code == 3 || code == 5 || (action == kNewPlan && code == 2);
      // Modifi ends a direct start on its next call.
      if (notSaved) continue;
      if (!SavePlan()) {
        // The save was refused (another user holds the plan) or failed, and
        // the engineer was told: nothing is recorded or printed. A direct
        // start has run its plan once and ends, rather than open it again.
        if (direct) {
          next = Text<30>(" ");
          break;
        }
        continue;
      }
      if (action == kControlledPlan) continue;
      if (c.inputReturnCode < 2) UpdatePositionRecord();
      PrintPlan(true);
      if (direct) {
        next = Text<30>(" ");
        break;
      }
      continue;
    }
    if (action == kBatch) continue;
    if (action == kPrint) {
      project::compos().values[0] = 0;
      PrintPlan(false);
      next = Text<30>("AUSG");
      break;
    }
  }
  End(next.view());
}

}  // namespace vx::mesh
