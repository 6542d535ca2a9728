/*
 * Saves the current position by putting its files in place first and writing its record in the
 * position list last, so a failed copy leaves that record unwritten. Pabspr takes the list as
 * reader and writer, checks who holds the position, and refreshes compos() from the hand-over
 * file. It then copies the work files back, deletes files whose flag is '0' and the numbered
 * drawings, and fills vdx_mqw() before Plwr writes the record. Both holds on the list are given up
 * on each way out.
 */
#include "project/save_position.h"

#include <algorithm>
#include <string>

#include "platform/tessera/tessera.h"
#include "project/arbi.h"
#include "project/paths.h"
#include "project/position_files.h"
#include "project/position_list.h"
#include "project/printlist.h"
#include "project/records.h"
#include "project/units.h"

namespace vx::project {

namespace {

constexpr std::int32_t kNewPositionAction = 1;
constexpr std::size_t kMaxExtraFiles = 20;

// The user text of a record that nobody else has.
bool FreeForUser(std::string_view userText, std::string_view user) {
  if (userText.substr(0, 10) == "      .000") return true;
  // Only the first character is tested here. The '\0' that Pabspr stores after an ordinary save
  // therefore reads as free at the next save, while a text left by a save during input still names
  // its user.
  if (userText.empty() || userText[0] == ' ' || userText[0] == '\0') return true;
  return TextEqual(userText, user);
}

void ReleaseBoth() {
  ReleasePositionList(kListWriter);
  ReleasePositionList(kListReader);
}

}  // namespace

bool& ProgramKeepsNoInputFile() {
  static bool flag = false;
  return flag;
}

std::int16_t& SaveHookInputStep() {
  static std::int16_t step = 0;
  return step;
}

void Pabspr(std::int32_t& status) {
  LoadPositionList(kListReader);
  LoadPositionList(kListWriter);
  Compos& pos = compos();
  VdxMqw& mqw = vdx_mqw();

  Text<50> user;
  tessera::get_name(user);
  {
    const VdxPos& list = vdx_pos();
    Text<50> held;
    if (pos.number >= 1 && list.loaded) {
      // Positions count from 1, so for position 3 the user field starts at 2 *
      // kPositionRecordLength + record::kUser. The size test below keeps a number beyond the
      // cached list from reading past its end.
      const std::size_t off = static_cast<std::size_t>(pos.number - 1) * kPositionRecordLength + record::kUser;
      if (off + 50 <= list.cache.size()) held = Text<50>(std::string_view(list.cache.data() + off, 50));
    }
    if (!FreeForUser(held.view(), user.view())) {
      tessera::Message_LockPosition(nullptr);
      ReleaseBoth();
      status = kSaveRefused;
      return;
    }
  }

  // Read into a local first, so a failed read leaves compos() as it was.
  Handover h;
  std::int32_t s = 0;
  Pllir(kHandoverChannel, h, s);
  if (s != 0) {
    ReleaseBoth();
    status = s;
    return;
  }
  pos.number = h.number;
  pos.fileKindFlags = h.flags;
  pos.values = h.values;
  pos.text2 = h.text2;
  pos.state = h.state;
  pos.dataFileName = h.inputFile;

  Posnsr(pos.number, kInputFile, pos.dataFileName, s);
  if (s != 0) {
    ReleaseBoth();
    status = s;
    return;
  }
  std::int32_t index = commal().programIndex;
  // programIndex counts from 1, so index 2 picks programCodes[1]. A value outside 1 to 5 falls
  // back to the first code.
  if (index < 1 || index > 5) index = 1;
  pos.programCode = commal().programCodes[static_cast<std::size_t>(index - 1)];

  // A work file that is there and does not reach its data file fails the
  // save: the record must not claim what the project does not hold.
  auto failed = [&](std::int32_t st) {
    ReleaseBoth();
    status = st;
  };
  if (!ProgramKeepsNoInputFile()) {
    Sdatena(s);
    // kNoWorkCopy is no failure here: without a work copy there is nothing to carry back.
    if (s != 0 && s != kNoWorkCopy) return failed(s);
  }

  // The description: a work copy that is not there leaves the position's
  // description as it is.
  std::int32_t present = 0;
  const std::string arb0 = WorkFileName(kDescriptionFile);
  Openan(kDescriptionUnit, present, static_cast<std::int32_t>(arb0.size()), arb0, kOpenTest, kFormatted,
         kSequential, 0, 4);
  if (present == 1) {
    Description text;
    ReadDescriptionWork(kDescriptionUnit, text, s);
    Text<14> name;
    Posnsr(pos.number, kDescriptionFile, name, s);
    if (s == 0) WriteDescriptionData(kDescriptionUnit, name.view(), text, s);
    if (s != 0) return failed(s);
  }

  const auto& extra = comzus();
  const std::size_t count = std::min(extra.size(), kMaxExtraFiles);
  for (std::size_t i = 0; i < count; ++i) {
    const std::int32_t kind = extra[i];
    // The flag must be set before the delete loop below reads it. With kind 7 still at '0', the
    // file just copied by Datu would be removed again.
    if (kind >= 1 && kind <= 20) pos.fileKindFlags[static_cast<std::size_t>(kind - 1)] = '1';
    Datu(pos.number, kind, 2, s);
    if (s != 0 && s != kNoWorkCopy) return failed(s);
  }

  for (std::int32_t k = 1; k <= 20; ++k) {
    if (k == kKeptFile || pos.fileKindFlags[static_cast<std::size_t>(k - 1)] != '0') continue;
    Text<14> name;
    Posnsr(pos.number, k, name, s);
    std::int32_t d = 0;
    if (s == 0) Openan(kDescriptionUnit, d, 11, name.view(), kOpenDelete, kFormatted, kSequential, 0, 2);
  }
  const std::string stem(pos.dataFileName.view().substr(0, 8));
  for (char d = '1'; d <= '9'; ++d) {
    const std::string pattern = stem + d + "??";
    std::int32_t st = 0;
    Openan(kDescriptionUnit, st, static_cast<std::int32_t>(pattern.size()), pattern, kOpenDelete, kFormatted,
           kSequential, 0, 2);
  }

  const bool hook = mqw.saving == 1;
  pos.values[13] = hook ? SaveHookInputStep() : static_cast<std::int16_t>(0);
  // A 1 here marks a position last saved during input, which the choice for action 5 leaves out.
  pos.values[14] = hook ? 1 : 0;
  pos.values[12] = 410;

  // After a save request during the input the input goes on: the position
  // stays with its user.
  mqw.userText = hook ? user : Text<50>(std::string(1, '\0'));
  tessera::modify_date(SlotPath(2) + std::string(pos.dataFileName.view().substr(0, 11)) + '\0',
                       mqw.modificationDate);
  if (commal().positionAction == kNewPositionAction) {
    // Must follow modify_date, because a new position takes its creation date from the
    // modification date.
    mqw.creatorText = user;
    mqw.creationDate = mqw.modificationDate;
  }

  pos.reals[0] = 1.0f;
  Text<50> text1 = h.text1;
  Text<16> name = h.name;
  const bool direct = !vdx_pos().user1;
  if (direct) {
    // The list could not be held: the record goes to the file itself.
    std::int32_t o = 0;
    const std::string list(kPositionListName);
    Openan(kPositionListUnit, o, static_cast<std::int32_t>(list.size()), list, kOpenUnknown, kUnformatted, kDirect,
           static_cast<std::int32_t>(kPositionRecordLength), 2);
  }
  Plwr(pos.number, kPositionListUnit, pos.fileKindFlags, pos.values, pos.reals, text1, pos.text2, pos.state, name,
       pos.programCode);
  std::int32_t written = 0;
  if (direct) CloseUnit(kPositionListUnit, written);
  // Releasing the writer reports whether the list was stored, so its result counts towards the
  // status. A non-zero close status comes first: written 0 and released 3 give 3, while a negative
  // release result gives 0.
  const std::int32_t released = ReleasePositionList(kListWriter);
  ReleasePositionList(kListReader);
  // A list that did not reach the disk is no save (its message was shown).
  status = written != 0 ? written : released > 0 ? released : 0;
}

}  // namespace vx::project
