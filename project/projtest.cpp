/*
 * Walks the tree of load-giving positions in rounds and acts on the status of each walk: go on,
 * refresh stored loads, have another position calculated first, or end the program. Projtest
 * drives the rounds; RefreshBoundLoads answers status -13 and RecalcSupportingPosition -11. The
 * latter may switch compos and path slot 2 to the supporting position and chain to its program,
 * leaving a return file and a hand-over copy that TakeReturnFile later turns back into the way
 * home. Between programs, the chain is remembered in the work list on disk, whose first line names
 * the position that started it. StopCalculation ends a run by throwing ProgramEnd.
 */
#include "project/projtest.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <filesystem>
#include <new>
#include <vector>

#include "platform/tessera/dialog_host.h"
#include "platform/tessera/tessera.h"
#include "platform/vexostore/vexostore.h"
#include "project/arbi.h"
#include "project/batch_list.h"
#include "project/dispatch.h"
#include "project/load_bindings.h"
#include "project/paths.h"
#include "project/position_files.h"
#include "project/position_list.h"
#include "project/printlist.h"
#include "project/records.h"
#include "project/units.h"
#include "runtime/atomic_file.h"
#include "runtime/dospath.h"
#include "runtime/fformat.h"
#include "runtime/program_end.h"
#include "runtime/text.h"
#include "runtime/textfile.h"

