/*
 * Keeps a table of ten directories in memory in step with the fixed-length records of the path
 * file, and works out which project directory is current. Slot n lives in record n + 4, so the
 * current project, slot 2, is record 6 wherever that number appears. LoadPathTable fills the table
 * once and, if slot 2 leads to no position list, searches the drives and stores what it finds in
 * the path file, the table and the name file. The functions near the end that read or set the
 * current project go straight to the files and leave the table as it is.
 */
#include "project/paths.h"

#include <algorithm>
#include <cstring>
#include <system_error>

#include "platform/tessera/tessera.h"
#include "project/units.h"
#include "runtime/direct_file.h"
#include "runtime/dospath.h"
#include "runtime/le.h"
#include "runtime/program_end.h"
#include "runtime/textfile.h"

namespace vx::project {
namespace fs = std::filesystem;

namespace {
// A channel of its own for existence tests: LoadPathTable runs them while the path file is still
// open on the caller's channel, so that channel must be a different one.
constexpr std::int32_t kProbeChannel = 99;

}  // namespace

// The low byte of the length comes first: "C:\VENDRIX\W1\D1\" has 17 characters and gives the
// bytes 0x11 0x00, then the text, then blanks up to 52 bytes. The length is clamped to 0 to 50
// independently of the text, so text beyond the stated length is still written.
std::string EncodePathRecord(std::int32_t length, std::string_view text) {
  std::int32_t n = std::clamp<std::int32_t>(length, 0, static_cast<std::int32_t>(kPathFileText));
  std::string rec(kPathRecordLength, ' ');
  const auto len = static_cast<std::uint16_t>(n);
  rec[0] = static_cast<char>(len & 0xFF);
  rec[1] = static_cast<char>(len >> 8);
  const std::size_t k = std::min(text.size(), kPathFileText);
  std::memcpy(rec.data() + 2, text.data(), k);
  return rec;
}

namespace {

// The reverse of EncodePathRecord. A record that is too short, including the empty view
// LoadPathTable passes after a failed read, gives length 0 and 50 blanks. The text always comes
// back with its padding; the caller cuts it at the length.
void DecodePathRecord(std::string_view rec, std::int32_t& length, std::string& text) {
  if (rec.size() < kPathRecordLength) {
    length = 0;
    text.assign(kPathFileText, ' ');
    return;
  }
  // Read as a signed 16-bit value, so a high byte of 0x80 or more turns negative and is clamped to
  // 0, while an all-blank record (0x2020 = 8224) is clamped to 50.
  const auto len = static_cast<std::int16_t>(static_cast<unsigned char>(rec[0]) |
                                             (static_cast<unsigned char>(rec[1]) << 8));
  length = std::clamp<std::int32_t>(len, 0, static_cast<std::int32_t>(kPathFileText));
  text.assign(rec.substr(2, kPathFileText));
}

// For the test mode of Openan, status 1 is taken as "the file is there"; every other status counts
// as missing.
bool TestExists(std::string_view dosName) {
  std::int32_t status = 0;
  Openan(kProbeChannel, status, static_cast<std::int32_t>(dosName.size()), dosName, kOpenTest, kFormatted,
         kSequential, 0, 0);
  return status == 1;
}

// The first project W1..W80 of a drive that holds a position list.
std::optional<std::string> FindProject(char drive) {
  // Ascending order, so the lowest project number with a list wins.
  for (int n = 1; n <= kMaxProjectNumber; ++n) {
    const std::string dir = ProjectDirectory(drive, n);
    if (TestExists(dir + "PLANN")) return dir;
  }
  return std::nullopt;
}

// Makes dir the current project. The channel must already be open on the path file, and it stays
// open for the caller to close. If the record cannot be written, the message appears but the table
// still takes the new directory, so this run can go on with it.
void TakeProject(const std::string& dir, std::int32_t channel) {
  const auto len = static_cast<std::int32_t>(dir.size());
  if (IoStatus s = WriteRecord(channel, 6, EncodePathRecord(len, dir)); !s.ok()) {
    tessera::Error_Message("Die Pfaddatei " + UnitName(channel) +
                           " konnte nicht geschrieben werden: " + Utf8ToCp850(s.message()));
  }
  SetPathSlot(2, len, dir);
  std::array<std::string, 3> lines;
  if (ReadNameFile(kNameFile, lines, true)) {
    lines[0] = dir;
    WriteNameFile(kNameFile, lines);
  }
}

}  // namespace

Allgpf& allgpf() {
  static Allgpf a;
  return a;
}

std::string SlotPath(std::int32_t slot) {
  if (slot < 1 || slot > 10) return {};
  const auto i = static_cast<std::size_t>(slot - 1);
  // The length is a signed field that callers can also set directly through allgpf(), so it is
  // brought into 0 to 80 before it is used as a count.
  const std::size_t n = std::clamp<std::size_t>(static_cast<std::size_t>(std::max<int>(allgpf().length[i], 0)), 0, 80);
  return std::string(allgpf().path[i].view().substr(0, n));
}

// Hands out the stored length unclamped and the full 80 characters, unlike SlotPath, which cuts
// the text. A slot outside 1 to 10 gives length 0 and a default text.
void Pfadx(std::int32_t slot, std::int32_t& length, Text<80>& path) {
  if (slot < 1 || slot > 10) {
    length = 0;
    path = Text<80>();
    return;
  }
  length = allgpf().length[static_cast<std::size_t>(slot - 1)];
  path = allgpf().path[static_cast<std::size_t>(slot - 1)];
}

// Stores at most length characters, so padding behind the path is dropped when the length excludes
// it. The clamped length is stored even if the path is shorter. A slot outside 1 to 10 changes
// nothing and returns 0.
std::int32_t SetPathSlot(std::int32_t slot, std::int32_t length, std::string_view path) {
  if (slot < 1 || slot > 10) return 0;
  const std::int32_t n = std::clamp<std::int32_t>(length, 0, 80);
  const auto i = static_cast<std::size_t>(slot - 1);
  allgpf().path[i] = Text<80>(path.substr(0, std::min<std::size_t>(path.size(), static_cast<std::size_t>(n))));
  allgpf().length[i] = static_cast<std::int16_t>(n);
  return n;
}

void WritePathRecord(std::int32_t record, std::int32_t length, std::string_view text, std::int32_t channel,
                     std::int32_t& status, std::int32_t pathFileLength, std::string_view pathFile) {
  status = 0;
  Openan(channel, status, pathFileLength, pathFile, kOpenOld, kUnformatted, kDirect,
         static_cast<std::int32_t>(kPathRecordLength), 0);
  if (IoStatus s = WriteRecord(channel, record, EncodePathRecord(length, text)); !s.ok()) {
    tessera::Error_Message("Die Pfaddatei " + UnitName(channel) + " konnte nicht geschrieben werden: " +
                           Utf8ToCp850(s.message()));
    // The write error is what the caller gets; the result of closing goes into a separate variable
    // so that it cannot replace it.
    status = static_cast<std::int32_t>(s.code);
    std::int32_t ignored = 0;
    CloseUnit(channel, ignored);
    return;
  }
  CloseUnit(channel, status);
}

void ReadPathRecord(std::int32_t record, std::int32_t& length, Text<50>& text, std::int32_t channel,
                    std::int32_t& status, std::int32_t pathFileLength, std::string_view pathFile) {
  status = 0;
  Openan(channel, status, pathFileLength, pathFile, kOpenOld, kUnformatted, kDirect,
         static_cast<std::int32_t>(kPathRecordLength), 0);
  std::string rec, t;
  const IoStatus s = ReadRecord(channel, record, rec);
  DecodePathRecord(rec, length, t);
  text = Text<50>(t);
  std::int32_t ignored = 0;
  CloseUnit(channel, ignored);
  // A failed read overrides the status left by the open; the result of closing is dropped.
  if (!s.ok()) status = static_cast<std::int32_t>(s.code);
}

void WritePathSlot(std::int32_t slot, std::int32_t length, std::string_view path, std::int32_t channel,
                   std::int32_t& status, std::int32_t alsoInMemory, std::int32_t pathFileLength,
                   std::string_view pathFile) {
  if (alsoInMemory == 1) SetPathSlot(slot, length, path);
  // Slot 1 goes to record 5 and slot 10 to record 14; the lower bound keeps records 1 to 4 from
  // being overwritten. The file holds 50 characters of a path, the table 80.
  WritePathRecord(std::max(slot + 4, 5), length, path, channel, status, pathFileLength, pathFile);
}

// Order matters here: the table is filled first, because the test for a position list uses slot 2,
// and the path file stays open during the search, because TakeProject writes record 6 through the
// same channel. Each way out after the search closes the channel.
void LoadPathTable(std::int32_t channel, std::int32_t& status, std::int32_t pathFileLength,
                   std::string_view pathFile) {
  // A missing path file is the normal fatal open.
  status = 0;
  Openan(channel, status, pathFileLength, pathFile, kOpenOld, kUnformatted, kDirect,
         static_cast<std::int32_t>(kPathRecordLength), 0);
  std::string rec;
  (void)ReadRecord(channel, 1, rec);
  for (std::size_t i = 0; i < 6; ++i) {
    allgpf().path[i] = Text<80>();
    allgpf().length[i] = 0;
  }
  for (std::int32_t slot = 1; slot <= 10; ++slot) {
    std::int32_t len = 0;
    std::string text;
    const IoStatus s = ReadRecord(channel, slot + 4, rec);
    // A slot whose record cannot be read becomes empty instead of ending the load.
    DecodePathRecord(s.ok() ? std::string_view(rec) : std::string_view(), len, text);
    allgpf().path[static_cast<std::size_t>(slot - 1)] = Text<80>(text);
    allgpf().length[static_cast<std::size_t>(slot - 1)] = static_cast<std::int16_t>(len);
  }
  // Slot 6 is always the fixed suite folder, whatever its record in the path file says.
  SetPathSlot(6, static_cast<std::int32_t>(kSuiteFolderPath.size()), kSuiteFolderPath);

  if (TestExists(SlotPath(2) + "PLANN")) {
    CloseUnit(channel, status);
    return;
  }
  const std::string slot2 = SlotPath(2);
  // The drive of the old project is searched first, or the current drive if slot 2 is empty. The
  // upper case matters for the comparison with the letters from AvailableDrives, which keeps this
  // drive from being searched twice.
  const char own = slot2.empty() ? CurrentDriveMap().currentDrive
                                 : static_cast<char>(std::toupper(static_cast<unsigned char>(slot2[0])));
  std::optional<std::string> found;
  if (DriveReady(own)) found = FindProject(own);
  if (!found) {
    for (char d : AvailableDrives()) {
      if (d == own) continue;
      if ((found = FindProject(d))) break;
    }
  }
  if (found) {
    TakeProject(*found, channel);
    CloseUnit(channel, status);
    return;
  }
  // Closed before the message box and the exception, so the path file is not held open while the
  // user reads the message.
  CloseUnit(channel, status);
  tessera::CurrentDialogHost().MessageBox(
      {nullptr, "Bemerkung", "Kein Projekt vorhanden - Programmstop", tessera::Buttons::kOk, tessera::Icon::kStop});
  throw ProgramEnd(1, "Kein Projekt vorhanden");
}

std::string ProjectDirectory(char drive, std::int32_t number) {
  return std::string(1, drive) + ":\\VENDRIX\\W" + std::to_string(number) + "\\D1\\";
}

std::string ProjectNameFile(char drive, std::int32_t number) {
  return std::string(1, drive) + ":\\VENDRIX\\W" + std::to_string(number) + "\\$.NAM";
}

std::vector<char> AvailableDrives() {
  std::vector<char> out;
  for (char d = 'C'; d <= 'Z'; ++d)
    if (DriveReady(d)) out.push_back(d);
  return out;
}

// Takes either case of the letter. The error code overload makes an unreachable directory count as
// not ready instead of throwing.
std::int32_t DriveReady(char drive) {
  const char d = static_cast<char>(std::toupper(static_cast<unsigned char>(drive)));
  const auto& m = CurrentDriveMap().drives;
  auto it = m.find(d);
  if (it == m.end()) return 0;
  std::error_code ec;
  return fs::is_directory(it->second, ec) ? 1 : 0;
}

namespace {
// The name of a project from its "$.NAM": 38 characters, the 38th blank.
bool ReadNameLine(std::string_view nameFile, Text<38>& name) {
  const auto p = ResolveDosPath(nameFile);
  if (!p) return false;
  std::vector<std::string> lines;
  if (!ReadTextFile(*p, lines).ok()) return false;
  const std::string first = lines.empty() ? std::string() : lines.front();
  // Cut at 37 characters so that the 38th stays blank. An empty file gives a blank name and still
  // counts as read.
  name = Text<38>(std::string_view(first).substr(0, std::min<std::size_t>(first.size(), 37)));
  return true;
}

// Expects a directory without trailing blanks that ends in "D1\", so its callers trim it or cut it
// at the stored length. Drive and number are already set when a missing name file makes the result
// 0; a directory under 4 characters leaves all outputs untouched.
std::int32_t ProjectOf(std::string_view dir, Text<2>& drive, Text<38>& name, std::int32_t& number) {
  if (dir.size() < 4) return 0;
  drive = Text<2>(std::string(1, dir[0]) + ":");
  // The number after the second backslash and "W".
  number = 0;
  // For "C:\VENDRIX\W12\D1\" the second backslash is at index 10, the "W" at 11, and the digits
  // from 12 on give 12.
  std::size_t b = dir.find('\\');
  if (b != std::string_view::npos) b = dir.find('\\', b + 1);
  if (b != std::string_view::npos && b + 1 < dir.size() && (dir[b + 1] == 'W' || dir[b + 1] == 'w')) {
    for (std::size_t i = b + 2; i < dir.size() && std::isdigit(static_cast<unsigned char>(dir[i])); ++i)
      number = number * 10 + (dir[i] - '0');
  }
  if (dir.size() < 3) return 0;
  // Dropping the last three characters, "D1\", leads from the data directory to the project
  // directory that holds the name file.
  const std::string nameFile = std::string(dir.substr(0, dir.size() - 3)) + "$.NAM";
  return ReadNameLine(nameFile, name) ? 1 : 0;
}
}  // namespace

std::int32_t ReadCurrentProject(Text<2>& drive, Text<38>& name, std::int32_t& number) {
  const auto p = ResolveDosPath("rechnen");
  if (!p) return 0;
  DirectFile f;
  if (!f.open(*p, kPathRecordLength, OpenStatus::kOld, RecordForm::kUnformatted, FileAccess::kReadOnly).ok())
    return 0;
  std::string rec;
  // Record 6 is slot 2, read from the file itself, so a change made there shows up even if the
  // table in memory is older.
  const IoStatus s = f.read(6, rec);
  (void)f.close();
  if (!s.ok()) return 0;
  std::int32_t len = 0;
  std::string text;
  DecodePathRecord(rec, len, text);
  return ProjectOf(std::string_view(text).substr(0, static_cast<std::size_t>(len)), drive, name, number);
}

std::int32_t ReadProjectOfPath(std::string_view projectDirectory, Text<2>& drive, Text<38>& name,
                               std::int32_t& number) {
  return ProjectOf(Trimmed(projectDirectory), drive, name, number);
}

std::int32_t ReadProjectName(char drive, std::int32_t number, Text<38>& name) {
  return ReadNameLine(ProjectNameFile(drive, number), name) ? 1 : 0;
}

// Returns 1 only when both files are written. With 0 the path file may already name the new
// project, since the name file comes second and is not created here. The table keeps its old slot
// 2 until SetPathSlot or LoadPathTable is called.
std::int32_t SetCurrentProject(char drive, std::string_view /*name*/, std::int32_t number) {
  const std::string dir = ProjectDirectory(drive, number);
  const auto p = ResolveDosPath("rechnen");
  if (!p) return 0;
  DirectFile f;
  if (!f.open(*p, kPathRecordLength, OpenStatus::kOld, RecordForm::kUnformatted, FileAccess::kReadWrite).ok())
    return 0;
  std::string rec;
  if (!f.read(6, rec).ok()) rec.assign(kPathRecordLength, ' ');
  // Only the length and the directory's characters change.
  const std::string fresh = EncodePathRecord(static_cast<std::int32_t>(dir.size()), dir);
  // For a directory of 17 characters the first 19 bytes are replaced and the other 33 keep their
  // content; readers ignore them because they cut at the length.
  std::memcpy(rec.data(), fresh.data(), 2 + dir.size());
  const IoStatus w = f.write(6, rec);
  const IoStatus c = f.close();
  if (!w.ok() || !c.ok()) {
    tessera::Error_Message("Die Pfaddatei rechnen konnte nicht geschrieben werden: " +
                           Utf8ToCp850((w.ok() ? c : w).message()));
    return 0;
  }
  std::array<std::string, 3> lines;
  if (!ReadNameFile("nampr.txt", lines, false)) return 0;
  lines[0] = dir;
  return WriteNameFile("nampr.txt", lines) ? 1 : 0;
}

// On failure the caller's lines stay unchanged. A file created here is empty and so yields three
// empty lines.
bool ReadNameFile(std::string_view dosName, std::array<std::string, 3>& lines, bool createMissing) {
  const auto p = ResolveDosPath(dosName);
  if (!p) return false;
  std::vector<std::string> read;
  IoStatus s = ReadTextFile(*p, read);
  if (s.code == IoCode::kNotFound && createMissing) {
    if (!WriteTextFile(*p, {}).ok()) return false;
    s = IoStatus::Ok();
  }
  if (!s.ok()) return false;
  for (std::size_t i = 0; i < 3; ++i) lines[i] = i < read.size() ? read[i] : std::string();
  return true;
}

// Always writes exactly three lines, so anything a longer file held after the third is lost. A
// failed write is reported here, so callers need no message of their own; a name that cannot be
// resolved returns false without one.
bool WriteNameFile(std::string_view dosName, const std::array<std::string, 3>& lines) {
  const auto p = ResolveDosPath(dosName);
  if (!p) return false;
  std::vector<std::string> out;
  for (const auto& l : lines) out.emplace_back(Trimmed(l));
  if (IoStatus s = WriteTextFile(*p, out); !s.ok()) {
    tessera::Error_Message("Die Datei " + std::string(dosName) + " konnte nicht geschrieben werden: " +
                           Utf8ToCp850(s.message()));
    return false;
  }
  return true;
}

}  // namespace vx::project
