#include "timber/output/timcal.h"

#include <filesystem>
#include <string>

#include "input/draw/help_messages.h"
#include "platform/tessera/tessera.h"
#include "platform/vexostore/vexostore.h"
#include "project/arbi.h"
#include "project/dispatch.h"
#include "project/load_bindings.h"
#include "project/menu/batch_request.h"
#include "project/paths.h"
#include "project/position_files.h"
#include "project/position_list.h"
#include "project/printlist.h"
#include "project/projtest.h"
#include "project/units.h"
#include "runtime/dospath.h"
#include "runtime/text.h"
#include "screen/screen_records.h"
#include "screen/window_layer.h"
#include "timber/mask_lines.h"
#include "timber/output/input_listing.h"
#include "timber/output/list_lines.h"
#include "timber/output/notice.h"
#include "timber/output/result_list.h"
#include "timber/output/sketches.h"

namespace vx::timber::output {

using namespace vx::project;

project::ProgramIdentity TimcalIdentity() {
  project::ProgramIdentity id;
  id.printWords = {16, 10, 0, 0, 16};
  id.programCode = "K.461";
  id.title = "HOLZST\x9aTZE MEHRTEIL. GESPREIZT";
  id.pathFileLength = 7;
  id.pathFile = "RECHNEN";
  id.date = "22.03.1993";
  id.startFlag = 0;
  id.titleSource = 2;
  return id;
}

void ProjectBoundLoads::ReadBoundLoads(int fromPosition, int lists, int rows, int columns) {
  project::ReadBoundLoads(fromPosition, lists, rows, columns);
}

double ProjectBoundLoads::GetBoundLoadValue(int list, int row, int column) {
  if (project::GetBoundLoad(list, row, column) == 0) return 0;
  double v = 0;
  if (project::GetBoundLoadValue(v, list, row, column) != 0 || !(v < project::kNoLoadValue))
    return kLoadNotObtainable;
  return v;
}

void ProjectBoundLoads::FreeBoundLoads() { project::FreeBoundLoads(); }

bool IsPlainFileName(std::string_view name) {
  const std::string_view n = Trimmed(name);
  if (n.empty()) return false;
  if (n.find_first_of("\\/:") != std::string_view::npos) return false;
  if (n.find("..") != std::string_view::npos) return false;
  return n.find('\0') == std::string_view::npos;
}

namespace {

LoadTransferTest& TransferTest() {
  static LoadTransferTest t;
  return t;
}

std::string DataFile(std::int32_t kind) {
  Text<14> name;
  std::int32_t s = 0;
  Posnsr(compos().number, kind, name, s);
  return std::string(name.trimmed());
}

std::filesystem::path WorkPath(std::int32_t kind) {
  const auto p = ResolveDosPath(WorkFilePath(kind));
  return p ? *p : std::filesystem::path(WorkFileName(kind));
}

// The load store of the calculated column: the axial force of each list
// (compression positive) as reaction 1 of support 1. A failure is shown
// naming the file; the list and the mark stand.
void WriteColumnLoadStore(const ColumnRecord& rec) {
  const Compos& pos = compos();
  vexostore::LoadStoreContents c;
  Text<2> drive;
  Text<38> project;
  std::int32_t number = 0;
  if (ReadCurrentProject(drive, project, number) == 1) c.project = std::string(project.trimmed());
  c.positionNumber = pos.number;
  c.positionName = std::string(pos.name.trimmed());
  const std::string dir = SlotPath(2);
  Text<25> date;
  tessera::modify_date(dir + DataFile(kInputFile), date);
  c.inputDate = std::string(date.trimmed());
  c.supports.push_back({1, c.positionName});
  c.loads.push_back({1, "Lastfall H"});
  c.reactions.push_back({1, 1, 1, 1, -static_cast<double>(rec.SH(1)), "Normalkraft"});
  if (rec.N(7) == 1) {
    c.loads.push_back({2, "Lastfall HZ"});
    c.reactions.push_back({1, 2, 1, 1, -static_cast<double>(rec.SZ(1)), "Normalkraft"});
  }
  const std::string store = DataFile(kSupportReactions);
  const std::int16_t w = vexostore::WriteLoadStore(dir + store, c);
  if (w != 0)
    tessera::Error_Message("Die Lastdatei " + store + " kann nicht geschrieben werden: " + StoreStatusText(w));
}

// The position's record with the result mark.
void MarkCalculated(std::int32_t& status) {
  Compos& p = compos();
  p.state[0] = '1';
  std::int32_t s = 0;
  Openan(kPositionListUnit, s, 5, "PLANN", kOpenOld, kUnformatted, kDirect, kPositionRecordLength, 2);
  Plwr(p.number, kPositionListUnit, p.fileKindFlags, p.values, p.reals, p.text1, p.text2, p.state, p.name,
       p.programCode);
  CloseUnit(kPositionListUnit, s);
  KeepFirst(status, s);
}

// Steps 13 to 15: the hand-over file back (it frees the lock) and the next
// program.
[[noreturn]] void Finish(Handover& h, std::int32_t status) {
  h.flags = compos().fileKindFlags;
  h.values = compos().values;
  h.state = compos().state;
  h.pathLength = 10;
  h.path = Text<80>("STAPEL.EXE");
  std::int32_t s = 0;
  Plsir(kHandoverChannel, h, 0, s);
  CloseUnit(kHandoverChannel, s);
  std::int32_t mode = 0;
  Zeilzn(6, -1, mode, 0, "");
  std::string next = (mode == 2 || status != 0) ? "STAPEL" : "AUSG";
  // A position calculated first for another one that takes its loads over:
  // the chain goes back to that position's calculation, and the return
  // files of the load-transfer test do not outlive the chain.
  if (const std::string back = TakeReturnFile(); !back.empty()) next = back;
  Endmsk();
  Chai30(next);
}

// The message of the run, then the end with the batch driver.
[[noreturn]] void Stop(Handover& h, std::int32_t message, std::int32_t status) {
  input::Pomoc(message);
  Finish(h, status == 0 ? 1 : status);
}

// A list that ends before the result list: its end record and the close.
void EndList(std::int32_t unit, std::int32_t& status) {
  std::int32_t r = 0;
  Zeilzn(2, 0, r, 1, " ");
  std::int32_t s = 0;
  CloseUnit(unit, s);
  KeepFirst(status, s);
}

}  // namespace

void SetLoadTransferTest(LoadTransferTest test) { TransferTest() = std::move(test); }

void Timcal() {
  mpull().HelpKey = Text<10>("kolb");
  // 2. The position from the hand-over file; its lock is taken.
  static Handover h;
  h = Handover{};
  h.pathLength = 80;
  std::int32_t status = 0, s = 0;
  Pllir(kHandoverChannel, h, s);
  CloseUnit(kHandoverChannel, s);
  Compos& p = compos();
  p.number = h.number;
  p.fileKindFlags = h.flags;
  p.values = h.values;
  p.reals = h.reals;
  p.text1 = h.text1;
  p.text2 = h.text2;
  p.state = h.state;
  p.name = h.name;
  p.programCode = h.code;
  if (p.number < 1) Stop(h, kMessageInputMissing, 1);

  // 3. The input data file into ARB1: a failed copy ends the run before a
  //    stale ARB1 of another position can be listed.
  s = 0;
  Ldatena(s);
  if (s != 0) Stop(h, kMessageInputMissing, s);

  // 4. The load-transfer test.
  if (TransferTest()) TransferTest()("timcal.exe");
  else Projtest("timcal.exe");

  // 5-6. The print control and the print unit.
  std::int32_t unit = 0;
  Zeilzn(12, 1, unit, 0, "");
  Zeilzn(5, -1, unit, 0, "");
  p.values[0] = 0;

  // The list file named in the hand-over file: a plain name only.
  const std::string listName(h.names[2].trimmed());
  if (!IsPlainFileName(listName)) Stop(h, kMessageBadListName, 1);

  // 8. The record, read before the list is opened so that a missing or
  //    damaged input leaves the list as it was.
  MaskFileLines masks{std::filesystem::current_path()};
  GradeFile& grades = GradeFile::Process();
  const RecordContext ctx{masks, grades};
  static ScreenNotice notice;
  static ColumnRecord rec;
  commal().inputReturnCode = 0;
  const std::filesystem::path arb1 = WorkPath(kInputFile);
  const LoadResult read = Kolb_l(arb1, rec, commal().positionAction, notice, ctx);
  if (read.status != RecordStatus::Ok) {
    // A damaged file is named with what is wrong with it; a missing one
    // needs no more than the message.
    if (read.status == RecordStatus::Damaged)
      tessera::Error_Message(DataFile(kInputFile) + ": " + Utf8ToCp850(read.reason));
    Stop(h, kMessageInputMissing, 10 + static_cast<std::int32_t>(read.status));
  }
  commal().inputReturnCode = read.conversion.keyCode;

  // 7. The list, written from its start.
  s = 0;
  Openan(unit, s, static_cast<std::int32_t>(listName.size()), listName, kOpenUnknown, kFormatted, kSequential, 0,
         2);

  // 9-10. The input listing; the record is stored back first.
  menu::Berwin(Text<25>("Formatierung Eingabedaten"), Text<25>());
  const ListingContext listing{arb1, notice, ctx};
  Kolb_i(unit, status, 2, rec, listing);
  if (status != 0) {
    EndList(unit, status);
    Finish(h, status);
  }
  if (const CheckResult check = CheckColumnRecord(rec, true); !check) {
    EndList(unit, status);
    Stop(h, kMessageNotCalculable, 1);
  }

  // 11. The nail units of the kernel.
  NailUnitsToMetres(rec);

  // 12. The calculation and the result list.
  menu::ShowStatusWindow(Text<25>("Berechnung l\x84uft"), Text<25>());
  ColumnCalculation calc;
  ProjectBoundLoads loads;
  const KernelOutputs out = calc.Rupkern(rec, loads);
  if (out.status != KernelStatus::Ok) {
    EndList(unit, status);
    Stop(h, out.status == KernelStatus::LoadNotObtainable ? kMessageLoadMissing : kMessageNotCalculable, 1);
  }
  menu::ShowStatusWindow(Text<25>("Formatierung Ausgabedaten"), Text<25>());
  Kolb_a(unit, status, rec, calc.result(), out,
         [](const ColumnRecord& r, std::int32_t& st) { return Kolbaz(r, st); });
  // A line of the listing or of the results that did not reach the list,
  // or a sketch that could not be written, leaves the list incomplete: the
  // position is not marked calculated.
  KeepFirst(status, PrintListStatus());
  if (status != 0) {
    tessera::Error_Message("Die Liste " + listName + " der Position " + std::string(p.name.trimmed()) +
                           " ist unvollst\x84ndig. Die Position wird nicht als berechnet gekennzeichnet.");
  }
  if (status == 0) {
    WriteColumnLoadStore(rec);
    MarkCalculated(status);
  }
  Finish(h, status);
}

}  // namespace vx::timber::output