namespace vx::project {
namespace {

namespace fs = std::filesystem;
namespace vs = vx::vexostore;
using tessera::Button;
using tessera::Buttons;
using tessera::Icon;

constexpr std::size_t kPathField = 260;
constexpr std::size_t kNameField = 17;
constexpr std::size_t kProgramField = 31;
constexpr std::int32_t kVersionChannel = 1;

Button Box(std::string caption, std::string text, Icon icon, Buttons buttons = Buttons::kOk) {
  tessera::MessageBoxRequest r;
  r.caption = std::move(caption);
  r.text = std::move(text);
  r.icon = icon;
  r.buttons = buttons;
  return tessera::CurrentDialogHost().MessageBox(r);
}

// Any nonzero status from Posnsr gives an empty string, which callers append to a directory or, as
// TakeReturnFile does, test for.
std::string DataFileName(std::int32_t number, std::int32_t kind) {
  Text<14> name;
  std::int32_t s = 0;
  Posnsr(number, kind, name, s);
  return s == 0 ? std::string(name.trimmed()) : std::string();
}

// Name (17, trimmed) and type of the position of a path.
struct Named {
  std::string name;
  std::string type;
};
Named PositionOf(std::string_view path) {
  Named n;
  if (path.empty()) return n;
  std::array<char, kNameField> name{};
  std::array<char, 5> code{};
  // The name is taken over only when the returned length is positive, but the type is taken in
  // every case, so a position can have a type and no name.
  const std::int32_t len = vs::Get_Position_Name(path, name, code);
  if (len > 0) n.name = std::string(Trimmed(std::string_view(name.data(), name.size())));
  n.type = std::string(Trimmed(std::string_view(code.data(), code.size())));
  return n;
}

std::optional<fs::path> Resolve(std::string_view dos) { return ResolveDosPath(dos); }

// When the work directory cannot be resolved, the bare file name is used, which makes the path
// relative to the process's current directory.
fs::path WorkList() {
  const auto p = Resolve(SlotPath(4) + std::string(kChainWorkList));
  return p ? *p : fs::path(std::string(kChainWorkList));
}

// The first line of the work list; nullopt when it is missing or cannot be
// read (both count as no chain running).
std::optional<std::string> ReadWorkList() {
  std::vector<std::string> lines;
  std::error_code ec;
  if (!fs::exists(WorkList(), ec) || !ReadTextFile(WorkList(), lines).ok() || lines.empty()) return std::nullopt;
  // Padded to the same width as CurrentName17, so that the two can be compared directly although
  // the text file may have lost trailing blanks.
  return Padded(lines[0], kNameField);
}

std::string CurrentName17() { return Padded(compos().name.view(), kNameField); }

// The error end: the box, the manager told, and the program stops.
[[noreturn]] void ErrorEnd(std::string_view code, int status, std::string_view n1 = {}, std::string_view n2 = {}) {
  ShowLoadTransferError(1, code, status, n1, n2);
  EndPositionScreen();
  Set_QXMan_Event();
  StopCalculation();
}

// Unlike ErrorEnd, this asks for kind 2, whose text comes from the message library with the two
// names filled in. It does not return, which the switch in Projtest relies on.
[[noreturn]] void WarningEnd(int status, std::string_view n1, std::string_view n2) {
  ShowLoadTransferError(2, " ", status, n1, n2);
  EndPositionScreen();
  Set_QXMan_Event();
  StopCalculation();
}

std::string ModifyDate(std::string_view dos) {
  Text<25> d;
  tessera::modify_date(dos, d);
  return std::string(d.trimmed());
}

// The position's bound cells taken over (for the bound of the test rounds).
std::int32_t BoundCells(const std::string& bindFile) {
  std::int32_t count = 0;
  if (vs::InitBindData(bindFile, 1, count) != 0) count = 0;
  vs::LoadBindFree();
  return count;
}

// Splits a data-file path "X:\VENDRIX\Wn\D1\datNNNN.KKK": directory, number.
bool SplitDataFile(std::string_view s, std::string& dir, std::int32_t& number) {
  const std::size_t d = s.rfind('\\');
  // Exactly 11 characters must follow the last backslash: "dat", four digits, a dot, three digits.
  // "X:\VENDRIX\W3\D1\dat0012.017" gives number 12 and directory "X:\VENDRIX\W3\D1\".
  if (d == std::string_view::npos || s.size() != d + 12) return false;
  const std::string_view name = s.substr(d + 1);
  auto lower = [](char c) { return static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c); };
  if (lower(name[0]) != 'd' || lower(name[1]) != 'a' || lower(name[2]) != 't' || name[7] != '.') return false;
  // The number and directory are written while the checks still run, so callers may use them only
  // after a true result.
  number = 0;
  for (std::size_t i = 3; i < 7; ++i) {
    if (name[i] < '0' || name[i] > '9') return false;
    number = number * 10 + (name[i] - '0');
  }
  for (std::size_t i = 8; i < 11; ++i)
    if (name[i] < '0' || name[i] > '9') return false;
  dir = std::string(s.substr(0, d + 1));
  return IsProjectDirectory(dir);
}

// The project number of a project directory "X:\VENDRIX\Wn\D1\".
std::int32_t ProjectNumber(std::string_view dir) {
  std::int32_t n = 0;
  // The prefix "X:\VENDRIX\W" is 12 characters long, so index 12 is the first digit:
  // "X:\VENDRIX\W12\D1\" gives 12. A directory without a digit there gives 0.
  for (std::size_t i = 12; i < dir.size() && dir[i] >= '0' && dir[i] <= '9'; ++i) n = n * 10 + (dir[i] - '0');
  return n;
}

// Refresh of the cells of bind file s2 taken over from store s1.
void RefreshBoundLoads(const std::string& s1, const std::string& s2, const std::string& ownBind) {
  // Another position's bind file is changed under its lock.
  const bool other = DataFileDiffers(ownBind, s2);
  std::string dir;
  std::int32_t number = 0;
  if (other) {
    // The position number and directory are needed for the lock, so a path that does not split
    // ends the program before the bind file is opened.
    if (!SplitDataFile(s2, dir, number)) ErrorEnd("Error \"4\"", -4);
    std::int32_t locked = 0;
    tessera::IsPositionLocked(number, locked, dir + std::string(1, '\0'));
    Text<50> user;
    tessera::get_name(user);
    // A position already locked, or one whose lock is refused, ends the run here, before anything
    // in the bind file has been changed.
    if (locked == 1 || tessera::LockPosition(number, user.view(), dir + std::string(1, '\0')) != 0) {
      tessera::Message_LockPosition(nullptr);
      EndPositionScreen();
      Set_QXMan_Event();
      StopCalculation();
    }
  }
  std::int32_t count = 0;
  // Mode 1 prepares reading and delivers the record count; the later call with mode 0 takes that
  // count and prepares writing.
  std::int16_t st = vs::InitBindData(s2, 1, count);
  if (st != 0) ErrorEnd("Error \"2\"", st);
  std::vector<vs::BindRecord> records;
  std::vector<std::string> paths;
  try {
    // The count comes from the file, so a failed allocation is reported as status -1. Only
    // bad_alloc is caught here, which lets the ProgramEnd thrown by ErrorEnd pass through.
    records.resize(static_cast<std::size_t>(count));
  } catch (const std::bad_alloc&) {
    ErrorEnd("Error \"1-1\"", -1);
  }
  try {
    paths.resize(static_cast<std::size_t>(count));
  } catch (const std::bad_alloc&) {
    ErrorEnd("Error \"1-2\"", -1);
  }
  st = vs::LoadBindSerializeData(1);
  if (st != 0) ErrorEnd("Error \"2\"", st);
  for (std::int32_t i = 0; i < count; ++i) {
    st = vs::GetIBindStructData(i, records[static_cast<std::size_t>(i)]);
    if (st != 0) ErrorEnd("Error \"3\"", st);
    std::array<char, kPathField> text{};
    st = vs::GetIPathName(i, text);
    if (st != 0) ErrorEnd("Error \"4\"", st);
    paths[static_cast<std::size_t>(i)] = std::string(Trimmed(std::string_view(text.data(), text.size())));
  }
  // The reading session is closed before the values are fetched; from here on the work is done on
  // the copies in records and paths.
  vs::LoadBindFree();
  std::string projectDir;
  {
    // The paths in the records are completed with the directory of the bind file itself, which
    // need not be the current project's; slot 2 serves only when s2 has no directory.
    const std::size_t d = s2.rfind('\\');
    projectDir = d == std::string::npos ? SlotPath(2) : s2.substr(0, d + 1);
  }
  for (std::int32_t i = 0; i < count; ++i) {
    BindRecordFields f = DecodeBindRecord(records[static_cast<std::size_t>(i)]);
    // Records without a positive source, and below those whose position file cannot be found or is
    // not s1, keep their old value but are still written back.
    if (f.source <= 0) continue;
    std::array<char, kPathField> stem{};
    const std::int32_t n = vs::Get_Position_File(projectDir + paths[static_cast<std::size_t>(i)], stem);
    if (n <= 0) continue;
    // Get_Position_File delivers the path without its extension; ".017" makes it the result store,
    // comparable with s1.
    const std::string store = std::string(stem.data(), static_cast<std::size_t>(n)) + ".017";
    if (DataFileDiffers(store, s1)) continue;
    std::int32_t handle = 0;
    st = vs::LoadSerializeData(1, store, handle);
    if (st != 0) ErrorEnd("Error \"5\"", st);
    double v = 0;
    st = vs::LoadGetReactionValue(f.support, f.load, f.reaction, v, handle);
    // Freed before the status is tested, so that the store is released on the failing path as
    // well.
    vs::LoadFreeData(handle);
    if (st != 0) ErrorEnd("Error \"6\"", st);
    // Only the value changes; support, load and reaction go back as they were decoded.
    f.value = v;
    records[static_cast<std::size_t>(i)] = EncodeBindRecord(f);
  }
  st = vs::InitBindData(s2, 0, count);
  if (st != 0) ErrorEnd("Error \"7\"", st);
  // Every record is set again in its old order, changed or not, because the count given above
  // covers the whole set.
  for (std::int32_t i = 0; i < count; ++i) {
    if ((st = vs::SetIPathName(i, paths[static_cast<std::size_t>(i)])) != 0) ErrorEnd("Error \"7\"", st);
    if ((st = vs::SetIBindStructData(i, records[static_cast<std::size_t>(i)])) != 0) ErrorEnd("Error \"8\"", st);
  }
  st = vs::LoadBindSerializeData(0);
  // The status of the write is kept in st across this call and tested afterwards, so the session
  // is closed after a failed write too.
  vs::LoadBindFree();
  if (st != 0) ErrorEnd("Error \"8-1\"", st);
  if (other) tessera::UnLockPosition(number, dir + std::string(1, '\0'));
}

// A function-local static is built at first use, so SetTreeCheck may be called at any time, even
// during static initialisation.
TreeCheck& TreeCheckHook() {
  static TreeCheck hook;
  return hook;
}

}  // namespace

