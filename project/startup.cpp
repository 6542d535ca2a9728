/*
 * Brings a program from its identity record to a state in which it can run. Inialr resets the
 * shared records first, then lets the path table, version record, control files and configuration
 * overwrite those defaults, so its steps depend on their order. Screen work goes through the
 * installed hooks, which must be set beforehand to take effect. The start flag decides which files
 * are read, and locking ends up on only when the version had to come from the version file. The
 * text helpers build the window title and footers in code page 850 and cut them to their field
 * widths.
 */
#include "project/startup.h"

#include <cstring>

#include "platform/tessera/tessera.h"
#include "project/bconf.h"
#include "project/dispatch.h"
#include "project/handover.h"
#include "project/paths.h"
#include "project/printlist.h"
#include "project/units.h"
#include "runtime/dospath.h"
#include "runtime/fformat.h"
#include "runtime/ini.h"
#include "runtime/program_end.h"

namespace vx::project {
namespace {

// The one set of hooks for the whole program, empty until SetStartupHooks fills it. Inialr tests
// each hook before calling it, so a program without a screen can leave them out.
StartupHooks& Hooks() {
  static StartupHooks h;
  return h;
}

// The default is returned both when the ini path cannot be resolved and, through IniReadString,
// when the key has no value.
std::string EditionValue(std::string_view key, std::string_view def) {
  const auto path = ResolveDosPath(kEditionIni);
  if (!path) return std::string(def);
  return IniReadString(*path, kEditionSection, key, def);
}

// Five characters of version followed by ten of date.
constexpr std::int32_t kVersvRecord = 15;

void VersionRecord(const ProgramIdentity& id, Text<5>& version, Text<10>& date) {
  const auto number = ProgramNumber(id.programCode.view());
  // Records in "versv" start at program number 65: number 65 uses record 1, and 64 or less has no
  // record and is reported.
  if (!number || *number - 64 < 1) {
    tessera::Error_Message("Programmkennung " + id.programCode.str() + " ohne Programmnummer.");
    return;
  }
  std::int32_t status = 0;
  Openan(kGeneralChannel, status, 5, "versv", kOpenOld, kUnformatted, kDirect, kVersvRecord, 1);
  // The version decides the direction. A program that brings its own version stores it with its
  // date, while one with a blank version takes both from the file and turns locking on.
  if (!version.blank()) {
    if (IoStatus s = WriteRecord(kGeneralChannel, *number - 64, version.str() + date.str()); !s.ok())
      tessera::Error_Message(UnitName(kGeneralChannel) + ": " + Utf8ToCp850(s.message()));
  } else {
    std::string rec;
    if (ReadRecord(kGeneralChannel, *number - 64, rec).ok()) {
      version = Text<5>(std::string_view(rec).substr(0, 5));
      date = Text<10>(std::string_view(rec).substr(5, 10));
    }
    commal().version = version;
    SetPrintHeader(5, 5, version.view());
    vdx_pos().locking = true;
  }
  CloseUnit(kGeneralChannel, status);
}

void ReadControlFiles() {
  std::int32_t status = 0;
  Openan(kGeneralChannel, status, 7, "steuern", kOpenOld, kFormatted, kSequential, 0, 2);
  std::array<std::int32_t, 3> unused{};
  Lsteun(commal().positionListPages, unused, comdru().printCounterA, kGeneralChannel);
  CloseUnit(kGeneralChannel, status);
  LastPosition last;
  ReadLastPosition(kGeneralChannel, status, last);
  Compos& p = compos();
  p.name = last.name;
  p.text1 = last.text1;
  p.text2 = last.text2;
  p.programCode = last.code;
  // Only the texts of the last position are brought back. Number 0 means that no position is
  // current, and Pabspr looks up a record's user only from number 1 on.
  p.number = 0;
  CloseUnit(kGeneralChannel, status);
}

// Every program the program-name file names may be started by the dispatcher.
void RegisterProgramNames() {
  // The status goes in as kOptional and comes back non-zero if the file did not open. The start
  // then goes on without these names.
  std::int32_t status = kOptional;
  Openan(kProgramNameChannel, status, 8, "pronamew", kOpenOld, kUnformatted, kDirect,
         static_cast<std::int32_t>(kProgramNameRecordLength), 4);
  if (status != 0) return;
  std::string rec;
  // Records count from 1 and the first failed read ends the loop. A blank name is skipped without
  // ending it, so later names are still registered.
  for (std::int64_t n = 1; ReadRecord(kProgramNameChannel, n, rec).ok(); ++n) {
    const ProgramNameRecord r = DecodeProgramNameRecord(rec);
    if (!r.name1.blank()) tessera::RegisterKnownProgram(ProgramFileName(r.name1.view()));
  }
  CloseUnit(kProgramNameChannel, status);
}

// Runs after Lbconf in Inialr, since the values copied here come from the configuration.
void FillSettings() {
  Comdru& d = comdru();
  d.setting(1) = BconfValue(14);
  d.setting(2) = BconfValue(13);
  d.setting(6) = BconfValue(16);
  d.setting(10) = BconfValue(15);
  d.setting(11) = BconfValue(11);
  d.setting(13) = BconfValue(59);
  d.setting(14) = BconfValue(60);
  // Configuration value 67 counts only from 2 upwards: 0 or 1 gives 7, and 5 gives 5.
  d.setting(21) = BconfValue(67) <= 1 ? 7 : BconfValue(67);
  d.setting(22) = 1;
  d.setting(23) = BconfValue(68);
  // Setting 23 has to lie above setting 21. With 7 and 5 it becomes 77, while with 7 and 60 it
  // stays 60.
  if (d.setting(21) >= d.setting(23)) d.setting(23) = 77;
  d.setting(24) = BconfValue(73);
  d.setting(25) = BconfValue(72);
  d.configValue10 = BconfValue(10);
  d.printCounterA = BconfValue(70);
  d.printCounterB = BconfValue(71);
  for (std::size_t i = 0; i < 4; ++i) d.listWords[i] = d.settings[15 + i];
}

}  // namespace

void SetStartupHooks(StartupHooks hooks) { Hooks() = std::move(hooks); }

// Without a control character the result is n, even for a shorter text: n = 10 with "AB" gives 10,
// and n = 4 with "AB\0C" gives 2. A blank does not end the word. The unsigned comparison keeps
// code page 850 umlauts, which lie above 0x7F, from counting as control characters.
std::size_t FirstWordLength(std::size_t n, std::string_view text) {
  const std::size_t m = std::min(n, text.size());
  for (std::size_t i = 0; i < m; ++i)
    if (static_cast<unsigned char>(text[i]) < 0x20) return i;
  return n;
}

std::string WindowTitle(std::string_view title, std::string_view version) {
  const auto w = fmt::Write("('  V',A5)", {Padded(version, 5)});
  const std::string v = w.records.empty() ? std::string() : std::string(Trimmed(w.records.front()));
  std::string cp = std::string(Trimmed(title)) + v;
  // Cut while the text still has one byte per character. Cutting after the conversion could split
  // a UTF-8 umlaut and would count bytes instead of characters.
  if (cp.size() > 40) cp.resize(40);
  return Cp850ToUtf8(cp);
}

Text<80> CentredFooter(std::string_view text) {
  const auto length = static_cast<std::int64_t>(std::min<std::size_t>(text.size(), 80));
  // A text of 10 characters starts in column (76 - 10) / 2 + 1 = 34. For 80 characters the formula
  // gives -1, so the lower bound of 1 applies.
  const std::int64_t start = std::max<std::int64_t>(1, (76 - length) / 2 + 1);
  Text<80> line;
  for (std::int64_t i = 0; i < length && start + i <= 80; ++i)
    line[static_cast<std::size_t>(start - 1 + i)] = text[static_cast<std::size_t>(i)];
  return line;
}

void ReadFooters(std::array<Text<80>, 3>& out) {
  auto cp = [](const std::string& utf8) {
    std::string t = Utf8ToCp850(utf8);
    if (t.size() > 80) t.resize(80);
    return t;
  };
  out[0] = CentredFooter(cp(EditionValue("Fuss1", "Tarvisco Programmsysteme GmbH")));
  const std::string n = EditionValue("Fuss_N", "KUNDE");
  // A value starting with "KUNDE", which is also the default, means that footers two and three
  // have their own keys. Any other value is itself the second footer, and the third stays empty.
  if (n.substr(0, 5) == "KUNDE") {
    out[1] = CentredFooter(cp(EditionValue("Fuss2", " ")));
    out[2] = CentredFooter(cp(EditionValue("Fuss3", " ")));
  } else {
    out[1] = CentredFooter(cp(n));
    out[2] = Text<80>();
  }
}

// Start flag 1 skips the version record, "stapcom", the control files and the copying of the file
// names into commal(). Start flag 2 skips only the control files.
void Inialr(ProgramIdentity& id) {
  StartupHooks& hooks = Hooks();
  // 1
  vdx_pos().matProgram = id.programCode == "K.512" || id.programCode == "K.513";
  StartState& start = startState();
  start.directStart = false;
  start.progressTexts = {};
  start.progressCounters = {};
  // 2
  Commal& m = commal();
  m.programCode = id.programCode;
  m.title = id.title;
  SetPrintHeader(4, 50, id.title.view());
  Text<5> version = id.version;
  m.version = version;
  SetPrintHeader(5, 5, version.view());
  m.inputReturnCode = 0;
  m.programIndex = 1;
  m.programCodes = id.programCodes;
  // 3
  m.channels = {2, 3, 4, 14, 1, 13, 7, 8, 9};
  m.channel11 = 11;
  m.channel12 = 12;
  // A default that stands unless ReadControlFiles passes it to Lsteun, so it has to be set before
  // step 9.
  m.positionListPages = 10;
  Comdru& d = comdru();
  d = Comdru{};
  d.printWord1 = id.printWords[0];
  d.printChannel = id.printWords[1];
  d.printWord3 = id.printWords[2];
  d.printWord4 = id.printWords[3];
  d.printWord5 = id.printWords[4];
  d.outputChannel = d.printChannel;
  for (std::int32_t i = 0; i < 10; ++i) comfilgr().slot[static_cast<std::size_t>(i)] = i + 1;
  // 4
  std::int32_t status = 0;
  LoadPathTable(kGeneralChannel, status, id.pathFileLength, id.pathFile.view());
  // 5
  vdx_pos().locking = false;
  // The letter is the fifth character: "4.1.0" becomes "4.1. " unless the ini asks for it. This
  // happens before VersionRecord, so a version read from "versv" keeps its letter.
  if (EditionValue("PrintVersionsBuchstabe", "NEIN").substr(0, 4) == "NEIN") version[4] = ' ';
  // 6
  Text<10> date = id.date;
  if (id.startFlag != 1 && !id.programCode.blank()) VersionRecord(id, version, date);
  id.date = date;
  // 7
  m.version = version;
  // Set a second time because the two steps above may have changed the version.
  SetPrintHeader(5, 5, version.view());
  start.printAction = false;
  start.newPosition = false;
  // 8
  if (id.startFlag != 1) {
    Openan(kGeneralChannel, status, 7, "stapcom", kOpenOld, kFormatted, kSequential, 0, 1);
    const std::string name = UnitName(kGeneralChannel);
    // Filled from the shared records before reading, so values after a failed line go back
    // unchanged. The action tests below rely on StapcomToRecords having run.
    Stapcom s = StapcomFromRecords();
    std::int32_t failedLine = 0;
    Lstapcom(s, kGeneralChannel, failedLine);
    StapcomToRecords(s);
    if (failedLine != 0)
      tessera::Error_Message(name + ": Zeile " + std::to_string(failedLine) +
                             " fehlt oder ist keine Zahl; die folgenden Werte bleiben unver\x84ndert.");
    if (m.positionAction == 5) start.printAction = true;
    if (m.positionAction == 1) start.newPosition = true;
  }
  // 9
  if (id.startFlag != 1 && id.startFlag != 2) ReadControlFiles();
  // 10
  if (id.startFlag != 1)
    for (std::size_t i = 0; i < 5; ++i) m.fileNames[i] = id.fileNames[i];
  for (const auto& f : id.fileNames)
    if (!f.blank()) tessera::RegisterKnownProgram(ProgramFileName(f.view()));
  RegisterProgramNames();
  // 11
  Text<50> windowTitle = id.title;
  if (id.titleSource > 0) {
    Text<50> fromFile;
    Pronsl(kProgramNameChannel, status, id.programCode.view(), fromFile);
    if (status == 0 && !fromFile.blank()) {
      id.title = Text<50>(fromFile.view().substr(0, 30));
      windowTitle = id.title;
    }
  }
  // 12
  const std::string title = WindowTitle(windowTitle.view(), version.view());
  // Only -1 ends the start, and the screen is closed before ProgramEnd is thrown. Without an
  // openWindow hook the start goes on.
  if (hooks.openWindow && hooks.openWindow(title, id.programCode.view()) == -1) {
    if (hooks.endScreen) hooks.endScreen();
    throw ProgramEnd(1, "Aufl\xc3\xb6sung");
  }
  // 13
  plannf();
  Text<50> user;
  tessera::get_name(user);
  vdx_mqw().loggedInUser = user;
  if (hooks.startMasks) hooks.startMasks();
  Lbconf(status, kGeneralChannel);
  FillSettings();
  // 14
  ReadFooters(footers());
  // 15
  comhm() = Comhm{};
  comhm().menuFlag = 1;
  // 16
  if (hooks.drawStatusLine) hooks.drawStatusLine();
  // 17
  if (!vdx_pos().locking && hooks.enableMenuCommand)
    for (std::int32_t c : {111, 109, 110}) hooks.enableMenuCommand(0, c);
  // 18
  d.printChannelCopy = 0;
  d.cleared = 0;
}

}  // namespace vx::project
