#include "project/menu/position_take.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <utility>

#include "input/field_services.h"
#include "platform/tessera/tessera.h"
#include "project/arbi.h"
#include "project/load_bindings.h"
#include "project/paths.h"
#include "project/position_files.h"
#include "project/position_list.h"
#include "project/printlist.h"
#include "project/records.h"
#include "project/save_position.h"
#include "runtime/io_error.h"
#include "runtime/text.h"
#include "screen/window_layer.h"

namespace vx::menu {

namespace {

using project::compos;
using project::vdx_mqw;
using project::vdx_pos;

// The programs list at most this many extra files.
constexpr std::size_t kMaxExtraFiles = 20;


// Load-binding modes.
constexpr std::int32_t kWriteAndFree = 0;
constexpr std::int32_t kFree = 2;

std::string DirectoryWithNul() { return project::SlotPath(2) + '\0'; }

// The user text of the current position's record in the list cache; null
// when the list is not loaded or does not reach the record.
char* CachedUserText() {
  project::VdxPos& p = vdx_pos();
  const std::int32_t n = compos().number;
  if (!p.loaded || n < 1) return nullptr;
  const std::size_t off = static_cast<std::size_t>(n - 1) * project::kPositionRecordLength;
  if (off + project::kPositionRecordLength > p.cache.size()) return nullptr;
  return p.cache.data() + off + project::record::kUser;
}

// Writes the user text into the cached record and the shared texts; the
// release of the list as user 1 puts it into the file.
void SetUserText(const Text<50>& text) {
  if (char* held = CachedUserText()) std::memcpy(held, text.data(), Text<50>::size());
  vdx_mqw().userText = text;
}

// The user text of a position nobody has: NUL, then blanks.
Text<50> FreeUserText() { return Text<50>(std::string(1, '\0')); }

// After a temporary save the input is over: the position no longer names
// the user who saved it.
void ReleaseUserOfSavedPosition() {
  project::LoadPositionList(project::kListWriter);
  SetUserText(FreeUserText());
  project::ReleasePositionList(project::kListWriter);
}

// The user text that TakeUserLock replaced, kept until the work copies of
// the position are made.
struct TakenUser {
  std::int32_t number = 0;  // 0: nothing to put back
  Text<50> previous;
  Text<50> written;  // put back only while the record still holds it
};
TakenUser& takenUser() {
  static TakenUser t;
  return t;
}

// An input that ended without a save leaves the position to whoever had it
// before it was taken: the user text that the taking replaced goes back
// into the list (nothing when the taking wrote none).
void GiveBackUserOfUnsavedPosition() {
  project::LoadPositionList(project::kListWriter);
  GiveBackUserLock();
  project::ReleasePositionList(project::kListWriter);
}

std::string DataFilePath(std::int32_t kind) {
  Text<14> name;
  std::int32_t s = 0;
  project::Posnsr(compos().number, kind, name, s);
  if (s != 0) return "Datei der Art " + std::to_string(kind);
  return project::SlotPath(2) + std::string(name.view().substr(0, 11));
}

// The message of a copy of a data file to its work copy that failed.
void ReportFailedCopy(std::int32_t kind, std::int32_t status) {
  std::string why;
  if (status == project::kReadOnlyDataFile) {
    why = "die Datei ist schreibgesch\x81tzt";
  } else {
    why = Utf8ToCp850(IoMessage(static_cast<IoCode>(status)));
  }
  tessera::Error_Message("Die Datei " + DataFilePath(kind) + " konnte nicht nach " +
                         project::WorkFilePath(kind) + " kopiert werden (" + why +
                         "). Die Position wird nicht ge\x94" "ffnet.");
}

}  // namespace

std::int32_t AskTemporarySave() { return tessera::TemporarySpeichernDlg(qwmeta().frame) != 0 ? 1 : 0; }

void EndUnsavedInput() {
  const project::Compos& pos = compos();
  std::int32_t locked = 0;
  tessera::IsPositionLocked(pos.number, locked, DirectoryWithNul());
  if (locked != 0) {
    // Another program has the position: its input is not ours to keep.
    project::BindPositionLoads(kFree);
    return;
  }
  const bool keep = project::SaveHookInputStep() >= 1 && AskTemporarySave() == 1;
  if (keep) {
    input::Ippa();
    if (input::saveStatus() == 0) {
      project::BindPositionLoads(kWriteAndFree);
      ReleaseUserOfSavedPosition();
    } else {
      // The bindings must not claim an input that the project does not hold.
      project::BindPositionLoads(kFree);
      GiveBackUserOfUnsavedPosition();
      tessera::Error_Message("Die Eingabe der Position " + std::string(pos.name.trimmed()) +
                             " wurde nicht gespeichert.");
    }
  } else {
    project::BindPositionLoads(kFree);
    GiveBackUserOfUnsavedPosition();
  }
  tessera::UnLockPosition(pos.number, DirectoryWithNul());
}

bool TakeUserLock() {
  Text<50> user;
  tessera::get_name(user);
  const char* cached = CachedUserText();
  const Text<50> held = cached ? Text<50>(std::string_view(cached, 50)) : vdx_mqw().userText;
  if (held[0] == ' ' || held[0] == '\0' || held == user) {
    takenUser() = {compos().number, held, user};
    SetUserText(user);
    return true;
  }
  // Nothing of a position taken before may be put back into this one.
  takenUser() = TakenUser{};
  tessera::Message_LockPosition(qwmeta().frame);
  return false;
}

void GiveBackUserLock() {
  const TakenUser taken = std::exchange(takenUser(), TakenUser{});
  if (taken.number == 0 || taken.number != compos().number) return;
  // The record names someone else since (a save or another program's
  // taking in between): that is not ours to undo.
  const char* cached = CachedUserText();
  if (cached && !(Text<50>(std::string_view(cached, 50)) == taken.written)) return;
  SetUserText(taken.previous);
}

std::int32_t CopyPositionWorkFiles() {
  project::Compos& pos = compos();
  // A position that is not taken must not stay with the user.
  auto failed = [&](std::int32_t kind, std::int32_t status) {
    GiveBackUserLock();
    ReportFailedCopy(kind, status);
    return status;
  };
  std::int32_t s = 0;
  if (!project::ProgramKeepsNoInputFile()) {
    project::Ldatena(s);
    if (s != 0) return failed(project::kInputFile, s);
  }
  // Datu removes the old work copy of each kind ("arb16", "arb17") before
  // it copies, so that nothing of the position chosen before is taken over.
  const auto& extra = project::comzus();
  const std::size_t count = std::min(extra.size(), kMaxExtraFiles);
  for (std::size_t i = 0; i < count; ++i) {
    const std::int32_t kind = extra[i];
    if (kind >= 1 && kind <= 20) pos.fileKindFlags[static_cast<std::size_t>(kind - 1)] = '1';
    project::Datu(pos.number, kind, 1, s);
    if (s != 0) return failed(kind, s);
  }
  return 0;
}

std::int32_t WritePositionHandover() {
  const project::Commal& c = project::commal();
  std::int32_t s = 0;
  project::WriteCurrentHandover(Text<12>(c.fileNames[0].view()), c.programIndex, c.title, s);
  return s;
}

}  // namespace vx::menu
