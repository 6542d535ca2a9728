/*
 * Brings a program up on the suite folder and joins the project layer to the window, mask and load
 * code through hooks. StartProgram leads: it sets up the folder, takes the user name out of the
 * command line, installs the hooks and, if the options ask for it, runs Inialr. The remaining
 * arguments stay in one static list that the window hook reads when it is called, so they are
 * stored before the start-up runs. ResetSharedState puts the process-wide records back, so that a
 * further run in the same process starts from empty ones.
 */
#include "programs/shell/shell.h"

#include <cctype>
#include <string>

#include "input/draw/help_messages.h"
#include "input/draw/mask_screen.h"
#include "input/draw/page_end.h"
#include "input/draw/pulldown.h"
#include "input/draw/table_editor.h"
#include "input/mask_file.h"
#include "platform/tessera/tessera.h"
#include "project/loads/load_services.h"
#include "project/bconf.h"
#include "project/dispatch.h"
#include "project/load_takeover.h"
#include "project/load_transfer.h"
#include "project/menu/direct_start.h"
#include "project/menu/menu_pages.h"
#include "project/load_bindings.h"
#include "project/paths.h"
#include "project/position_files.h"
#include "project/printlist.h"
#include "project/save_position.h"
#include "project/units.h"
#include "project/startup.h"
#include "runtime/dospath.h"
#include "runtime/program_end.h"
#include "runtime/suite_folder.h"
#include "runtime/text.h"
#include "runtime/textfile.h"
#include "screen/drawing.h"
#include "screen/help_dialog.h"
#include "screen/metafile_view.h"
#include "screen/project_dialogs.h"
#include "screen/screen_drawer.h"
#include "screen/screen_records.h"
#include "screen/screen_state.h"
#include "screen/text_grid.h"
#include "screen/window_layer.h"

