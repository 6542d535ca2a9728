/*
 * Runs the two project dialogs and keeps what is selected in them. Each procedure fills a dialog
 * object, publishes it in `gShown` while the dialog host shows it, and turns the answer into a
 * project. The host can work on the published object directly or return edited fields, which the
 * choice procedure then applies, drive before project. The change dialog opens the choice dialog
 * for button 3 and takes over its result. The list of shown dialogs is guarded by a mutex, but the
 * dialog objects themselves have no lock.
 */
#include "project/project_dialogs.h"

#include <cctype>
#include <filesystem>
#include <mutex>

#include "platform/tessera/dialog_host.h"
#include "platform/tessera/tessera.h"
#include "project/paths.h"
#include "runtime/dospath.h"

namespace vx::project {
namespace {

// A drive offers projects when one of W1 to W80 has a position list.
bool DriveHasProject(char letter) {
  // Stops at the first list found. The error code form keeps an unreadable directory from
  // throwing; it just counts as no project.
  for (int n = 1; n <= kMaxProjectNumber; ++n) {
    const auto p = ResolveDosPath(ProjectDirectory(letter, n) + "PLANN");
    std::error_code ec;
    if (p && std::filesystem::is_regular_file(*p, ec)) return true;
  }
  return false;
}

// The cast to unsigned char is needed because toupper is undefined for negative values, which
// characters above 127 can be.
char Upper(char c) { return static_cast<char>(std::toupper(static_cast<unsigned char>(c))); }

// The drive letter of an answered drive field: an entry "[-D-]" or a letter.
char AnsweredLetter(const std::string& field) {
  // "[-d-]" and "d:" both give 'D'. An empty field gives a blank, which matches no drive entry.
  if (field.size() >= 3 && field[0] == '[' && field[1] == '-') return Upper(field[2]);
  if (!field.empty()) return Upper(field[0]);
  return ' ';
}

std::mutex gShownMu;
std::vector<ShownProjectDialog*> gShown;  // the dialogs open now, innermost last

// Publishes a dialog object for the time its dialog is shown.
class Showing {
 public:
  // Keeps only a reference, so the dialog object must outlive this one.
  explicit Showing(ShownProjectDialog& d) : d_(d) {
    std::lock_guard lock(gShownMu);
    gShown.push_back(&d_);
  }
  ~Showing() {
    std::lock_guard lock(gShownMu);
    std::erase(gShown, &d_);
  }
  // A copy would remove the entry in its own destructor while the dialog is still open.
  Showing(const Showing&) = delete;
  Showing& operator=(const Showing&) = delete;

