#include "programs/stapel/stapel.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <filesystem>
#include <string>

#include "platform/tessera/tessera.h"
#include "project/arbi.h"
#include "project/batch_list.h"
#include "project/dispatch.h"
#include "project/handover.h"
#include "project/paths.h"
#include "project/position_files.h"
#include "project/position_list.h"
#include "project/printlist.h"
#include "project/records.h"
#include "project/units.h"
#include "runtime/program_end.h"

namespace vx::stapel {
namespace {

using namespace vx::project;

constexpr std::int32_t kLogChannel = 22;

// Each line goes to the disk at once, so that the log tells how far a run
// came even when it ends on a fatal open.
void Log(const std::string& line) {
  std::int32_t s = 0;
  const std::string name(kLogFile);
  Openan(kLogChannel, s, static_cast<std::int32_t>(name.size()), name, kOpenUnknown, kFormatted, kAppend, 0, 4);
  if (IoStatus w = WriteLine(kLogChannel, line); !w.ok())
    tessera::Error_Message("Das Protokoll " + UnitName(kLogChannel) + " kann nicht geschrieben werden.");
  CloseUnit(kLogChannel, s);
}

std::string Describe(std::int32_t n, const BatchEntry& e) {
  return "Eintrag " + std::to_string(n) + " " + std::string(e.name.trimmed()) + " (" + std::string(e.code.trimmed()) +
         ")";
}

// Writes the entry's new status; false (logged, shown) when it cannot be
// written, for then the list no longer tells what was calculated.
bool SetStatus(std::int32_t n, BatchEntry& e, std::string_view status) {
  e.status = Text<4>(status);
  if (const std::int32_t s = WriteBatchEntry(kBatchListChannel, n, e); s != 0) {
    const std::string text = "Die Stapelliste " + UnitName(kBatchListChannel) + " kann nicht geschrieben werden.";
    Log(text);
    tessera::Error_Message(text);
    return false;
  }
  return true;
}

// Why a position cannot be calculated, or "" when it is in the list as a
// regularly saved position with an input file; its record is then in compos.
std::string FindPosition(const BatchEntry& e) {
  const std::array<Text<5>, 5> codes{e.code, Text<5>(), Text<5>(), Text<5>(), Text<5>()};
  const std::int32_t pages =
      std::max<std::int32_t>(1, static_cast<std::int32_t>((vdx_pos().recordCount + kPositionsPerPage - 1) /
                                                           kPositionsPerPage));
  std::int32_t free = 0;
  std::int32_t result = 0;
  std::int32_t position = 0;
  std::int32_t codeIndex = 0;
  Text<5> code;
  Possr(kPositionListUnit, pages, kFindRegularSave, free, result, position, code, e.name, codeIndex, codes);
  if (position == 0) {
    Possr(kPositionListUnit, pages, kFindWithCode, free, result, position, code, e.name, codeIndex, codes);
    return position == 0 ? "nicht in der Positionsliste" : "zuletzt w\x84hrend der Eingabe gespeichert";
  }
  Compos& p = compos();
  Plrr(position, kPositionListUnit, p.fileKindFlags, p.values, p.reals, p.text1, p.text2, p.state, p.name,
       p.programCode);
  p.number = position;
  if (p.fileKindFlags[0] != '1') return "keine Eingabedatei";
  return {};
}

// The calculation program of the code from "pronamew"; blank when there is
// none.
Text<12> CalculationProgram(const Text<5>& code, Text<50>& title) {
  std::int32_t s = kOptional;
  Openan(kProgramNameChannel, s, 8, "pronamew", kOpenOld, kUnformatted, kDirect,
         static_cast<std::int32_t>(kProgramNameRecordLength), 4);
  if (s != 0) return {};
  ProgramNameRecord r;
  const bool found = ReadProgramNameRecord(kProgramNameChannel, code.view(), r);
  CloseUnit(kProgramNameChannel, s);
  if (!found) return {};
  title = Text<50>(r.title.view());
  return r.name1;
}

// "arbi" and "STAPCOM" for the position in compos; "" or what failed.
std::string HandOver(const Text<12>& program, const Text<50>& title) {
  const Compos& p = compos();
  std::int32_t s = 0;
  WriteCurrentHandover(program, 1, title, s);
  if (s != 0) return "die \x9A" "bergabedatei arbi kann nicht geschrieben werden";

  // The chain file keeps what the input program set (settings, the program
  // to return to); the position and the batch run are ours.
  Stapcom c = StapcomFromRecords();
  std::int32_t present = kOptional;
  Openan(kGeneralChannel, present, 7, "stapcom", kOpenOld, kFormatted, kSequential, 0, 1);
  if (present == 0) {
    std::int32_t failed = 0;
    Lstapcom(c, kGeneralChannel, failed);
    if (failed != 0) Log("STAPCOM: Zeile " + std::to_string(failed) + " fehlt oder ist keine Zahl");
  }
  c.settings[2] = 2;
  c.positionAction = 4;
  c.batchInteger1 = 1;
  c.batchInteger2 = 1;
  c.positionNumber = p.number;
  c.name = p.name;
  c.text1 = p.text1;
  c.text2 = p.text2;
  Openan(kGeneralChannel, s, 7, "stapcom", kOpenUnknown, kFormatted, kSequential, 0, 1);
  Rewind(kGeneralChannel);
  Sstapcom(c, kGeneralChannel, s);
  if (s != 0) return "die Datei STAPCOM kann nicht geschrieben werden";
  return {};
}

int Work() {
  std::int32_t s = 0;
  LoadPathTable(kGeneralChannel, s, 7, "RECHNEN");
  // 1
  s = kOptional;
  OpenBatchList(kBatchListChannel, kOpenOld, s);
  if (s != 0) {
    Log("Keine Stapelliste STAP: nichts zu berechnen");
    return 0;
  }
  // A list that is no whole number of records was cut or is no batch list:
  // nothing of it is trusted, and nothing is written into it.
  if (const auto path = UnitPath(kBatchListChannel)) {
    std::error_code ec;
    const auto size = std::filesystem::file_size(*path, ec);
    if (!ec && size % kBatchRecordLength != 0) {
      const std::string text = "Die Stapelliste " + UnitName(kBatchListChannel) + " ist besch\x84" "digt (" +
                               std::to_string(size) + " Bytes, keine ganze Zahl von Eintr\x84gen).";
      CloseUnit(kBatchListChannel, s);
      Log(text);
      tessera::Error_Message(text);
      return 1;
    }
  }
  std::array<BatchEntry, kBatchListEntries> entries;
  std::int32_t count = 0;
  while (count < kBatchListEntries &&
         ReadBatchEntry(kBatchListChannel, count + 1, entries[static_cast<std::size_t>(count)]))
    ++count;
  Log("Stapelliste mit " + std::to_string(count) + " Eintr\x84gen");
  // 2
  for (std::int32_t n = 1; n <= count; ++n) {
    BatchEntry& e = entries[static_cast<std::size_t>(n - 1)];
    if (e.empty() || e.status.view() != kBatchStarted) continue;
    if (!SetStatus(n, e, kBatchDone)) return 1;
    Log(Describe(n, e) + " berechnet");
  }
  // Without the position list nothing can be handed over; the waiting
  // entries stay waiting for the next run.
  const std::int32_t l = LoadPositionList(kListWriter);
  struct Release {
    ~Release() { ReleasePositionList(kListWriter); }
  } release;
  if (l != 0 && l != -1) {  // -1: already held
    const std::string text = "Die Positionsliste des Projekts " + SlotPath(2) + " kann nicht gelesen werden (" +
                             std::to_string(l) + ").";
    Log(text);
    tessera::Error_Message(text);
    return 1;
  }
  for (std::int32_t n = 1; n <= count; ++n) {
    // 3
    BatchEntry& e = entries[static_cast<std::size_t>(n - 1)];
    if (!e.waiting()) continue;
    // 4
    if (!SetStatus(n, e, kBatchStarted)) return 1;
    std::string why;
    try {
      why = FindPosition(e);
      Text<50> title;
      Text<12> program;
      if (why.empty()) {
        program = CalculationProgram(e.code, title);
        if (program.blank()) why = "kein Berechnungsprogramm in pronamew";
      }
      // 5
      if (why.empty()) why = HandOver(program, title);
      if (why.empty()) {
        tessera::RegisterKnownProgram(ProgramFileName(program.view()));
        if (tessera::Run_Next_Program(program.view()) == 0) {
          Log(Describe(n, e) + ": Position " + std::to_string(compos().number) + ", Programm " +
              std::string(program.trimmed()) + " gestartet");
          return 0;
        }
        why = "Programm " + std::string(program.trimmed()) + " nicht gestartet";
      }
    } catch (const ProgramEnd&) {
      // A file that could not be opened ends the run; the entry must not
      // count as calculated at the next one.
      SetStatus(n, e, kBatchSkipped);
      Log(Describe(n, e) + ": Abbruch, \x81" "bergangen");
      throw;
    }
    if (!SetStatus(n, e, kBatchSkipped)) return 1;
    Log(Describe(n, e) + ": " + why + ", \x81" "bergangen");
  }
  Log("Stapel abgearbeitet");
  return 0;
}

}  // namespace

int Run() {
  const int status = Work();
  CloseAllUnits();
  return status;
}

}  // namespace vx::stapel
