/*
 * Runs the page on which a saved position and an output option are chosen and its calculation is
 * started, and draws the status window with its progress bar. Stapeiqw is a loop over steps in
 * which each field or button names the next one. FindPosition loads the position into compos, and
 * Calculate relies on that when it writes the batch list, the hand-over file, the work copies and
 * the chain files before control passes to the calculation program. The progress window is
 * separate: Berwin reads the batch list once into the progress counters, and Stapaus draws from
 * them.
 */
#include "project/menu/batch_request.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <utility>

#include "input/draw/field_editors.h"
#include "input/draw/mask_screen.h"
#include "input/draw/page_end.h"
#include "platform/tessera/dialog_host.h"
#include "platform/tessera/tessera.h"
#include "project/batch_list.h"
#include "project/dispatch.h"
#include "project/handover.h"
#include "project/menu/choice_view.h"
#include "project/menu/menu_pages.h"
#include "project/menu/position_take.h"
#include "project/position_choice.h"
#include "project/position_list.h"
#include "project/records.h"
#include "project/units.h"
#include "runtime/numconv.h"
#include "screen/screen_records.h"
#include "screen/text_grid.h"
#include "screen/window_layer.h"

namespace vx::menu {

namespace {

using project::commal;
using project::compos;

constexpr std::string_view kMaskFile = "..\\HOQX.MSK";
// With matProgram set, the page is read from mask 244 (44 + 200).
constexpr std::int32_t kBatchMask = 44, kMatMaskOffset = 200;

// The cells of the page.
constexpr std::int32_t kNameColumn = 15, kNameRow = 6, kNameLength = 16;
constexpr std::int32_t kStarColumn = 34, kStarRow = 6;
constexpr std::string_view kStarText = " * ";
constexpr std::int32_t kButtonColumn = 15, kCalculateRow = 8, kFirstOptionRow = 11;
constexpr std::int32_t kLabelColumn = 15, kSwitchRow = 16, kSwitchColumn = 36, kPageRow = 18, kPageColumn = 33;
// 25 cells from column 15 reach column 39, so clearing a row removes the label together with the
// switch at column 36 or the page number at columns 33 to 36.
constexpr std::int32_t kClearedCells = 25;

// The output options and the one that is preset.
constexpr std::int32_t kBatchOption = 0, kPrintOption = 1, kShowOption = 2;

// Pending jumps after a click that changed the fields of the page.
constexpr std::int32_t kNoJump = 0, kJumpToPages = 1, kJumpToName = 2, kJumpToCheck = 3;

// The texts of mask 44: the option labels (lines 1 to 3), the calculate
// button (line 4), the page-numbering labels (5 and 6), the messages of a
// position that is not found (7) and of one without input (8); parameter 4
// is the width of the buttons.
struct PageTexts {
  std::array<std::string, 3> options;
  std::string calculate;
  std::string switchLabel, pageLabel;
  std::string notFound, noInput;
  std::int32_t buttonWidth = 0;
};

// Reads the mask that is loaded at the moment, so rdmsk has to run first.
PageTexts TakePageTexts() {
  PageTexts t;
  // The clamp bounds the width whatever the mask holds, so the index width - 3 below cannot wrap
  // round.
  t.buttonWidth = std::clamp(input::mskpar(4), 3, 40);
  const auto width = static_cast<std::size_t>(t.buttonWidth);
  auto line = [](std::int32_t n, std::size_t length) { return std::string(input::msktxt(n).view().substr(0, length)); };
  for (std::int32_t k = 0; k < 3; ++k) t.options[static_cast<std::size_t>(k)] = line(k + 1, 25);
  t.calculate = line(4, width);
  // Counted from 0 this is index P4 - 3: a width of 20 changes index 17, the 18th character.
  if (width >= 3) t.calculate[width - 3] = '\xaf';  // character P4 - 2
  t.switchLabel = line(5, 20);
  t.pageLabel = line(6, 17);
  // The two messages are trimmed for the message box, while the labels keep the blanks the mask
  // gives them.
  t.notFound = std::string(Trimmed(line(7, 26)));
  t.noInput = std::string(Trimmed(line(8, 32)));
  return t;
}

void ErrorBox(const std::string& text) {
  tessera::MessageBoxRequest r;
  r.owner = qwmeta().frame;
  r.caption = "Fehler";
  r.text = text;
  r.buttons = tessera::Buttons::kOk;
  r.icon = tessera::Icon::kStop;
  tessera::CurrentDialogHost().MessageBox(r);
}

// One * or ? anywhere makes the name a pattern, which kCheck resolves through the choice list.
bool HasWildcard(const Text<16>& name) { return name.view().find_first_of("*?") != std::string_view::npos; }

// The program's own code, five times: the search takes only positions of
// this program.
std::array<Text<5>, 5> SearchCodes() {
  std::array<Text<5>, 5> codes;
  codes.fill(commal().programCode);
  return codes;
}

// The position of the name, saved regularly with an input: its number, or 0
// after the message that says why it cannot be calculated. The record is
// read into compos.
std::int32_t FindPosition(const Text<16>& name, const PageTexts& t) {
  project::Commal& c = commal();
  project::Compos& pos = compos();
  std::int32_t freeCount = 0, result = 0, number = 0, codeIndex = 1;
  Text<5> code = c.programCode;
  project::Possr(project::kPositionListUnit, c.positionListPages, project::kFindRegularSave, freeCount, result,
                 number, code, name, codeIndex, SearchCodes());
  if (result != 0 || number < 1) {
    // A position whose last save was the temporary one is there, but its
    // input cannot be calculated: say so rather than that it is missing.
    project::Possr(project::kPositionListUnit, c.positionListPages, project::kFindWithCode, freeCount, result,
                   number, code, name, codeIndex, SearchCodes());
    // Starts as zeros, so when the second search finds nothing either, the test of values[14]
    // fails and the "not found" text is shown.
    std::array<std::int16_t, 15> values{};
    if (result == 0 && number >= 1) {
      Text<20> flags;
      std::array<float, 15> reals{};
      Text<50> text1, text2;
      Text<34> state;
      Text<16> recordName;
      Text<5> recordCode;
      // Read into local variables, so compos keeps its former position when this one is refused.
      project::Plrr(number, project::kPositionListUnit, flags, values, reals, text1, text2, state, recordName,
                    recordCode);
    }
    if (values[14] == 1) tessera::Message_Temporary_Speichern(qwmeta().frame);
    else ErrorBox(t.notFound);
    return 0;
  }
  Text<5> recordCode;
  // From here on compos holds the found record, even if one of the checks below still returns 0.
  project::Plrr(number, project::kPositionListUnit, pos.fileKindFlags, pos.values, pos.reals, pos.text1, pos.text2,
                pos.state, pos.name, recordCode);
  pos.number = number;
  // A record without a code gets the one from the search; Calculate needs it to pick the program.
  pos.programCode = recordCode.blank() ? code : recordCode;
  // A first flag other than '1' means there is no input to calculate.
  if (pos.fileKindFlags[0] != '1') {
    ErrorBox(t.noInput);
    return 0;
  }
  if (pos.values[14] == 1) {
    tessera::Message_Temporary_Speichern(qwmeta().frame);
    return 0;
  }
  return number;
}

// The name field prefilled with the current position when it is one of
// this program's, saved regularly.
Text<16> PresetName() {
  project::Commal& c = commal();
  const project::Compos& pos = compos();
  // Without this test the field could be prefilled with a position of another program, which the
  // search by this program's code is not meant to offer.
  if (pos.name.blank() || !(pos.programCode == c.programCode)) return Text<16>();
  std::int32_t freeCount = 0, result = 0, number = 0, codeIndex = 1;
  Text<5> code = c.programCode;
  // compos alone does not show that the position is still in the list with a regular save, so it
  // is looked up before its name is offered.
  project::Possr(project::kPositionListUnit, c.positionListPages, project::kFindRegularSave, freeCount, result,
                 number, code, pos.name, codeIndex, SearchCodes());
  return result == 0 && number >= 1 ? pos.name : Text<16>();
}

void SetOptionSettings(std::int32_t option, std::int32_t pageSwitch, std::int32_t pageNumber) {
  project::Comdru& d = project::comdru();
  // The batch option gives mode 2 and zeros in settings 16 to 19; print gives mode 0 and show mode
  // 1, both with ones there.
  const std::int32_t mode = option == kBatchOption ? 2 : option == kPrintOption ? 0 : 1;
  d.setting(3) = mode;
  for (int n = 16; n <= 19; ++n) d.setting(n) = option == kBatchOption ? 0 : 1;
  if (option == kPrintOption) {
    // Only the print option passes on the page switch and number; Stapeiqw fetches them with a
    // first argument of 1 when the page opens.
    tessera::RW_Page_dbs(0, pageSwitch, pageNumber);
  } else {
    d.batchWordD = 0;
  }
}

// Which of the program's five codes the position's code is: 1 to 5, 0 when
// none.
std::int32_t CodeIndexOf(const Text<5>& code) {
  // Blank entries are skipped, so a blank position code gives 0 instead of matching an unused
  // slot. The result counts from 1: a match in the third entry gives 3.
  const auto& codes = commal().programCodes;
  for (std::size_t k = 0; k < codes.size(); ++k)
    if (!codes[k].blank() && codes[k] == code) return static_cast<std::int32_t>(k) + 1;
  return 0;
}

// The batch list with the position as its only entry, the hand-over file,
// the work copies and the chain files; then the calculation program is
// chained. Returns only when something could not be written (after the
// message): the page goes on.
void Calculate(std::int32_t option, std::int32_t pageSwitch, std::int32_t pageNumber) {
  // Every early return closes the batch channel first, so the page can call this again. The
  // position list and the choice file stay open until the last step that can fail, because the
  // page still needs them after a return.
  project::Commal& c = commal();
  project::Compos& pos = compos();
  std::int32_t s = 0;
  project::OpenBatchList(project::kBatchListChannel, project::kOpenUnknown, s);
  // Entries from an earlier run are removed first, so the list holds this position at most.
  if (s == 0) s = project::ClearBatchList(project::kBatchListChannel);
  if (s != 0) {
    project::CloseUnit(project::kBatchListChannel, s);
    tessera::Error_Message("Die Stapelliste " + project::FullName(4, 4, "STAP") + " kann nicht geschrieben werden.");
    return;
  }
  SetOptionSettings(option, pageSwitch, pageNumber);

  // The calculation program of the position's code: program file k + 1.
  const std::int32_t k = CodeIndexOf(pos.programCode);
  if (k >= 1) {
    // k counts from 1 but is used unchanged on an array that counts from 0: code 2 takes
    // fileNames[2], the third name. With k 0 the program chained last stays set and no batch entry
    // is written.
    c.chainedProgram = Text<12>(c.fileNames[static_cast<std::size_t>(k)].view());
    c.programIndex = k;
  }
  if (WritePositionHandover() != 0) {
    project::CloseUnit(project::kBatchListChannel, s);
    tessera::Error_Message("Die \x9a" "bergabedatei der Position " + std::string(pos.name.trimmed()) +
                           " kann nicht geschrieben werden.");
    return;
  }
  // A copy that failed was reported: no other position's input may be
  // calculated under this name.
  if (CopyPositionWorkFiles() != 0) {
    project::CloseUnit(project::kBatchListChannel, s);
    return;
  }
  if (k >= 1) {
    project::BatchEntry e;
    e.name = pos.name;
    e.code = pos.programCode;
    e.number = pos.number;
    e.status = Text<4>(project::kBatchStarted);
    s = project::WriteBatchEntry(project::kBatchListChannel, 1, e);
  }
  // The close reports into its own variable so that it does not overwrite an error from writing
  // the entry; either one stops the start.
  std::int32_t closed = 0;
  project::CloseUnit(project::kBatchListChannel, closed);
  if (s != 0 || closed != 0) {
    tessera::Error_Message("Die Stapelliste " + project::FullName(4, 4, "STAP") + " kann nicht geschrieben werden.");
    return;
  }

  c.batchInteger1 = 1;
  c.batchInteger2 = 1;
  if (!WriteChainFiles(project::kOpenOld)) return;
  project::ReleasePositionList(project::kListWriter);
  project::CloseUnit(project::kChoiceChannel, s);
  // Chai30 receives a view of this local copy, so the name does not depend on what Endmsk does to
  // the shared record.
  const Text<12> next = c.chainedProgram;
  Endmsk();
  project::Chai30(next.view());
}

// Empty until SetBatchRequest fills it; RunBatchRequest then falls back to Stapeiqw.
BatchRequest& batchRequest() {
  static BatchRequest r;
  return r;
}

// The end is exclusive: column 15 with length 16 covers columns 15 to 30.
bool TargetIn(std::int32_t row, std::int32_t column, std::int32_t length) {
  const Maske& m = maske();
  return m[kTargetRow] == row && m[kTargetColumn] >= column && m[kTargetColumn] < column + length;
}

}  // namespace

// Sets status to 0 and does not change it again; how the page was left is told by
// c.inputReturnCode, set at the end.
void Stapeiqw(std::int32_t& status) {
  project::Commal& c = commal();
  Maske& m = maske();
  status = 0;
  // 1: the choice file stays open for the choice list; the list is ours.
  std::int32_t s = 0;
  project::OpenChoiceFile(s);
  project::LoadPositionList(project::kListWriter);
  std::int32_t fieldState = 1;
  input::Eas();
  // Has to come before TakePageTexts, which reads the loaded mask.
  input::rdmsk(kMaskFile, kBatchMask + (project::vdx_pos().matProgram ? kMatMaskOffset : 0));
  const PageTexts t = TakePageTexts();
  const std::int32_t w = t.buttonWidth;

  // 2, 3
  std::int32_t option = kShowOption;
  std::int32_t pageSwitch = 0, pageNumber = 0;
  tessera::RW_Page_dbs(1, pageSwitch, pageNumber);
  Text<16> name = PresetName();
  // The choice list as last built: the same pattern shows it again.
  bool built = false;
  // built and choiceCount live as long as the page, so ChoosePositions finds them again on its
  // next call.
  std::int32_t choiceCount = 0;

  // Captures option by reference, so a call after a change draws the new choice as selected and
  // the other two as not.
  auto drawOptions = [&] {
    for (std::int32_t k = 0; k < 3; ++k)
      input::Lmknop(kButtonColumn, kFirstOptionRow + k, w, t.options[static_cast<std::size_t>(k)], w - 1,
                    k == option ? 1 : 0);
  };
  // The page number is shown only while printing is chosen and the switch is 1; otherwise its row
  // is cleared, so nothing is left over from an earlier choice.
  auto drawPageFields = [&] {
    if (option == kPrintOption) {
      Fnw(kLabelColumn, kSwitchRow, static_cast<std::int32_t>(t.switchLabel.size()), t.switchLabel);
      if (pageSwitch == 1) Fnw(kLabelColumn, kPageRow, static_cast<std::int32_t>(t.pageLabel.size()), t.pageLabel);
      else Lmfill(kPageRow, kLabelColumn, 1, kClearedCells, 2);
    } else {
      Lmfill(kSwitchRow, kLabelColumn, 1, kClearedCells, 2);
      Lmfill(kPageRow, kLabelColumn, 1, kClearedCells, 2);
    }
  };
  input::Lmknop(kStarColumn, kStarRow, 3, kStarText, 0, 0);
  input::Lmknop(kButtonColumn, kCalculateRow, w, t.calculate, 0, 0);
  drawOptions();
  drawPageFields();

  enum class Step { kName, kCheck, kButtons, kPages, kPageEnd, kCalculate, kLeave };
  Step step = Step::kName;
  std::int32_t jump = kNoJump;
  std::int32_t code = 0;
  while (step != Step::kLeave) {
    switch (step) {
      case Step::kName: {
        // 4: a jump set by a click is taken first.
        if (jump != kNoJump) {
          // The jump is cleared as it is taken, so it acts once. kJumpToName has no branch of its
          // own: it simply goes on to the name field.
          const std::int32_t j = std::exchange(jump, kNoJump);
          if (j == kJumpToPages) {
            step = Step::kPages;
            break;
          }
          if (j == kJumpToCheck) {
            step = Step::kCheck;
            break;
          }
        }
        std::array<char, kNameLength> field{};
        input::Alfein(kNameColumn, kNameRow, kNameLength, name.view(), name.view(), code, 0, field);
        name = Text<16>(std::string_view(field.data(), field.size()));
        // There is no field before the name, so the step stays as it is and the name is asked for
        // again.
        if (code == input::kFieldBack) break;
        if (code == input::kFieldEscape || code == input::kFieldPageUp) step = Step::kLeave;
        else if (code == input::kFieldPageDown) step = Step::kPageEnd;
        else if (code == input::kFieldNext) step = Step::kButtons;
        else step = Step::kCheck;
        break;
      }
      case Step::kCheck: {
        // 5
        if (HasWildcard(name)) {
          std::int32_t number = 0;
          // The pattern in name is replaced by the chosen position, which the search below then
          // looks up like a typed name.
          ChoosePositions(choiceCount, name, number, built, 1, c.programCode);
          code = c.inputReturnCode;
          if (code == input::kFieldBack) {
            step = Step::kName;
            break;
          }
          if (code == input::kFieldEscape || code == input::kFieldPageUp) {
            step = Step::kLeave;
            break;
          }
        }
        // FindPosition has already shown the reason, so the page only goes back to the name.
        if (FindPosition(name, t) == 0) {
          step = Step::kName;
          break;
        }
        // The name may have come from the choice list, so it is printed again in its field.
        Lmprin(6, 5, kNameColumn, kNameRow, kNameLength, name.view(), 1);
        step = Step::kButtons;
        break;
      }
      case Step::kButtons: {
        std::int32_t buttonCode = 0, selected = 0;
        // 6: the " * " button opens the choice list over every position.
        input::Lmtein(kStarColumn, kStarRow, 3, kStarText, 0, buttonCode, 2, 1, selected);
        if (selected != 0) {
          name = Text<16>("*");
          // A state of 2 or more stands for a click still looking for its target; 1 marks it as
          // taken, so the steps that follow do not react to it again.
          m[kInputState] = 1;
          step = Step::kName;
          break;
        }
        // 7
        input::Lmtein(kButtonColumn, kCalculateRow, w, t.calculate, 0, buttonCode, 2, 1, selected);
        if (selected != 0) {
          m[kInputState] = 1;
          step = Step::kCalculate;
          break;
        }
        // 8
        step = Step::kPages;
        for (std::int32_t k = 0; k < 3; ++k) {
          input::Lmtein(kButtonColumn, kFirstOptionRow + k, w, t.options[static_cast<std::size_t>(k)], w - 1,
                        buttonCode, 2, 1, selected);
          if (selected == 0) continue;
          // True only when the page fields appear or vanish: from show to print, but not from show
          // to batch.
          const bool pagesChange = (k == kPrintOption) != (option == kPrintOption);
          const bool fromBottom = m[kCursorRow] == m[kBottomRow];
          m[kInputState] = 1;
          option = k;
          drawOptions();
          drawPageFields();
          // Nothing else on this page sets fieldState to 2, so it can only come from Endc. The
          // jump goes through kName: with the cursor in the bottom row to the check, otherwise to
          // the name when print was chosen and to the page fields when it was given up.
          if (fieldState == 2 && pagesChange) {
            fieldState = 1;
            jump = fromBottom ? kJumpToCheck : k == kPrintOption ? kJumpToName : kJumpToPages;
            step = Step::kName;
          }
          break;
        }
        break;
      }
      case Step::kPages: {
        // 9
        drawPageFields();
        // The normal way on; the branches below override it only for going back or leaving.
        step = Step::kPageEnd;
        if (option != kPrintOption) break;
        // result starts with the present value, so a field that is accepted unchanged keeps it.
        float value = static_cast<float>(pageSwitch), result = value;
        input::Numein(kSwitchColumn, kSwitchRow, 2, "I1", value, value, code, 0, result, 0.0f, 1.0f);
        // Only these three codes take the entry over; going back or leaving drops it.
        if (code == input::kFieldAccepted || code == input::kFieldNext || code == input::kFieldPageDown)
          pageSwitch = RoundHalfAway(result);
        if (code == input::kFieldBack) {
          step = Step::kButtons;
          break;
        }
        if (code == input::kFieldEscape || code == input::kFieldPageUp) {
          step = Step::kLeave;
          break;
        }
        // The switch may just have changed, so the page label has to appear or go before the
        // number is asked for.
        drawPageFields();
        if (pageSwitch != 1) break;
        value = static_cast<float>(pageNumber);
        result = value;
        // The limit of 9999 matches the four digits of I4, and a float holds every whole number up
        // to it exactly.
        input::Numein(kPageColumn, kPageRow, 2, "I4", value, value, code, 0, result, 0.0f, 9999.0f);
        if (code == input::kFieldAccepted || code == input::kFieldNext || code == input::kFieldPageDown)
          pageNumber = RoundHalfAway(result);
        if (code == input::kFieldEscape || code == input::kFieldPageUp) step = Step::kLeave;
        break;
      }
      case Step::kPageEnd: {
        // A code that none of the branches handles leaves the step unchanged, so the page end is
        // asked again.
        input::Endc(fieldState, code);
        if (code == input::kPageForward || code == input::kPageDown) {
          step = Step::kCalculate;
        } else if (code == input::kPageUp) {
          step = Step::kButtons;
        } else if (code == input::kPageEscape) {
          step = Step::kLeave;
        } else if (code == input::kPageToFields) {
          // A click that no field of the page takes is not followed round.
          if (m[kInputState] >= 2 && !TargetIn(kNameRow, kNameColumn, kNameLength) &&
              !TargetIn(kSwitchRow, kSwitchColumn, 1) && !TargetIn(kPageRow, kPageColumn, 4) &&
              !TargetIn(kStarRow, kStarColumn, 3) && !TargetIn(kCalculateRow, kButtonColumn, w) &&
              !(m[kTargetRow] >= kFirstOptionRow && m[kTargetRow] < kFirstOptionRow + 3 &&
                TargetIn(m[kTargetRow], kButtonColumn, w)))
            m[kInputState] = 1;
          // The round starts again at the name, so each field and button in turn can compare the
          // click with its own cells.
          step = Step::kName;
        }
        break;
      }
      case Step::kCalculate: {
        // 10
        input::Lmknop(kButtonColumn, kCalculateRow, w, t.calculate, 0, 1);
        // The lookup is repeated because the Next and Page Down keys get here without kCheck, and
        // because Calculate takes the position from compos. Calculate comes back only after a
        // failure; the button is then drawn released and the page goes on at the name.
        if (FindPosition(name, t) != 0) Calculate(option, pageSwitch, pageNumber);
        input::Lmknop(kButtonColumn, kCalculateRow, w, t.calculate, 0, 0);
        step = Step::kName;
        break;
      }
      case Step::kLeave:
        break;
    }
  }

  // 15
  project::CloseUnit(project::kChoiceChannel, s);
  project::ReleasePositionList(project::kListWriter);
  c.inputReturnCode = code;
}

// An empty request brings back Stapeiqw.
void SetBatchRequest(BatchRequest request) { batchRequest() = std::move(request); }

void RunBatchRequest(std::int32_t& status) {
  if (batchRequest()) batchRequest()(status);
  else Stapeiqw(status);
}

// ---- the progress window ----------------------------------------------------

namespace {

// What Berwin reads from "STAP" once per process, kept in the progress
// counters of the start state: read flag, entries, percent.
constexpr std::size_t kProgressRead = 0, kProgressEntries = 1, kProgressPercent = 2;

constexpr std::int32_t kBarRow = 18, kBarColumn = 14, kBarCells = 50;

// The raised area is as long as the text, so blanks inside the text count towards its width.
void RaisedTitle(std::int32_t row, std::int32_t column, std::string_view text) {
  const auto length = static_cast<std::int32_t>(text.size());
  Lmphel(row, column, 1, length, 0);
  Lmprin(17, 18, column, row, length, text, 1);
  Lmphel(row, column, 1, length, 1);
}

// The result is two characters wider than asked: 16 gives 18 and 25 gives 27, the widths Stapaus
// passes to Lmtief.
std::string Framed(std::string_view text, std::size_t width) { return " " + Padded(text, width) + " "; }

}  // namespace

void Berwin(const Text<25>& text1, const Text<25>& text2) {
  auto& counters = project::startState().progressCounters;
  // Later calls in the same process draw with the numbers read first, even if the batch list has
  // changed since.
  if (counters[kProgressRead] == 0) {
    const project::BatchProgress p = project::ReadBatchProgress(project::kBatchListChannel);
    counters[kProgressRead] = 1;
    counters[kProgressEntries] = p.entries;
    counters[kProgressPercent] = std::clamp(p.percent, 0, 100);
  }
  // The window of a batch run always has its progress part, also for a
  // list that holds one entry or none.
  Stapaus(text1, text2, std::max(counters[kProgressEntries], 2));
}

// A count of 0 draws just the two text lines, without window, position name or bar.
void ShowStatusWindow(const Text<25>& text1, const Text<25>& text2) { Stapaus(text1, text2, 0); }

// The count selects the parts drawn: 2 or more gives both windows with name, texts and bar; 1 the
// upper window without the bar; 0 the texts alone; -1 the name and texts; -2 or less the name,
// texts and bar fill without drawing the windows again.
void Stapaus(const Text<25>& text1, const Text<25>& text2, std::int32_t count) {
  const bool mat = project::vdx_pos().matProgram;
  if (count > 0) {
    input::Lmfens(5, 19, 8, 42);
    RaisedTitle(6, 34, " BERECHNUNG ");
    Fnw(21, 8, 8, mat ? "Plan Nr." : "Position");
    Fnw(21, 10, 8, "Aktion  ");
  }
  if (count != 0) input::Lmtief(8, 32, 18, Framed(compos().name.view(), 16));
  input::Lmtief(10, 32, 27, Framed(text1.view(), 25));
  input::Lmtief(11, 32, 27, Framed(text2.view(), 25));
  if (count >= -1 && count <= 1) return;
  if (count >= 2) {
    input::Lmfens(15, 9, 5, 62);
    // Both titles are 23 characters long, so the raised area has the same size for either.
    RaisedTitle(16, 29, mat ? " Berechnete Plan Nr.   " : " Berechnete Positionen ");
    // 2 + 52 + 4 characters make up the 58 cells of the scale line.
    Fnw(11, kBarRow, 58, "0%" + std::string(52, ' ') + "100%");
  }
  if (count > 0) input::Lmtief(kBarRow, kBarColumn, kBarCells, "");
  const std::int32_t percent = std::clamp(project::startState().progressCounters[kProgressPercent], 0, 100);
  // Each of the 50 cells stands for 2 percent and the division rounds down: 37 percent fills 18
  // cells, 1 percent none.
  const std::int32_t cells = percent * kBarCells / 100;
  std::int32_t x1 = 0, x2 = 0, y1 = 0, y2 = 0;
  // At least one cell is asked for, so the pixel range is valid at 0 percent too.
  Lmxypi(kBarColumn, std::max(cells, 1), x1, x2, kBarRow, y1, y2);
  // With nothing to fill, or a range under 5 pixels, the end is set so that the lines below still
  // run from x1 + 1 to x1 + 3 and a short stub shows.
  if (cells == 0 || x2 - x1 < 5) x2 = x1 + 6;
  // Eight lines one above the other, from y2 - 10 down to y2 - 3, form the bar; the offsets in x
  // and y keep it inside its frame.
  for (std::int32_t dy = 10; dy >= 3; --dy) Lmline(x1 + 1, y2 - dy, x2 - 3, y2 - dy, 11, 1);
}

}  // namespace vx::menu