// Handing in an empty function brings back the store's own CheckTree, since Projtest tests the
// hook in every round.
void SetTreeCheck(TreeCheck check) { TreeCheckHook() = std::move(check); }

std::map<int, std::string> ParseMessageLibrary(std::string_view text) {
  std::map<int, std::string> out;
  for (const std::string& line : SplitTextLines(text)) {
    const std::size_t tab = line.find('\t');
    // One to nine digits may stand before the tab, so the number cannot exceed 999999999 and fits
    // an int.
    if (tab == std::string::npos || tab == 0 || tab > 9) continue;
    int n = 0;
    bool digits = true;
    for (std::size_t i = 0; i < tab; ++i) {
      if (line[i] < '0' || line[i] > '9') digits = false;
      else n = n * 10 + (line[i] - '0');
    }
    if (!digits) continue;
    // A number that occurs twice keeps the later text. "1201<TAB>Text" is stored under key 1201;
    // lines without a purely numeric key are skipped.
    out[n] = Utf8ToCp850(std::string_view(line).substr(tab + 1));
  }
  return out;
}

std::optional<std::map<int, std::string>> LoadMessageLibrary() {
  std::string text;
  const auto p = Resolve("Vexomsg.deu");
  std::error_code ec;
  if (!p || !fs::exists(*p, ec) || !ReadFile(*p, text)) {
    Box("Warning", "Dynamic link library \"Vexomsg.deu\" was not found !", Icon::kWarning);
    return std::nullopt;
  }
  return ParseMessageLibrary(text);
}

