/*
 * Moves a position's data between the project directory (path slot 2) and the work directory (slot
 * 4), and hands out names for drawing files. Datu does the copying in both directions for the
 * current position's input file, which Ldatena fetches and Sdatena puts back. The description text
 * is read and written line by line instead of being copied. Screen output goes through one shared
 * set of hooks, which has to be installed before a call that should use it.
 */
#include "project/position_files.h"

#include <sys/stat.h>

#include <filesystem>

#include "platform/tessera/tessera.h"
#include "project/dispatch.h"
#include "project/paths.h"
#include "project/records.h"
#include "project/units.h"
#include "runtime/dospath.h"
#include "runtime/program_end.h"

namespace vx::project {
namespace fs = std::filesystem;

namespace {

PositionFileHooks& Hooks() {
  static PositionFileHooks h;
  return h;
}

constexpr std::string_view kSharedMaskFile = "..\\hoqx.msk";
constexpr std::int32_t kReadOnlyMessage = -401;
constexpr std::int32_t kPrintAction = 5;

bool ExistsDos(const std::string& dos, fs::path* out = nullptr) {
  const auto p = ResolveDosPath(dos);
  std::error_code ec;
  // Only a regular file counts: a directory or a name that does not resolve is reported as
  // missing, and an error from the file system does not throw.
  if (!p || !fs::is_regular_file(*p, ec)) return false;
  if (out) *out = *p;
  return true;
}

// The read-only attribute of a data file: no write permission for its owner.
bool ReadOnly(const fs::path& p) {
  // A file whose status cannot be read is not taken as read-only; the copy then reports its own
  // failure.
  struct stat st{};
  return ::stat(p.c_str(), &st) == 0 && (st.st_mode & S_IWUSR) == 0;
}

// The message comes first, while the screen is still up. Leaving by an exception unwinds the
// callers, so Datu does not go on to the copy.
[[noreturn]] void StopOnReadOnly(const std::string& file) {
  PositionFileHooks& h = Hooks();
  if (h.showMask) {
    h.showMask(kSharedMaskFile, kReadOnlyMessage);
  } else {
    tessera::Error_Message("Die Datei " + file + " ist schreibgesch\x81tzt.");
  }
  EndPositionScreen();
  Chaiet("ENDE ", 1);
  throw ProgramEnd(1, "read-only data file");
}

void WriteDescription(std::int32_t unit, std::int32_t slot, std::string_view name, const Description& text,
                      std::int32_t& status) {
  status = 0;
  Openan(unit, status, static_cast<std::int32_t>(name.size()), name, kOpenUnknown, kFormatted, kSequential, 0,
         slot);
  for (const auto& line : text) {
    if (IoStatus w = WriteLine(unit, line.view()); !w.ok()) {
      status = static_cast<std::int32_t>(w.code);
      break;
    }
  }
  // The unit is closed after a failed write too, and the close status is passed on only when
  // nothing failed before it.
  std::int32_t c = 0;
  CloseUnit(unit, c);
  if (status == 0) status = c;
}

}  // namespace

void SetPositionFileHooks(PositionFileHooks hooks) { Hooks() = std::move(hooks); }

void EndPositionScreen() {
  if (Hooks().endScreen) Hooks().endScreen();
}

std::string WorkFileName(std::int32_t kind) {
  // For an outside kind WorkFilePath is then the bare directory, which ExistsDos does not accept
  // as a file.
  if (kind < 0 || kind > 999) return {};
  return "arb" + std::to_string(kind);
}

std::string WorkFilePath(std::int32_t kind) { return SlotPath(4) + WorkFileName(kind); }

void Datu(std::int32_t number, std::int32_t kind, std::int32_t direction, std::int32_t& status) {
  Text<14> name;
  Posnsr(number, kind, name, status);
  if (status != 0) return;
  const std::string data = SlotPath(2) + std::string(name.view().substr(0, 11));
  const std::string work = WorkFilePath(kind);
  if (direction == 1) {
    // The work copy of the position chosen before must never be taken for
    // this one's.
    if (fs::path old; ExistsDos(work, &old)) {
      std::error_code ec;
      if (!fs::remove(old, ec)) {
        tessera::Error_Message("Die Arbeitsdatei " + work + " konnte nicht gel\x94scht werden: " +
                               Utf8ToCp850(ec.message()));
        status = static_cast<std::int32_t>(IoCodeFromErrno(ec.value()));
        return;
      }
    }
    fs::path source;
    if (!ExistsDos(data, &source)) {
      // The old work copy is already gone here, so status 0 leaves no work file at all and not a
      // stale one.
      status = 0;
      return;
    }
    if (ReadOnly(source)) {
      if (!vdx_pos().locking) {
        status = kReadOnlyDataFile;
        return;
      }
      StopOnReadOnly(data);
    }
    tessera::copyf(data + '\0', work + '\0', status);
    return;
  }
  if (!ExistsDos(work)) {
    status = kNoWorkCopy;
    return;
  }
  tessera::copyf(work + '\0', data + '\0', status);
}

void Ldatena(std::int32_t& status) {
  if (vdx_pos().locking && Hooks().statusField) Hooks().statusField(" " + std::string(compos().name.view()));
  Datu(compos().number, kInputFile, 1, status);
}

void Sdatena(std::int32_t& status) { Datu(compos().number, kInputFile, 2, status); }

void Pofnz(std::int32_t drawing, Text<14>& name, std::int32_t openFlag, std::int32_t& unit, std::int32_t& status,
           Text<80>& path, std::int32_t& pathLength) {
  const bool print = commal().positionAction == kPrintAction;
  std::int32_t counter = print ? comdru().printCounterA : compos().values[0];
  std::int32_t kind = 0;
  if (drawing == 0) {
    // A print counter outside 1 to 999 restarts at 1 and is raised below, so the first file is
    // drawing 2, kind 102. Without printing, a stored counter of 3 gives drawing 4, kind 104.
    if (print && (counter < 1 || counter > 999)) counter = 1;
    ++counter;
    kind = counter + kFirstDrawing;
  } else {
    kind = drawing + kFirstDrawing;
    // A given drawing only raises the counter: 7 lifts a counter of 4 to 7, while 2 leaves it at
    // 4.
    if (counter < drawing) counter = drawing;
  }
  Posnsr(compos().number, kind, name, status);
  if (status != 0) return;
  // The counter is stored only after Posnsr has given a name, so a failed call uses up no number.
  if (print) {
    comdru().printCounterA = counter;
  } else {
    compos().values[0] = static_cast<std::int16_t>(counter);
  }
  unit = kDrawingUnit;
  const std::string n(name.view().substr(0, 11));
  if (openFlag == 1) {
    status = 0;
    Openan(unit, status, 11, n, kOpenUnknown, kFormatted, kSequential, 0, 2);
  }
  const std::string dir = SlotPath(2);
  path = Text<80>(dir + n);
  pathLength = static_cast<std::int32_t>(std::min<std::size_t>(dir.size() + 11, 80));
}

void ReadDescriptionWork(std::int32_t unit, Description& text, std::int32_t& status) {
  // Blanking first means that a short file, or one that cannot be opened, leaves the remaining
  // lines blank and not with the caller's old text.
  for (auto& l : text) l = Text<66>();
  status = 0;
  const std::string name = WorkFileName(kDescriptionFile);
  Openan(unit, status, static_cast<std::int32_t>(name.size()), name, kOpenUnknown, kFormatted, kSequential, 0, 4);
  if (status != 0) return;
  std::string line;
  for (auto& l : text) {
    if (!ReadLine(unit, line).ok()) break;
    l = Text<66>(line);
  }
  std::int32_t c = 0;
  CloseUnit(unit, c);
  // Character 1A hex is the DOS end-of-file mark; a line that starts with it carries no text.
  for (auto& l : text)
    if (l[0] == '\x1a') l = Text<66>();
}

void WriteDescriptionData(std::int32_t unit, std::string_view name, const Description& text, std::int32_t& status) {
  WriteDescription(unit, 2, Trimmed(name), text, status);
}

void WriteDescriptionWork(std::int32_t unit, const Description& text, std::int32_t& status) {
  WriteDescription(unit, 4, WorkFileName(kDescriptionFile), text, status);
}

}  // namespace vx::project
