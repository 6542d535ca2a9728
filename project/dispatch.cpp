/*
 * Decides from a short code what runs after this program, starts it and ends the process by
 * throwing ProgramEnd. Chai30 goes through DispatchNextProgram, which tells end codes, the list
 * viewer, the library manager call and plain program names apart; Chaiet is the simpler way that
 * can return. The viewer's arguments are put together from the shared records, the program-name
 * file and the project catalogue, whose readers open and close their own channels. Pronl and
 * ReadProgramNameRecord instead need a channel that is already open.
 */
#include "project/dispatch.h"

#include <algorithm>
#include <cstring>

#include "platform/tessera/tessera.h"
#include "project/paths.h"
#include "project/records.h"
#include "project/units.h"
#include "runtime/program_end.h"

namespace vx::project {
namespace {

std::function<void()>& ClockHook() {
  static std::function<void()> h;
  return h;
}

void ShowLoading() {
  // Calling an empty std::function would throw, so without an installed hook nothing is shown.
  if (ClockHook()) ClockHook()();
}

bool StartsWith(std::string_view s, std::string_view p) { return s.substr(0, p.size()) == p; }

// Opens "pronamew" of the work folder and reads the program's record.
bool ProgramRecord(std::int32_t channel, std::string_view code, ProgramNameRecord& r, bool optional) {
  // With optional set, kOptional goes into Openan as the incoming status; otherwise 0 does. If the
  // file or record cannot be read, r keeps what the caller put in it.
  std::int32_t status = optional ? kOptional : 0;
  Openan(channel, status, 8, "pronamew", kOpenOld, kUnformatted, kDirect,
         static_cast<std::int32_t>(kProgramNameRecordLength), 4);
  if (status != 0) return false;
  const bool ok = ReadProgramNameRecord(channel, code, r);
  std::int32_t s = 0;
  CloseUnit(channel, s);
  return ok;
}

}  // namespace

void SetLoadingClockHook(std::function<void()> hook) { ClockHook() = std::move(hook); }

std::string ProgramFileName(std::string_view fileName) {
  const std::string_view t = Trimmed(fileName);
  // Without an inner blank find gives npos, and substr then keeps the whole name.
  return std::string(t.substr(0, t.find(' ')));
}

std::optional<std::int32_t> ProgramNumber(std::string_view code) {
  if (code.size() < 5) return std::nullopt;
  std::int32_t n = 0;
  for (std::size_t i = 2; i < 5; ++i) {
    if (code[i] < '0' || code[i] > '9') return std::nullopt;
    n = n * 10 + (code[i] - '0');
  }
  return n;
}

ProgramNameRecord DecodeProgramNameRecord(std::string_view record) {
  ProgramNameRecord r;
  std::string rec(record);
  // Filling up to the full length keeps the substr calls below in range for a short or empty
  // record.
  rec.resize(kProgramNameRecordLength, ' ');
  for (char& c : rec)
    if (c == '\0') c = ' ';
  r.name1 = Text<12>(std::string_view(rec).substr(0, 12));
  r.name2 = Text<12>(std::string_view(rec).substr(12, 12));
  r.title = Text<30>(std::string_view(rec).substr(24, 30));
  return r;
}

std::string EncodeProgramNameRecord(const ProgramNameRecord& r) {
  return r.name1.str() + r.name2.str() + r.title.str() + std::string(4, ' ');
}

// Records start with program 65, so the number less 64 is the record: "K.734" reads record 670.
// Numbers up to 64 have no record and return false, with record unchanged.
bool ReadProgramNameRecord(std::int32_t channel, std::string_view code, ProgramNameRecord& record) {
  const auto n = ProgramNumber(code);
  if (!n || *n - 64 < 1) return false;
  std::string rec;
  if (!ReadRecord(channel, *n - 64, rec).ok()) return false;
  record = DecodeProgramNameRecord(rec);
  return true;
}

void Pronl(std::int32_t channel, std::int32_t& status, std::string_view code, Text<50>& title) {
  if (!ProgramNumber(code)) {
    status = 1;
    return;
  }
  ProgramNameRecord r;
  if (!ReadProgramNameRecord(channel, code, r)) {
    // A program without a record keeps its own title.
    status = static_cast<std::int32_t>(IoCode::kPastEnd);
    return;
  }
  // Replaces only the first 30 of the 50 characters; the last 20 keep the caller's text.
  std::memcpy(title.data(), r.title.data(), 30);
  status = 0;
}

void Pronsl(std::int32_t channel, std::int32_t& status, std::string_view code, Text<50>& title) {
  status = 0;
  Openan(channel, status, 8, "pronamew", kOpenOld, kUnformatted, kDirect,
         static_cast<std::int32_t>(kProgramNameRecordLength), 4);
  Pronl(channel, status, code, title);
  std::int32_t s = 0;
  CloseUnit(channel, s);
}

void Prbezl(std::int32_t channel, std::string_view code, Text<30>& title, std::int32_t& status,
            std::int32_t /*incomingStatus*/) {
  ProgramNameRecord r;
  // Cleared first, so a failed read returns a blank title, whereas Pronl leaves the caller's title
  // standing.
  title = Text<30>();
  status = ProgramRecord(channel, code, r, true) ? 0 : 1;
  if (status == 0) title = r.title;
}

// A "$NAME:" line holds for the "$PFAD:" lines after it until the next "$NAME:". With name A, path
// "W4\", name B, path "W12", the code "W12" gives B. Both contents start at column 20, and the
// codes are compared padded to 3 characters. The first matching path ends the search, even when
// its name is empty.
std::optional<std::string> CatalogueDirectory(const std::vector<std::string>& lines, std::string_view folderCode) {
  std::optional<std::string> name;
  const std::string code = Padded(folderCode, 3);
  for (const auto& raw : lines) {
    const std::string_view line = std::string_view(raw).substr(0, std::min<std::size_t>(raw.size(), 128));
    if (StartsWith(line, "$NAME:")) {
      name = line.size() > 19 ? std::string(Trimmed(line.substr(19))) : std::string();
    } else if (StartsWith(line, "$PFAD:")) {
      const std::string cols = Padded(line.size() > 19 ? line.substr(19, 3) : std::string_view(), 3);
      if (cols == code) return name && !name->empty() ? name : std::nullopt;
    }
  }
  return std::nullopt;
}

void ReadProjectPath(std::string& directory, std::int32_t& length) {
  const std::string slot2 = SlotPath(2);
  // Slot 2 is set as the result beforehand, so each early return below leaves a usable pair of
  // directory and length.
  directory = slot2;
  length = static_cast<std::int32_t>(slot2.size());
  // 14 is the 11 characters before the catalogue's name plus the 3 of the folder code.
  if (slot2.size() < 14) return;
  std::int32_t status = kOptional;
  const std::string catalogue = slot2.substr(0, 11) + "cpr00000.000";
  Openan(kCatalogueChannel, status, static_cast<std::int32_t>(catalogue.size()), catalogue, kOpenOld, kFormatted,
         kSequential, 0, 0);
  if (status != 0) return;
  std::vector<std::string> lines;
  std::string line;
  while (ReadLine(kCatalogueChannel, line).ok()) lines.push_back(line);
  std::int32_t s = 0;
  CloseUnit(kCatalogueChannel, s);
  const auto name = CatalogueDirectory(lines, std::string_view(slot2).substr(11, 3));
  if (!name) return;
  // Takes the drive letter from slot 2: drive C and the name "HAUS" give "C:\HAUS\", length 8.
  directory = std::string(1, slot2[0]) + ":\\" + *name + "\\";
  length = static_cast<std::int32_t>(directory.size());
}

ViewerStart ViewerArguments(std::string_view code) {
  ViewerStart v;
  const bool printing = comdru().outputMode() == 0;
  ProgramNameRecord r;
  ProgramRecord(kGeneralChannel, commal().programCode.view(), r, false);
  const std::string name2 = Cp850ToUtf8(r.name2.trimmed());
  const std::string position = Cp850ToUtf8(compos().name.trimmed());
  std::string directory, listFile;
  // Characters 5 and 6 decide: "AUSGQW" shows the fixed list file, other codes the list of the
  // current position in its project directory.
  if (code.size() >= 6 && code.substr(4, 2) == "QW") {
    directory = "c:\\vendrix\\";
    listFile = "druck.lst";
    v.listPath = "druck.lst";
  } else {
    std::int32_t length = 0;
    ReadProjectPath(directory, length);
    listFile = position;
    v.listPath = directory + std::string(compos().name.trimmed());
  }
  v.offerToOpenViewer = !printing;
  // Drops the closing backslash; the test for an empty directory keeps size() - 1 from wrapping
  // around.
  const std::string dir = directory.empty() ? directory : directory.substr(0, directory.size() - 1);
  v.args.emplace_back(tessera::kListViewerProgram);
  // A direct start with a print action leaves out "/s" and the program name; "/p" depends on the
  // output mode in both branches.
  if (startState().directStart && startState().printAction) {
    if (printing) v.args.emplace_back("/p");
  } else {
    if (printing) v.args.emplace_back("/p");
    v.args.emplace_back("/s");
    v.args.push_back(name2);
  }
  v.args.emplace_back("/prj");
  v.args.push_back(Cp850ToUtf8(dir));
  v.args.emplace_back("/pos");
  v.args.push_back(listFile);
  return v;
}

bool DispatchNextProgram(std::string_view code) {
  const std::string_view c = Trimmed(code);
  // The blank test looks at the untrimmed code, so a leading blank ends the process whatever
  // follows. The test for empty must come first, as code[0] needs a character.
  if (code.empty() || code[0] == ' ' || StartsWith(c, "ENDE") || StartsWith(c, "START")) {
    tessera::SetForeground_VendrixQXManager();
    throw ProgramEnd(0, std::string(c));
  }
  if (StartsWith(c, "AUSG")) {
    const ViewerStart v = ViewerArguments(code);
    // An open viewer is asked first, but not when printing; a result other than 0 means it took
    // the list and no new viewer is started.
    if (v.offerToOpenViewer && tessera::Run_MDI_Window(v.listPath) != 0) return true;
    return tessera::Run_Next_Windows_Program_Argv(v.args) == 0;
  }
  if (StartsWith(c, "BIBV")) {
    ProgramNameRecord r;
    ProgramRecord(kGeneralChannel, commal().programCode.view(), r, false);
    return tessera::Run_Next_Windows_Program_Argv({"QXMAN.EXE", "/s", Cp850ToUtf8(r.name2.trimmed())}) == 0;
  }
  return tessera::Run_Next_Program(ProgramFileName(c)) == 0;
}

// For the end codes DispatchNextProgram throws by itself, so the lines after it run only for codes
// that start something.
void Chai30(std::string_view code) {
  ShowLoading();
  const bool started = DispatchNextProgram(code);
  CloseAllUnits();
  throw ProgramEnd(started ? 0 : 1, std::string(Trimmed(code)));
}

void Chaiet(std::string_view code, int exitStatus) {
  ShowLoading();
  // Only five characters count, so a longer code starting with "ENDE " still ends the process,
  // while "ENDE1" is started as a program.
  const std::string_view five = code.substr(0, std::min<std::size_t>(code.size(), 5));
  std::int32_t s = 0;
  CloseUnit(kCatalogueChannel, s);
  if (Padded(five, 5) == "ENDE ") throw ProgramEnd(exitStatus, "ENDE");
  tessera::Run_Next_Program(ProgramFileName(five));
}

}  // namespace vx::project
