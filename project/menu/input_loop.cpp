/*
 * Turns one position after another into an action, runs the matching input or print, and yields
 * the code of the next program. Control passes between the loop and the menu or Modifi through the
 * shared commal record: the position action comes back from them, and the input return code
 * decides whether the position is saved and how the next round begins.
 */
#include "project/menu/input_loop.h"

#include <algorithm>
#include <span>

#include "platform/tessera/tessera.h"
#include "project/menu/direct_start.h"
#include "project/menu/position_menu.h"
#include "project/menu/position_take.h"
#include "project/position_list.h"
#include "project/printlist.h"
#include "project/records.h"
#include "project/save_position.h"
#include "project/units.h"

namespace vx::menu {

std::array<char, 30> DirectStartField(std::string_view argument) {
  std::array<char, 30> field;
  field.fill(' ');
  std::size_t n = std::min(argument.size(), field.size());
  // With 29 ASCII bytes and then a two-byte character, n starts at 30 on the continuation byte and
  // drops to 29, so the whole character is left out.
  if (n < argument.size())
    while (n > 0 && (static_cast<unsigned char>(argument[n]) & 0xC0) == 0x80) --n;
  std::copy_n(argument.begin(), n, field.begin());
  return field;
}

bool SaveInputPosition() {
  std::int32_t status = 0;
  project::Pabspr(status);
  if (status == 0) return true;
  tessera::Error_Message("Die Eingabe der Position " + std::string(project::compos().name.trimmed()) +
                         " wurde nicht gespeichert.");
  project::commal().inputReturnCode = 3;
  return false;
}

void PrintInputReport(const InputProgram& program) {
  std::int32_t unused = 0, channel = 0, status = 0;
  project::Zeilzn(12, 1, unused, 1, " ");
  project::Zeilzn(5, -1, channel, 1, " ");
  project::Compos& pos = project::compos();
  pos.values[0] = 0;
  Text<14> name;
  project::Posnsr(pos.number, 3, name, status);
  if (status != 0) return;  // the message named the number
  project::Openan(channel, status, 11, name.view(), project::kOpenUnknown, project::kFormatted,
                  project::kSequential, 0, 2);
  if (program.report) program.report(channel, status);
  project::Zeilzn(2, 0, unused, 1, " ");
  project::CloseUnitStatus(channel, status, 0);
}

Text<30> RunInputLoop(const std::vector<std::string>& args, const InputProgram& program) {
  const bool directStart = args.size() == 1;
  // Kept outside the loop because Modifi overwrites the field once it has prepared a new position.
  std::array<char, 30> positionName = DirectStartField(directStart ? args[0] : std::string());
  project::Commal& c = project::commal();
  std::int32_t status = 0;
  for (;;) {
    if (program.beforePosition) program.beforePosition();
    if (directStart) {
      // Modifi keeps an action of 5 it finds here, so one left from an earlier round must not
      // survive.
      c.positionAction = 3;
      Modifi(std::span<char>(positionName.data(), positionName.size()));
    } else {
      Mask();
    }
    const std::int32_t action = c.positionAction;
    if (action == 0) return Text<30>("START");
    if (action == 5) {
      PrintInputReport(program);
      if (directStart) {
        // The print took the position for this user; it is theirs no more.
        project::LoadPositionList(project::kListWriter);
        GiveBackUserLock();
        project::ReleasePositionList(project::kListWriter);
      }
      return Text<30>("AUSG.EXE");
    }
    if (action < 1 || action > 3) continue;
    program.input(status);
    const std::int32_t code = c.inputReturnCode;
    if (code == 3 || code == 5 || (action == 1 && code == 2)) continue;
    // A failed save has set code 3, and a saved new position has action 1; both go round again,
    // where Modifi ends a direct start.
    if (SaveInputPosition() && action == 3 && directStart) return Text<30>(" ");
  }
}

}  // namespace vx::menu