 private:
  ShownProjectDialog& d_;
};

tessera::DialogResult Show(ShownProjectDialog& shown, const tessera::DialogRequest& r) {
  Showing showing(shown);
  return tessera::CurrentDialogHost().ModalDialog(r);
}

}  // namespace

// Searches from the back to find the innermost dialog first. The lock covers only the search: the
// returned pointer is valid only until that dialog's procedure ends.
ShownProjectDialog* ShownDialog(int resource) {
  std::lock_guard lock(gShownMu);
  for (auto it = gShown.rbegin(); it != gShown.rend(); ++it) {
    if (resource == kChangeProjectDialog && (*it)->change) return *it;
    if (resource == kProjectChoiceDialog && (*it)->choice) return *it;
  }
  return nullptr;
}

std::string DriveEntry(char letter) { return std::string("[-") + letter + "-]"; }

// Drive letters and entries are filled in step, so one index serves both. If the chosen drive is
// not listed, no drive is selected and OK stays disabled, though its projects are still looked up.
void ProjectChoiceDialog::Open(const DialogProject& chosen) {
  driveLetters_.clear();
  driveEntries_.clear();
  driveSelection_ = kNoSelection;
  const char chosenLetter = Upper(chosen.drive[0]);
  for (char letter = 'C'; letter <= 'Z'; ++letter) {
    if (DriveReady(letter) != 1 || !DriveHasProject(letter)) continue;
    // Taken before the push, the size is the index this drive is about to get.
    if (letter == chosenLetter) driveSelection_ = static_cast<int>(driveLetters_.size());
    driveLetters_.push_back(letter);
    driveEntries_.push_back(DriveEntry(letter));
  }
  FillProjects(chosenLetter, chosen.number);
}

// Names and numbers run in parallel because project numbers can have gaps. If only projects 2 and
// 7 can be read and 7 is chosen, the selection is index 1 and projectNumbers_[1] is 7.
void ProjectChoiceDialog::FillProjects(char letter, std::int32_t chosenNumber) {
  projectNames_.clear();
  projectNumbers_.clear();
  projectSelection_ = kNoSelection;
  if (letter < 'C' || letter > 'Z') return;
  for (std::int32_t n = 1; n <= kMaxProjectNumber; ++n) {
    Text<38> name;
    if (ReadProjectName(letter, n, name) != 1) continue;
    if (n == chosenNumber) projectSelection_ = static_cast<int>(projectNames_.size());
    projectNames_.emplace_back(name.trimmed());
    projectNumbers_.push_back(n);
  }
}

void ProjectChoiceDialog::SelectDrive(int index) {
  if (index < 0 || index >= static_cast<int>(driveLetters_.size())) return;
  driveSelection_ = index;
  // Number 0 matches no project, as numbers start at 1; the next line then selects the first one.
  FillProjects(driveLetters_[static_cast<std::size_t>(index)], 0);
  projectSelection_ = projectNames_.empty() ? kNoSelection : 0;
}

void ProjectChoiceDialog::SelectProject(int index) {
  if (index < 0 || index >= static_cast<int>(projectNames_.size())) return;
  projectSelection_ = index;
}

// The upper bounds also reject kNoSelection: its value 100 lies beyond the at most 24 drives and
// the highest project index.
bool ProjectChoiceDialog::okEnabled() const {
  return driveSelection_ >= 0 && driveSelection_ < static_cast<int>(driveLetters_.size()) &&
         projectSelection_ >= 0 && projectSelection_ < static_cast<int>(projectNames_.size());
}

bool ProjectChoiceDialog::Confirm(DialogProject& result) const {
  if (!okEnabled()) return false;
  const char letter = driveLetters_[static_cast<std::size_t>(driveSelection_)];
  result.drive = Text<2>(std::string(1, letter) + ":");
  result.name = Text<38>(projectNames_[static_cast<std::size_t>(projectSelection_)]);
  result.number = projectNumbers_[static_cast<std::size_t>(projectSelection_)];
  return true;
}

// On failure the half-read project is reset, so `chosen_` never holds a partial one. The lock on
// choosing is set first and holds even then.
bool ChangeProjectDialog::Open(const std::string& projectDirectory, bool changeLocked) {
  chooseEnabled_ = !changeLocked;
  chosen_ = DialogProject{};
  driveText_.clear();
  nameText_.clear();
  const std::int32_t read = projectDirectory.empty()
                                ? ReadCurrentProject(chosen_.drive, chosen_.name, chosen_.number)
                                : ReadProjectOfPath(projectDirectory, chosen_.drive, chosen_.name, chosen_.number);
  if (read != 1) {
    chosen_ = DialogProject{};
    return false;
  }
  driveText_ = std::string(chosen_.drive.trimmed());
  nameText_ = std::string(chosen_.name.trimmed());
  return true;
}

void ChangeProjectDialog::TakeChoice(const DialogProject& result) {
  chosen_ = result;
  driveText_ = std::string(chosen_.drive.trimmed());
  nameText_ = std::string(chosen_.name.trimmed());
}

int ProjectChoiceDialogProc(const DialogProject& chosen, DialogProject& result) {
  ProjectChoiceDialog dialog;
  dialog.Open(chosen);
  tessera::Center_Window(&dialog);

  tessera::DialogRequest r;
  r.resource = kProjectChoiceDialog;
  r.caption = "Projekt ausw\x84hlen";
  r.texts = dialog.driveEntries();
  r.texts.insert(r.texts.end(), dialog.projectNames().begin(), dialog.projectNames().end());
  const int d = dialog.driveSelection();
  const int p = dialog.projectSelection();
  r.fields = {d == kNoSelection ? std::string() : dialog.driveEntries()[static_cast<std::size_t>(d)],
              p == kNoSelection ? std::string() : dialog.projectNames()[static_cast<std::size_t>(p)]};
  // Kept to tell edited fields from untouched ones. Reapplying an unchanged drive would reset the
  // project selection to the first entry.
  const std::vector<std::string> shown = r.fields;
  ShownProjectDialog live;
  live.choice = &dialog;
  const tessera::DialogResult a = Show(live, r);
  if (a.button != tessera::Button::kOk) return 0;
  // OK is disabled until both lists have a selection.
  if (live.driven) return dialog.Confirm(result) ? 1 : 0;

  // The drive list first: a different drive refills the project list.
  if (!a.fields.empty() && a.fields[0] != shown[0]) {
    const char letter = AnsweredLetter(a.fields[0]);
    const auto& entries = dialog.driveEntries();
    // Character 2 of "[-D-]" is the letter. A letter without an entry leaves drive and projects as
    // they were.
    for (std::size_t i = 0; i < entries.size(); ++i)
      if (entries[i][2] == letter) dialog.SelectDrive(static_cast<int>(i));
  }
  if (a.fields.size() > 1 && a.fields[1] != shown[1]) {
    // Looked up after the drive, so the name is searched in the refilled list. If two projects
    // share a name, the first is taken; an unknown name keeps the present selection.
    const std::string_view wanted = Trimmed(a.fields[1]);
    const auto& names = dialog.projectNames();
    for (std::size_t i = 0; i < names.size(); ++i)
      if (names[i] == wanted) {
        dialog.SelectProject(static_cast<int>(i));
        break;
      }
  }
  // OK is disabled until both lists have a selection.
  return dialog.Confirm(result) ? 1 : 0;
}

int ChangeProjectDialogProc(const std::string& projectDirectory, bool changeLocked, DialogProject& chosen) {
  ChangeProjectDialog dialog;
  // The result is not needed: a failed read shows empty fields, and the user can still choose a
  // project unless choosing is locked.
  dialog.Open(projectDirectory, changeLocked);
  tessera::Center_Window(&dialog);
  ShownProjectDialog live;
  live.change = &dialog;
  // Captures the dialog by reference, so it may be called only while this procedure runs. The host
  // can call it with dialog 113 open, which nests dialog 114 inside it; otherwise the loop below
  // calls it after 113 has closed.
  live.chooseAnother = [&dialog] {
    if (!dialog.chooseEnabled()) return false;
    DialogProject result;
    if (ProjectChoiceDialogProc(dialog.chosen(), result) != 1) return false;
    dialog.TakeChoice(result);
    return true;
  };
  // The request is rebuilt on each pass so that the fields show a project just taken over from
  // dialog 114.
  for (;;) {
    tessera::DialogRequest r;
    r.resource = kChangeProjectDialog;
    r.caption = "Projekt wechseln";
    r.texts = {"Laufwerk", "Projektname", "Anderes Projekt"};
    if (!dialog.chooseEnabled()) r.texts.back() += " (gesperrt)";
    r.fields = {dialog.driveText(), dialog.nameText()};
    const tessera::DialogResult a = Show(live, r);
    const int button = static_cast<int>(a.button);
    if (button == 3) {
      // A disabled button does nothing; the dialog stays open.
      live.chooseAnother();
      continue;
    }
    if (a.button != tessera::Button::kOk) return 0;
    if (dialog.chosen().drive.blank() || dialog.chosen().number < 1) return 0;
    chosen = dialog.chosen();
    return 1;
  }
}

}  // namespace vx::project