void ShowLoadTransferError(int kind, std::string_view code, int status, std::string_view name1,
                           std::string_view name2) {
  const auto library = LoadMessageLibrary();
  if (status == 0) return;
  std::string detail;
  if (kind == 1) {
    switch (status) {
      case -15: detail = "Project or disk cannot be open!"; break;
      case -4: detail = "File cannot be open!"; break;
      case -3: detail = "Old version of file!"; break;
      case -2: detail = "Index is out of range!"; break;
      case -1: detail = "No enough available memory or disk space!"; break;
      default: break;
    }
    Box("Error by Test of Loadtransfer", std::string(code) + "\n" + detail, Icon::kStop);
    return;
  }
  // Only these three statuses have a library text. For any other, number stays 0 and the box shows
  // the code text alone.
  const int number = status == -4 ? 1120 : status == -10 ? 1121 : status == -12 ? 1122 : 0;
  if (library && number != 0) {
    const auto it = library->find(number);
    if (it == library->end()) {
      Box("Warning", "String was not found !", Icon::kWarning);
    } else {
      const std::string names[2] = {std::string(Trimmed(name1)), std::string(Trimmed(name2))};
      int used = 0;
      const std::string& s = it->second;
      for (std::size_t i = 0; i < s.size(); ++i) {
        // A '%' together with the character after it is replaced by the next name, whatever that
        // character is: "Position %s" with name "A1" becomes "Position A1". After two names, or at
        // the very end of the text, a '%' is copied as it stands.
        if (s[i] == '%' && i + 1 < s.size() && used < 2) {
          detail += names[used++];
          ++i;
        } else {
          detail += s[i];
        }
      }
    }
  }
  Box("Warnung", std::string(code) + "\n" + detail, Icon::kWarning);
}

