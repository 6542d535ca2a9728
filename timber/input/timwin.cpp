#include "timber/input/timwin.h"

#include <algorithm>
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "input/draw/field_editors.h"
#include "input/draw/help_messages.h"
#include "input/draw/mask_screen.h"
#include "input/draw/page_end.h"
#include "input/draw/step_menu.h"
#include "input/field_services.h"
#include "platform/tessera/tessera.h"
#include "project/dispatch.h"
#include "project/load_bindings.h"
#include "project/menu/input_loop.h"
#include "project/menu/position_menu.h"
#include "project/menu/position_take.h"
#include "project/position_files.h"
#include "project/position_list.h"
#include "project/printlist.h"
#include "project/save_position.h"
#include "project/units.h"
#include "runtime/dospath.h"
#include "runtime/numconv.h"
#include "runtime/text.h"
#include "screen/screen_records.h"
#include "screen/window_layer.h"
#include "timber/grades.h"
#include "timber/input/page1.h"
#include "timber/input/pages.h"
#include "timber/mask_lines.h"
#include "timber/output/input_listing.h"
#include "timber/output/notice.h"

namespace vx::timber::input {

namespace {

// The bound loads of the column: 2 lists (H, HZ) of 11 rows of 5 columns.
constexpr std::int32_t kLoadLists = 2, kLoadRows = 11, kLoadColumns = 5;

// Input steps of the pages (the page menu's entries).
enum Step : std::int32_t { kPage1 = 1, kFastenerPage = 2, kLoadPages = 3, kPage4 = 4, kWriteAndEnd = 5 };

std::string PositionName() { return std::string(project::compos().name.trimmed()); }

// The mask lines and the grades of one suite folder.
struct SuiteData {
  explicit SuiteData(const std::filesystem::path& folder) : dir(folder), masks(folder) { grades.LoadOnce(folder); }
  std::filesystem::path dir;
  MaskFileLines masks;
  GradeFile grades;
  RecordContext ctx{masks, grades};
};

RecordContext& Context() { return SuiteContext(); }

output::ScreenNotice& Notice() {
  static output::ScreenNotice notice;
  return notice;
}

// ARB1 written from the record; a failure is shown naming the file.
bool WriteWorkInput() {
  std::string reason;
  if (Kolb_s(WorkInputPath(), InputRecord(), &reason) == RecordStatus::Ok) return true;
  tessera::Error_Message("Die Eingabe der Position " + PositionName() + " kann nicht nach " +
                         project::WorkFilePath(project::kInputFile) + " geschrieben werden (" + Utf8ToCp850(reason) +
                         ").");
  return false;
}

// The defaults of a new position; what cannot be read is said.
void Defaults(ColumnRecord& rec) {
  const DefaultsResult d = Rup_dat(rec, Context());
  if (!d.reason.empty()) tessera::Error_Message(Utf8ToCp850(d.reason));
}

// The input listing of the position into the list file open on `unit`.
void WriteListing(std::int32_t unit, std::int32_t& status) {
  const output::ListingContext listing{WorkInputPath(), Notice(), Context()};
  output::Kolb_i(unit, status, 1, InputRecord(), listing);
}

// The page of a step with the input step word set before it.
void RunPage(std::int32_t step, ColumnRecord& rec) {
  project::SaveHookInputStep() = static_cast<std::int16_t>(step);
  PageRoutines& pages = pageRoutines();
  switch (step) {
    case kPage1: pages.Rup_1(rec); break;
    case kFastenerPage: FastenerPage(rec); break;
    case kLoadPages: pages.Rup_2(rec); break;
    case kPage4: pages.Rup_4(rec); break;
    default: break;
  }
}

}  // namespace

RecordContext& SuiteContext() {
  static std::unique_ptr<SuiteData> data;
  std::error_code ec;
  const std::filesystem::path dir = std::filesystem::current_path(ec);
  if (!data || data->dir != dir) data = std::make_unique<SuiteData>(dir);
  return data->ctx;
}

project::ProgramIdentity ProgramTable() {
  project::ProgramIdentity id;
  id.printWords = {16, 10, 0, 0, 16};
  id.programCode = "K.461";
  id.fileNames = {Text<12>("timwin  .EXE"), Text<12>("timcal  .EXE"), {}, {}, {}, {}};
  id.title = Text<50>(Utf8ToCp850("HOLZSTÜTZE MEHRTEIL. GESPREIZT"));
  id.pathFileLength = 7;
  id.pathFile = "RECHNEN";
  id.version = "4.50c";
  id.date = "25.05.1993";
  for (auto& c : id.programCodes) c = "K.461";
  id.startFlag = 0;
  id.titleSource = 2;
  return id;
}

ColumnRecord& InputRecord() {
  static ColumnRecord record;
  return record;
}

std::filesystem::path WorkInputPath() {
  const std::string dos = project::WorkFilePath(project::kInputFile);
  if (auto p = ResolveDosPath(dos)) return *p;
  return std::filesystem::path(project::WorkFileName(project::kInputFile));
}

void Ippa() {
  project::VdxMqw& q = project::vdx_mqw();
  q.saving = 1;
  if (!WriteWorkInput()) {
    q.saving = 0;
    return;
  }
  std::int32_t status = 0;
  project::Pabspr(status);
  q.saving = 0;
  vx::input::saveStatus() = status;
}

void PageMenu(std::int32_t& code, std::int32_t& choice, std::string_view maskFile, std::int32_t number) {
  using namespace vx::input;
  Eas();
  rdmsk(maskFile, number);
  for (;;) {
    rdpull(1);
    Mpull& pull = mpull();
    DisableStepsAfterHookSave(pull, choice);
    const std::int32_t kind = InputRecord().N(5);
    if (kind != 1 && kind != 2 && pull.count >= 2) {
      pull.disabled[1] = 1;
      pull.entryWords[1] = 0;
    }
    float value = static_cast<float>(choice);
    std::array<char, 1> unusedText{' '};
    Fne(16, 14, 4, "f1.0", value, 'N', value, " ", code, 2, value, unusedText);
    if (code == kFieldPageDown || code == kFieldBack || code == kFieldPageUp) continue;
    if (code != kFieldEscape && code != kFieldNext) choice = RoundHalfAway(value);
    if (maske()[kInputState] > 1) continue;
    Eas();
    return;
  }
}

void Kolb_e(std::int32_t& status) {
  project::Commal& c = project::commal();
  ColumnRecord& rec = InputRecord();
  const std::int32_t action = c.positionAction;
  // 1. The bound loads of the work file "Arb16". The help key is the
  //    program's before the read, so that its messages are found.
  project::ReadBoundLoads(0, kLoadLists, kLoadRows, kLoadColumns);
  mpull().HelpKey = Text<10>("kolb");
  // 2. An existing position: its input from ARB1. Only the notice of this
  //    read can end the input here, so the code is cleared first.
  if (action == 3) {
    Defaults(rec);
    c.inputReturnCode = 0;
    const LoadResult read = Kolb_l(WorkInputPath(), rec, action, Notice(), Context());
    if (read.status == RecordStatus::Damaged) {
      // The input starts from the defaults; the stored file stays until
      // the position is saved.
      Defaults(rec);
      vx::input::Pomoc(kMessageInputDamaged);
    } else if (read.status == RecordStatus::Empty) {
      Defaults(rec);
    } else {
      c.inputReturnCode = read.conversion.keyCode;
    }
    if (c.inputReturnCode == 3) {
      maske()[kInputState] = 1;
      return;
    }
  }
  // 3. A new position starts from the defaults, input under chain control
  //    from the record in memory.
  if (action == 1) Defaults(rec);
  const auto leaves = [&] {
    const std::int32_t code = c.inputReturnCode;
    return code == 2 || code == 3 || code == 5;
  };
  // 4. The page menu of an existing position.
  std::int32_t step = kPage1;
  if (action == 3) {
    std::int32_t code = 0, choice = 1;
    PageMenu(code, choice, kInputMaskName, kPageMenuMask);
    c.inputReturnCode = code;
    if (leaves()) return;
    c.inputReturnCode = 0;
    step = choice >= kFastenerPage && choice <= kWriteAndEnd ? choice : kPage1;
  }
  // 5-6. The pages and their transitions. A step without a page (the
  // fastener step of glued types, the HZ step without load case HZ) goes
  // on with the code the last page left.
  enum Where { kAtPage1, kAtFasteners, kAtListH, kAtListHZ, kAtPage4, kAtEnd };
  Where at = step == kFastenerPage ? kAtFasteners
             : step == kLoadPages  ? kAtListH
             : step == kPage4      ? kAtPage4
                                   : kAtPage1;
  // Choice 5 of the first page menu writes at once.
  bool done = step == kWriteAndEnd;
  while (!done) {
    std::int32_t code = 0;
    switch (at) {
      case kAtPage1:
        RunPage(kPage1, rec);
        if (leaves()) return;
        at = kAtFasteners;
        break;
      case kAtFasteners:
        RunPage(kFastenerPage, rec);
        code = c.inputReturnCode;
        if (code == 3) return;
        at = code == 2 || code == 5 ? kAtPage1 : kAtListH;
        break;
      case kAtListH:
        RunPage(kLoadPages, rec);
        code = c.inputReturnCode;
        if (code == 3) return;
        at = code == 2 || code == 5 ? kAtFasteners : kAtListHZ;
        break;
      case kAtListHZ:
        if (rec.N(7) == 1) {
          project::SaveHookInputStep() = kLoadPages;
          pageRoutines().Rup_2z(rec);
        }
        code = c.inputReturnCode;
        if (code == 3) return;
        at = code == 2 || code == 5 ? kAtListH : kAtPage4;
        break;
      case kAtPage4:
        RunPage(kPage4, rec);
        code = c.inputReturnCode;
        if (code == 3) return;
        at = code == 2 || code == 5 ? kAtListHZ : kAtEnd;
        break;
      case kAtEnd:
        // An existing position shows the page menu once more: a page
        // chosen is run again, anything else writes.
        done = true;
        if (action == 3) {
          std::int32_t menuCode = 0, choice = kWriteAndEnd;
          PageMenu(menuCode, choice, kInputMaskName, kPageMenuMask);
          c.inputReturnCode = menuCode;
          if (leaves()) return;
          c.inputReturnCode = 0;
          const Where pages[] = {kAtPage1, kAtFasteners, kAtListH, kAtPage4};
          if (choice >= kPage1 && choice <= kPage4) {
            at = pages[choice - 1];
            done = false;
          }
        }
        break;
    }
  }
  // 7. ARB1 and the bound loads written.
  if (!WriteWorkInput()) {
    status = 1;
    c.inputReturnCode = 3;
    return;
  }
  project::WriteBoundLoads(0);
}

void Timwin(const std::vector<std::string>& args) {
  vx::input::SetSaveHook(Ippa);
  project::commal().inputReturnCode = 0;
  if (!SuiteContext().grades.warnings().empty()) {
    mpull().HelpKey = Text<10>("kolb");
    vx::input::Pomoc(kMessageGradeFileLines);
  }

  // 1. Exactly one argument left by the shell names a position to open
  //    directly; 3. before each position the extra position files: bound
  //    loads and support reactions.
  menu::InputProgram program;
  program.beforePosition = [] { project::comzus() = {16, 17}; };
  program.input = [](std::int32_t& status) { Kolb_e(status); };
  program.report = WriteListing;
  const Text<30> next = menu::RunInputLoop(args, program);
  Endmsk();
  project::Chai30(next.view());
}

}  // namespace vx::timber::input
