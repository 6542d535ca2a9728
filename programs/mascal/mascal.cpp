#include "programs/mascal/mascal.h"

#include <cstring>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "input/field_services.h"
#include "masonry/calc/keyword_writer.h"
#include "masonry/calc/load_store.h"
#include "masonry/calc/draw/result_drawing.h"
#include "masonry/calc/result_list.h"
#include "masonry/input/arb1.h"
#include "masonry/input/report/input_report.h"
#include "masonry/kernel/driver.h"
#include "platform/tessera/tessera.h"
#include "programs/shell/shell.h"
#include "project/arbi.h"
#include "project/batch_list.h"
#include "project/dispatch.h"
#include "project/menu/batch_request.h"
#include "project/paths.h"
#include "project/position_files.h"
#include "project/position_list.h"
#include "project/printlist.h"
#include "project/projtest.h"
#include "project/units.h"
#include "runtime/dospath.h"
#include "runtime/program_end.h"
#include "runtime/text.h"
#include "screen/window_layer.h"

namespace vx::mascal {

using namespace vx::project;

project::ProgramIdentity ProgramTable() {
  project::ProgramIdentity id;
  id.printWords = {16, 10, 0, 0, 16};
  id.programCode = "K.734";
  id.title = "MAUERWERKSNACHWEIS";
  id.pathFileLength = 7;
  id.pathFile = "RECHNEN";
  id.date = "22.10.1993";
  id.startFlag = 0;
  id.titleSource = 2;
  return id;
}

void Berakt1(const masonry::StatusText& first, const masonry::StatusText& second) {
  menu::Stapaus(first, second, 0);
}

namespace {

std::function<void(masonry::KernelRun&)>& KernelHook() {
  static std::function<void(masonry::KernelRun&)> hook;
  return hook;
}

std::string DataFile(std::int32_t kind) {
  Text<14> name;
  std::int32_t s = 0;
  Posnsr(compos().number, kind, name, s);
  return std::string(name.trimmed());
}

// An end before the calculation: the message (CP850) is shown; in a batch
// run the entry is marked and the batch driver goes on, else the program
// stops. The position's lock dies with the process.
[[noreturn]] void EarlyEnd(const std::string& message) {
  if (!message.empty()) tessera::Error_Message(message);
  Endmsk();
  tessera::Aktualisieren_VendrixQXManager();
  StopCalculation();
}

std::filesystem::path WorkPath(std::int32_t kind) {
  const auto p = ResolveDosPath(WorkFilePath(kind));
  return p ? *p : std::filesystem::path(WorkFileName(kind));
}

void SetFlag(Text<20>& flags, std::int32_t kind) { flags[static_cast<std::size_t>(kind - 1)] = '1'; }

// The position's record in "PLANN" with the flags of what the run produced.
void WritePositionRecord(bool results, bool store) {
  Compos& p = compos();
  SetFlag(p.fileKindFlags, kListFile);
  if (results) SetFlag(p.fileKindFlags, kMasonryResults);
  if (store) SetFlag(p.fileKindFlags, kSupportReactions);
  std::int32_t s = 0;
  Openan(kPositionListUnit, s, 5, "PLANN", kOpenOld, kUnformatted, kDirect, kPositionRecordLength, 2);
  Plwr(p.number, kPositionListUnit, p.fileKindFlags, p.values, p.reals, p.text1, p.text2, p.state, p.name,
       p.programCode);
  CloseUnit(kPositionListUnit, s);
}

std::string SystemReason(int code) { return code > 0 ? Utf8ToCp850(std::strerror(code)) : std::string("unbekannt"); }

}  // namespace

void SetKernelHook(std::function<void(masonry::KernelRun&)> hook) { KernelHook() = std::move(hook); }

int Run(int argc, char** argv) {
  // 1. Start-up with the program table.
  project::ProgramIdentity id = ProgramTable();
  shell::StartProgram(id, argc, argv);
  // The library's save request during the calculation: ARB1 holds the
  // keyword text by then, so nothing is copied back to the position's input.
  input::SetSaveHook([] {
    vdx_mqw().saving = 1;
    vdx_mqw().saving = 0;
  });

  // 2. The position from the hand-over file (its lock is taken).
  static Handover h;
  h = Handover{};
  h.pathLength = 80;
  std::int32_t status = 0;
  Pllir(kHandoverChannel, h, status);
  CloseUnit(kHandoverChannel, status);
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
  if (p.number < 1) EarlyEnd("Die \x9A" "bergabedatei arbi nennt keine Position.");

  // 3. The input data file to ARB1; the run needs it.
  std::int32_t s = 0;
  Ldatena(s);
  const std::filesystem::path arb1 = WorkPath(kInputFile);
  std::error_code ec;
  if (s != 0 || !std::filesystem::exists(arb1, ec))
    EarlyEnd("Die Eingabedatei " + DataFile(kInputFile) + " der Position " + std::string(p.name.trimmed()) +
             " fehlt oder kann nicht gelesen werden.");
  {
    static masonry::Mwein check;
    const masonry::Arb1ReadResult read = masonry::Mauerl(check, arb1);
    if (!read.recordRead)
      EarlyEnd("Die Eingabedatei " + DataFile(kInputFile) + " kann nicht berechnet werden: " +
               Utf8ToCp850(masonry::Arb1ResultText(read)));
    if (!read.heldValues.empty())
      tessera::Error_Message("Die Eingabedatei " + DataFile(kInputFile) + ": " +
                             Utf8ToCp850(masonry::Arb1ResultText(read)) + ". Es wird mit diesen Werten gerechnet.");
  }

  // 4. The load-transfer test.
  Projtest("mascal.exe");

  // 5-7. The list file of the position (kind 003), a new list.
  std::int32_t listUnit = 0;
  Zeilzn(12, 1, listUnit, 0, "");
  Zeilzn(5, -1, listUnit, 0, "");
  p.values[0] = 0;
  const std::string listName = DataFile(kListFile);
  Openan(listUnit, s, static_cast<std::int32_t>(listName.size()), listName, kOpenUnknown, kFormatted, kSequential,
         0, 2);

  // 8-10. The progress box.
  Text<25> text1, text2;
  menu::Berwin(text1, text2);
  {
    const std::vector<std::string> m100 = masonry::OutputMaskLines(100);
    if (m100.size() >= 3) text1 = Text<25>(m100[2]);
    menu::ShowStatusWindow(text1, text2);
  }

  // The input report, the same as the input program prints, from ARB1
  // before it is rewritten as the keyword text.
  {
    static masonry::Mwein report;
    std::int32_t reportStatus = 0;
    masonry::Maueri(report, reportStatus, 2);
  }

  // 11. The keyword text.
  static masonry::Mwein rec;
  const masonry::MwdataResult data = masonry::Mwdata(arb1, rec);
  bool results = false;
  bool store = false;
  if (!data.ok && !data.fileFailed) {
    CloseUnit(listUnit, s);
    EarlyEnd(data.message);
  }
  if (!data.ok) {
    tessera::Error_Message(data.message);
    Zeilzn(2, 0, s, 0, "");
    CloseUnit(listUnit, s);
  } else {
    // 12. The kernel.
    masonry::KernelRun run;
    run.status = Berakt1;
    run.steps = masonry::production_steps(run.status);
    if (KernelHook()) KernelHook()(run);
    const auto workDir = ResolveDosPath(SlotPath(4));
    const std::int16_t rc = masonry::run_kernel(run, workDir ? *workDir : std::filesystem::path("."));
    const masonry::ErrorRecord& e = run.error;
    const bool fileFailure = rc != 0 && e.check_number == masonry::kDriverCheck &&
                             (e.error_detail == masonry::kIoOpen || e.error_detail == masonry::kIoRead ||
                              e.error_detail == masonry::kIoWrite);
    const bool passLimit = rc != 0 && e.check_number == masonry::kDriverCheck && e.error_detail == masonry::kPassLimit;
    if (fileFailure) {
      tessera::Error_Message("Die Arbeitsdatei arb8 im Arbeitsverzeichnis " + SlotPath(4) +
                             " kann nicht benutzt werden: " + SystemReason(e.extra_value));
      Zeilzn(2, 0, s, 0, "");
      CloseUnit(listUnit, s);
    } else {
      // 13. The results as the position's data file of kind 008.
      std::int32_t d = 0;
      Datu(p.number, kMasonryResults, 2, d);
      results = d == 0;
      if (!results)
        tessera::Error_Message("Die Ergebnisdatei " + DataFile(kMasonryResults) +
                               " kann nicht geschrieben werden (Status " + std::to_string(d) + ").");
      // The load store: only when every wall was calculated.
      if (rc == 0 && !passLimit) {
        const auto arb8 = WorkPath(kMasonryResults);
        std::string reason;
        store = masonry::WriteSupportReactions(rec, arb8, &reason);
        if (!store)
          tessera::Error_Message("Die Lastdatei " + DataFile(kSupportReactions) +
                                 " kann nicht geschrieben werden: " + reason);
      }
      // 14. The result list with its drawings and its progress box; it
      // closes the list unit.
      masonry::InstallResultDrawings();
      std::int32_t result = 0;
      masonry::Mauera(listUnit, s, result, rec, passLimit);
    }
  }

  // 15. The position record.
  std::int32_t mode = 0;
  Zeilzn(6, -1, mode, 0, "");
  WritePositionRecord(results, store);

  // 16-17. The hand-over file back, and the next program.
  h.flags = p.fileKindFlags;
  h.pathLength = 10;
  h.path = Text<80>("STAPEL.EXE");
  Plsir(kHandoverChannel, h, 0, s);
  CloseUnit(kHandoverChannel, s);
  Text<30> next(mode == 2 ? "STAPEL" : "AUSG");
  const std::string back = TakeReturnFile();
  if (!back.empty()) next = Text<30>(back);

  // 18.
  Endmsk();
  Chai30(next.trimmed());
}

}  // namespace vx::mascal