// Compares by directory and file name only. A path without a backslash, or with a directory that
// cannot be resolved, counts as different, so callers never treat two unknown paths as the same
// file.
bool DataFileDiffers(std::string_view path1, std::string_view path2) {
  auto key = [](std::string_view p) -> std::optional<std::pair<fs::path, std::string>> {
    // Paths may come from fixed character fields, so everything from the first NUL on is cut off,
    // and then the blanks.
    p = Trimmed(p.substr(0, p.find('\0')));
    const std::size_t d = p.rfind('\\');
    if (d == std::string_view::npos) return std::nullopt;
    const auto dir = ResolveDosPath(p.substr(0, d + 1));
    if (!dir) return std::nullopt;
    // Only 11 characters are compared, the length of "dat0012.017"; anything after them has no
    // influence.
    std::string name(p.substr(d + 1, 11));
    for (char& c : name) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    return std::make_pair(dir->lexically_normal(), name);
  };
  const auto a = key(path1), b = key(path2);
  if (!a || !b) return true;
  return !(a->second == b->second && SameNameNoCase(a->first.string(), b->first.string()));
}

bool AskRecalculation() {
  const auto library = LoadMessageLibrary();
  std::string question, caption;
  if (library) {
    const auto q = library->find(1201), c = library->find(1200);
    // One missing string gives one warning, and the string that was found is still used. The
    // question is asked even with empty texts, and only Yes counts as consent.
    if (q == library->end() || c == library->end()) Box("Warning", "String was not found !", Icon::kWarning);
    if (q != library->end()) question = q->second;
    if (c != library->end()) caption = c->second;
  }
  return Box(caption, question, Icon::kQuestion, Buttons::kYesNo) == Button::kYes;
}

std::int32_t Get_Program_Name(std::string_view code, std::string& title, std::string& fileName) {
  title.clear();
  fileName.clear();
  std::int32_t s = kOptional;
  Openan(kProgramNameChannel, s, 8, "pronamew", kOpenOld, kUnformatted, kDirect,
         static_cast<std::int32_t>(kProgramNameRecordLength), 4);
  if (s != 0) return 0;
  ProgramNameRecord r;
  const bool found = ReadProgramNameRecord(kProgramNameChannel, Trimmed(code.substr(0, code.find('\0'))), r);
  CloseUnit(kProgramNameChannel, s);
  if (!found || r.name1.blank()) return 0;
  title = std::string(r.title.trimmed());
  fileName = std::string(r.name1.trimmed());
  // At least 1 is returned for a program with a blank title, because 0 is reserved for "no program
  // found".
  return static_cast<std::int32_t>(std::max<std::size_t>(title.size(), 1));
}

void Set_QXMan_Event() { tessera::Aktualisieren_VendrixQXManager(); }

void MarkBatchEntrySkipped() {
  // Outside a batch run there is no entry to mark, so callers need not test the output mode
  // themselves.
  if (comdru().outputMode() != 2) return;
  std::int32_t s = kOptional;
  OpenBatchList(kBatchListChannel, kOpenOld, s);
  if (s != 0) return;
  for (std::int32_t n = 1; n <= kBatchListEntries; ++n) {
    BatchEntry e;
    if (!ReadBatchEntry(kBatchListChannel, n, e)) break;
    if (e.empty() || e.status.view() != kBatchStarted) continue;
    // An entry is passed over only when both number and name differ; agreement in one of them is
    // enough. The first started entry that matches is marked, and the search ends there.
    if (e.number != compos().number && e.name.view() != compos().name.view()) continue;
    e.status = Text<4>(kBatchSkipped);
    if (WriteBatchEntry(kBatchListChannel, n, e) != 0)
      tessera::Error_Message("Die Stapelliste " + UnitName(kBatchListChannel) + " kann nicht geschrieben werden.");
    break;
  }
  std::int32_t c = 0;
  CloseUnit(kBatchListChannel, c);
}