namespace vx::shell {

namespace {

// The change of project of the window's command, through the path file.
class PathFileProjects : public ProjectService {
 public:
  // Fills the choice only when the read returns 1; on failure the caller's values stay as they
  // were.
  bool ReadProjectOfPath(const std::string& projectDirectory, ProjectChoice& current) override {
    Text<2> drive;
    Text<38> name;
    std::int32_t number = 0;
    if (project::ReadProjectOfPath(projectDirectory, drive, name, number) != 1) return false;
    current.drive = drive[0];
    current.name = std::string(name.trimmed());
    current.number = number;
    return true;
  }
  void SetCurrentProject(const ProjectChoice& chosen) override {
    // The window layer's directory follows only a change that succeeded, so that a failed one
    // leaves both on the old project.
    if (project::SetCurrentProject(chosen.drive, chosen.name, chosen.number) == 1)
      windowLayer().projectDirectory = project::ProjectDirectory(chosen.drive, chosen.number);
  }
};

// One list for the whole process, replaced as a whole by each StartProgram and handed out by
// reference through ProgramArguments.
std::vector<std::string>& Arguments() {
  static std::vector<std::string> a;
  return a;
}

bool StartsWithUserMark(std::string_view a) { return a.size() >= 2 && a[0] == '$' && a[1] == '_'; }

// The program number of a program code "K.734": its digits 3 to 5.
std::int32_t ProgramNumber(std::string_view code) {
  std::int32_t n = 0;
  int digits = 0;
  for (std::size_t i = 2; i < code.size() && i < 5; ++i) {
    // The cast is needed because isdigit is undefined for negative char values, which CP850
    // letters can be.
    if (!std::isdigit(static_cast<unsigned char>(code[i]))) return 0;
    n = n * 10 + (code[i] - '0');
    ++digits;
  }
  // "K.734" runs through 7, 73 and 734. A shorter code such as "K.73" has only two digits and
  // gives 0, as does a letter among the three places; characters after the fifth are ignored.
  return digits == 3 ? n : 0;
}

}  // namespace

// Returns the arguments without the program name and without those marked "$_": from "maswin
// $_MEIER WAND9" only "WAND9" remains, and MEIER becomes the launcher's user. Of several marked
// names the last one that is not empty counts, for the name as for nameChanged. A null entry is
// kept as an empty argument. nameChanged may be null.
std::vector<std::string> TakeLauncherUser(int argc, char** argv, bool* nameChanged) {
  std::vector<std::string> rest;
  if (nameChanged) *nameChanged = false;
  for (int i = 1; i < argc; ++i) {
    const std::string_view a = argv[i] ? std::string_view(argv[i]) : std::string_view();
    if (!StartsWithUserMark(a)) {
      rest.emplace_back(a);
      continue;
    }
    std::string_view n = a.substr(2);
    while (!n.empty() && n.front() == ' ') n.remove_prefix(1);
    while (!n.empty() && n.back() == ' ') n.remove_suffix(1);
    bool lossy = false;
    std::string name = Utf8ToCp850(n, &lossy);
    // Cut after the conversion, where one byte is one character, so no UTF-8 sequence is split.
    // The cut can leave a blank at the end, hence the second trimming.
    if (name.size() > 50) name.resize(50);
    while (!name.empty() && name.back() == ' ') name.pop_back();
    // A bare "$_" is dropped from the arguments but changes neither the user name nor the flag.
    if (name.empty()) continue;
    tessera::SetLauncherUserName(name);
    if (nameChanged) *nameChanged = lossy;
  }
  return rest;
}

// Collects the text lines of one mask without loading it into the mask system: the scan writes to
// local records, so the mask on the screen stays. On failure the result is false and lines is
// empty.
bool ReadMaskTextLines(std::string_view dosFileName, std::int32_t number, std::vector<std::string>& lines) {
  lines.clear();
  const auto path = ResolveDosPath(dosFileName);
  if (!path) return false;
  std::vector<std::string> file;
  if (!ReadTextFile(*path, file).ok()) return false;
  input::LoadedMask loaded;
  input::PullDefinitions pulls;
  std::vector<std::string> collected;
  const input::MaskScan scan =
      input::ScanMask(input::LinesSource(file), number, loaded, pulls, [&](const input::MaskElement& e) {
        // Elements of other kinds, or without lines, add nothing to the result.
        if (e.kind != 1 || !e.lines) return;
        for (std::int32_t i = 0; i < e.lineCount; ++i) collected.emplace_back((*e.lines)[i].view());
      });
  // An incomplete scan may already have collected some lines; they are discarded rather than
  // returned as half a mask.
  if (scan.outcome != input::MaskOutcome::kComplete) return false;
  lines = std::move(collected);
  return true;
}

void InstallSharedServices() {
  project::StartupHooks h;
  h.openWindow = [](const std::string& title, std::string_view code) {
    WindowStart start;
    start.projectDirectory = project::SlotPath(2);
    start.printAction = project::startState().printAction;
    // The list holds the arguments as the command line gave them, in UTF-8; the window takes
    // CP850, as with the title.
    for (const auto& a : Arguments()) start.args.push_back(Utf8ToCp850(a));
    iniqwwin(Utf8ToCp850(title), code, start);
    return static_cast<std::int32_t>(qwmeta().resolutionClass);
  };
  h.endScreen = [] { Endmsk(); };
  h.enableMenuCommand = [](std::int32_t flag, std::int32_t command) { EnableMenuCommand(flag, command); };
  h.startMasks = [] { input::Inimsk(0); };
  h.drawStatusLine = [] { input::Eas(); };
  project::SetStartupHooks(std::move(h));
  // Static because the service is registered by pointer and is used long after this function has
  // returned.
  static PathFileProjects projects;
  SetProjectService(&projects);
  InstallProjectDialogs();
  // The help texts of F1 and the messages, the table editor under the mask
  // system, and the load bindings of the load fields and of command 120.
  input::InstallHelpMessages();
  input::InstallTableEditor();
  vexodlg::InstallLoadServices();
  project::SetLoadingClockHook([] {
    std::int32_t mode = 1, code = kStateClockMode, value = 2;
    Lmgpma(mode, code, value);
  });
  // The report of the bound loads takes its texts from mask 100 of the
  // print-options mask file beside the suite folder.
  project::SetBindReportMask(
      [](std::vector<std::string>& lines) { return ReadMaskTextLines("..\\druqx.msk", 100, lines); });
  // The lists print the text lines of the mask loaded last (the program's own).
  project::SetMaskTextSource([](std::int32_t n) { return std::string(input::msktxt(n).view()); });
  // The position files' messages, end of screen and status field.
  project::PositionFileHooks files;
  files.showMask = [](std::string_view maskFile, std::int32_t mask) { input::rdmsk(maskFile, mask); };
  files.endScreen = [] { Endmsk(); };
  files.statusField = [](std::string_view text) { input::Lmtief(25, 27, 43, text); };
  project::SetPositionFileHooks(std::move(files));
}

const std::vector<std::string>& ProgramArguments() { return Arguments(); }

// The order matters: the folder first, then the arguments, then the hooks, and Inialr last, since
// it works through them. With runStartup off, everything but Inialr is done, and the caller still
// gets the arguments.
std::vector<std::string> StartProgram(project::ProgramIdentity& id, int argc, char** argv,
                                      const ShellOptions& options) {
  const SuiteFolderResult suite = SetupSuiteFolder(InstalledSuiteTree());
  if (!suite.ok) {
    tessera::Error_Message(Utf8ToCp850("Der Suite-Ordner kann nicht eingerichtet werden: " + suite.error));
    // Ends the start with status 1 before the arguments or hooks are touched; mere warnings of the
    // setup are shown and the start continues.
    throw ProgramEnd(1, suite.error);
  }
  for (const auto& w : suite.warnings) tessera::Error_Message(Utf8ToCp850(w));

  bool nameChanged = false;
  Arguments() = TakeLauncherUser(argc, argv, &nameChanged);
  // The positions are locked and marked under the name as the files hold it.
  if (nameChanged)
    tessera::Error_Message(Utf8ToCp850("Der Benutzername enthält Zeichen, die die Positionsdateien nicht "
                                       "aufnehmen; die Positionen werden unter dem Namen ") +
                           tessera::LauncherUserName() + Utf8ToCp850(" gesperrt."));
  InstallSharedServices();
  SetAboutProgramNumber(ProgramNumber(id.programCode.view()));
  if (options.runStartup) project::Inialr(id);
  return Arguments();
}

// A direct start needs exactly one argument besides the user's: "$_MEIER WAND9" gives WAND9, while
// none or two give false and a blank name.
bool DirectStartName(const std::vector<std::string>& args, Text<16>& name) {
  name = Text<16>();
  if (args.size() != 1) return false;
  std::string arg = Utf8ToCp850(args[0]);
  // The length is counted in CP850 characters, so an umlaut takes one place and not two.
  if (arg.size() > 30) arg.resize(30);
  name = Text<16>(arg);
  return true;
}

void ResetSharedState() {
  // The channels first: closing one writes what it holds.
  project::CloseAllUnits();
  // Called while boundLoads still holds its entries; the assignment further down empties that
  // record.
  project::FreeBoundLoads();
  project::ResetSharedRecords();
  project::allgpf() = {};
  project::bconf() = {};
  project::boundLoads() = {};
  project::programLoadValues() = {};
  project::loadCopyRequest() = false;
  project::takeOverState() = {};
  project::ProgramKeepsNoInputFile() = false;
  menu::menuWork() = {};
  menu::NewPositionHandled() = false;
  maske() = {};
  mskcom() = {};
  mpull() = {};
  metcom() = {};
  textGrid() = {};
  screenDrawer() = {};
  metaViewer() = {};
  // The window's record names the console of the last run, which is gone.
  qwmeta() = {};
  windowLayer() = {};
  for (auto& line : helpLines()) {
    // Each help line becomes 80 blanks with the terminating zero at index 80, so that it reads as
    // a blank line and not as an empty string.
    line.fill(' ');
    line[80] = '\0';
  }
  input::loadedMask() = {};
  input::pullDefinitions() = {};
  input::maskSystem() = {};
  input::tableState() = {};
  input::list::MarkBits().assign(125, 0);
  input::list::listScreen() = {};
  // TakeLauncherUser sets a name only when it finds one, so without this a run started without
  // "$_" would go on under the last run's user.
  tessera::SetLauncherUserName("");
}

}  // namespace vx::shell