void StopCalculation() {
  // A batch run marks its entry first and then chains to the batch driver, which finds the new
  // status in the list.
  if (comdru().outputMode() == 2) {
    MarkBatchEntrySkipped();
    EndPositionScreen();
    Chai30("STAPEL");
  }
  CloseAllUnits();
  // The throw keeps the noreturn promise on every path, so no caller may catch ProgramEnd and
  // carry on.
  throw ProgramEnd(1, "ENDE");
}

void RecalcSupportingPosition(const std::string& s, const std::string& other, std::string_view programFile) {
  const Named otherPos = PositionOf(other);
  const Named pos = PositionOf(s);
  (void)otherPos;
  // A type beginning with 'C' selects the sibling family, whose kernel is started directly and
  // needs no return file. An empty type is handled like a position of this suite.
  const bool sibling = !pos.type.empty() && pos.type[0] == 'C';
  // A position of this suite is checked before anything is written: its
  // directory a project directory of an existing project, its name a
  // data-file name, the asking position's path within its field.
  std::string dir;
  std::int32_t number = 0;
  Text<38> projectName;
  // Built before slot 2 is moved to the directory of S; afterwards the same expression would name
  // a file there instead of the asking position's input.
  const std::string ownInput = SlotPath(2) + DataFileName(compos().number, kInputFile);
  if (!sibling) {
    if (!SplitDataFile(s, dir, number)) ErrorEnd("Error \"12\"", -4);
    if (ReadProjectName(dir[0], ProjectNumber(dir), projectName) != 1) ErrorEnd("Error \"14\"", -15);
    if (ownInput.size() > kPathField) ErrorEnd("Error \"13\"", -4);
  }
  // A chain starts with the question; while one runs, none is asked.
  if (!ReadWorkList()) {
    if (!AskRecalculation()) {
      EndPositionScreen();
      Set_QXMan_Event();
      StopCalculation();
    }
    // Written while compos still holds the asking position. Later links of the chain find the list
    // present and leave it alone, so its first line keeps naming the starter.
    if (const std::vector<std::string> l{CurrentName17()}; !WriteTextFile(WorkList(), l).ok()) ErrorEnd("Error \"11b\"", -4);
  }
  if (sibling) {
    std::string title, file;
    Get_Program_Name(pos.type, title, file);
    // Cuts the name behind its last E or X, in either case: "ABC.EXE /1" becomes "ABC.EXE". A name
    // without these letters is used whole.
    const std::size_t last = file.find_last_of("EXex");
    std::string line = last == std::string::npos ? file : file.substr(0, last + 1);
    std::string project;
    {
      std::array<char, 38> name{};
      // The last four characters, the extension, are replaced: "dat0012.001" becomes
      // "dat0012.017", the store from which the project name is read.
      const std::string store = s.size() >= 4 ? s.substr(0, s.size() - 4) + ".017" : s;
      const std::int32_t n = vs::Get_Project_Name(store, name);
      if (n > 0) project = std::string(name.data(), static_cast<std::size_t>(n));
    }
    // The kernel receives drive, project and position name separated by bars, for example "ABC.EXE
    // /n /c C:|Project|A1".
    line += " /n /c " + s.substr(0, std::min<std::size_t>(2, s.size())) + "|" + project + "|" + pos.name;
    tessera::Run_Solvatic_Rechenkern(line + std::string(1, '\0'));
    return;
  }
  const char drive = dir[0];
  const std::int32_t project = ProjectNumber(dir);
  const std::string copy = dir + DataFileName(number, kHandoverCopy);
  const std::string back = dir + DataFileName(number, kReturnFile);
  // 1. The hand-over file kept for the way back.
  {
    // The copy must be made before the hand-over for S is written at the end, as it is what
    // TakeReturnFile restores.
    const auto from = Resolve(SlotPath(4) + std::string(kHandoverFile));
    const auto to = Resolve(copy);
    if (!from || !to || !CopyFileAtomic(*from, *to).empty()) ErrorEnd("Error \"12\"", -4);
  }
  // 2. The return file: the asking position's input file and its program.
  {
    const auto to = Resolve(back);
    // TakeReturnFile takes the program from the second line, so the order of these two lines is
    // fixed.
    const std::string program = Padded(programFile, kProgramField);
    const std::vector<std::string> l{Padded(ownInput, kPathField), program};
    if (!to || !WriteTextFile(*to, l).ok()) ErrorEnd("Error \"13\"", -4);
  }
  // 3. The project of S.
  if (SetCurrentProject(drive, projectName.view(), project) != 1) ErrorEnd("Error \"14\"", -15);
  // From here on SlotPath(2) means the directory of S, so that files addressed through that slot
  // belong to the supporting position.
  SetPathSlot(2, static_cast<std::int32_t>(dir.size()), dir);
  // 4. Its record.
  {
    std::int32_t st = kOptional;
    Openan(kPositionListUnit, st, 5, "plann", kOpenOld, kUnformatted, kDirect, kPositionRecordLength, 2);
    if (st != 0) ErrorEnd("Error \"15\"", -4);
    Compos& p = compos();
    // Overwrites the shared current position with the record of S; the name and number of the
    // asking position are gone from compos afterwards.
    Plrr(number, kPositionListUnit, p.fileKindFlags, p.values, p.reals, p.text1, p.text2, p.state, p.name,
         p.programCode);
    p.number = number;
    CloseUnit(kPositionListUnit, st);
  }
  // 5. Its program's version.
  {
    const auto n = ProgramNumber(compos().programCode.view());
    std::int32_t st = 0;
    Openan(kVersionChannel, st, 5, "versv", kOpenOld, kUnformatted, kDirect, 15, 6);
    // Program numbers start at 65 here: 65 reads record 1, 72 reads record 8. A smaller number or
    // a record under 5 characters leaves the version unchanged.
    std::string rec;
    if (n && *n - 64 >= 1 && ReadRecord(kVersionChannel, *n - 64, rec).ok() && rec.size() >= 5)
      commal().version = Text<5>(rec.substr(0, 5));
    CloseUnit(kVersionChannel, st);
  }
  // 6-7. Its program and its hand-over file.
  std::string title, file;
  const auto n = ProgramNumber(compos().programCode.view());
  char code[8];
  // The modulo keeps the number within three digits, so number 72 gives "K.072".
  std::snprintf(code, sizeof code, "K.%03d", n ? static_cast<int>(*n % 1000) : 0);
  if (!n || Get_Program_Name(code, title, file) == 0 || !tessera::IsKnownProgram(ProgramFileName(file)))
    ErrorEnd("Error \"17\"", -4);
  std::int32_t st = 0;
  WriteCurrentHandover(Text<12>(file), 1, Text<50>(title), st);
  if (st != 0) ErrorEnd("Error \"13\"", -4);
  // 8.
  EndPositionScreen();
  Chai30(file);
}

void Projtest(std::string_view programFile) {
  const std::string own = SlotPath(2) + DataFileName(compos().number, kBoundLoads);
  // Each round should settle something, so cells plus one is the bound: with 3 bound cells, a
  // fifth round that still asks for work ends with an error.
  const std::int32_t maxRounds = BoundCells(own) + 1;
  // Status 1 returns from the loop before the comparison, so this start value can never match in
  // the first round.
  int previous = 1;
  std::string previousS1, previousS2;
  const vs::ModifyDate date = ModifyDate;
  for (std::int32_t round = 1;; ++round) {
    std::string s1, s2;
    const std::int16_t status = TreeCheckHook() ? TreeCheckHook()(own, s1, s2) : vs::CheckTree(own, s1, s2, date);
    const Named p1 = PositionOf(s1), p2 = PositionOf(s2);
    // 3. The chain has come back to the position that started it.
    if (status == 0 || status == -4 || status == -10 || status == -12) {
      // Only the position that started the chain removes the list; for another position, and for
      // -11 and -13, it stays because the chain goes on.
      if (const auto first = ReadWorkList(); first && *first == CurrentName17()) {
        std::error_code ec;
        fs::remove(WorkList(), ec);
      }
    }
    // Statuses not handled here let the calculation go on, just as 0 does.
    if (status != 0 && status != -4 && status != -10 && status != -12 && status != -11 && status != -13) return;
    if (status == 0) return;
    // A store that keeps giving the same answer cannot hold the program.
    if ((status == previous && s1 == previousS1 && s2 == previousS2) || round > maxRounds)
      ErrorEnd("Der Lastabtrag der Position " + std::string(compos().name.trimmed()) +
                   " kommt zu keinem Ende (Status " + std::to_string(status) + ", " + s1 + ")",
               status == -11 || status == -13 ? -4 : status);
    previous = status;
    previousS1 = s1;
    previousS2 = s2;
    switch (status) {
      case -4:
        // Without a position name the path itself is shown, so that the message still tells which
        // file is meant.
        WarningEnd(-4, p1.name.empty() ? std::string(Trimmed(s1)) : p1.name, "");
      case -10:
        WarningEnd(-10, p1.name, std::string(compos().name.trimmed()));
      case -12:
        WarningEnd(-12, p1.name, p2.name);
      case -11:
        // Comes back only after a sibling kernel has run; the next round then walks the tree
        // afresh to see the effect.
        RecalcSupportingPosition(s1, s2, programFile);
        break;
      case -13:
        RefreshBoundLoads(s1, s2, own);
        // If the refreshed cells belong to another position, its results rest on old loads and it
        // must be calculated first. For the own bind file the next round is enough.
        if (DataFileDiffers(own, s2)) RecalcSupportingPosition(s2, s1, programFile);
        break;
      default:
        return;
    }
  }
}

std::string TakeReturnFile() {
  const std::string dir = SlotPath(2);
  const std::string back = DataFileName(compos().number, kReturnFile);
  const std::string copy = DataFileName(compos().number, kHandoverCopy);
  // An empty result here is the normal case of a position that was not calculated on behalf of
  // another, so no message appears.
  if (back.empty()) return {};
  const auto backPath = Resolve(dir + back);
  std::error_code ec;
  if (!backPath || !fs::exists(*backPath, ec)) return {};
  const auto copyPath = Resolve(dir + copy);
  std::vector<std::string> lines, arbi;
  std::string program;
  std::string why;
  if (!ReadTextFile(*backPath, lines).ok() || lines.size() < 2) {
    // The bytes are code page 850, \x84 being a-umlaut. Literals further down are split behind
    // such an escape where the next letter, like b or c, would be read as another hex digit.
    why = "sie ist unvollst\x84ndig";
  } else {
    program = std::string(Trimmed(lines[1]));
    const std::string exe = tessera::ProgramExecutableName(program);
    Handover h;
    // The program must be known to the suite and the copy must have at least 19 lines and parse.
    // The parsed record serves only as a check; the file is copied unchanged.
    if (exe.empty() || !tessera::IsKnownProgram(exe)) why = "sie nennt kein Programm der Suite";
    else if (!copyPath || !ReadTextFile(*copyPath, arbi).ok() || arbi.size() < 19 || !ParseHandover(arbi, h))
      why = "die \x9A" "bergabedatei " + copy + " fehlt oder ist besch\x84" "digt";
  }
  if (why.empty()) {
    const auto arbiPath = Resolve(SlotPath(4) + std::string(kHandoverFile));
    if (!arbiPath || !CopyFileAtomic(*copyPath, *arbiPath).empty())
      why = "die \x9A" "bergabedatei arbi kann nicht geschrieben werden";
  }
  // Both files go whether or not they could be used, so a bad return file is reported once and not
  // at every later start.
  fs::remove(*backPath, ec);
  if (copyPath) fs::remove(*copyPath, ec);
  if (!why.empty()) {
    tessera::Error_Message("Die R\x81" "ckkehrdatei " + dir + back + " wird nicht benutzt: " + why + ".");
    return {};
  }
  return program;
}

}  // namespace vx::project
