#include "programs/maswin/maswin.h"

#include <cstring>

#include "platform/tessera/tessera.h"
#include "input/draw/help_messages.h"
#include "input/draw/mask_screen.h"
#include "input/draw/page_end.h"
#include "input/draw/table_editor.h"
#include "masonry/input/mask_pages.h"
#include "masonry/input/mwein.h"
#include "platform/vexodlg/load_services.h"
#include "project/dispatch.h"
#include "project/paths.h"
#include "project/startup.h"
#include "runtime/program_end.h"
#include "runtime/suite_folder.h"
#include "screen/project_dialogs.h"
#include "screen/screen_state.h"
#include "screen/window_layer.h"

namespace vx::maswin {

project::ProgramIdentity ProgramTable() {
  project::ProgramIdentity id;
  id.printWords = {16, 10, 0, 0, 16};
  id.programCode = "K.734";
  id.fileNames = {Text<12>("maswin.EXE"), Text<12>("mascal.EXE"), {}, {}, {}, {}};
  id.title = "MAUERWERKSNACHWEIS";
  id.pathFileLength = 7;
  id.pathFile = "RECHNEN";
  id.version = "4.50a";
  id.date = "17.09.1993";
  for (auto& c : id.programCodes) c = "K.734";
  id.startFlag = 0;
  id.titleSource = 2;
  return id;
}

namespace {

// The change of project of the window's command, through the path file.
class PathFileProjects : public ProjectService {
 public:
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
    if (project::SetCurrentProject(chosen.drive, chosen.name, chosen.number) == 1)
      windowLayer().projectDirectory = project::ProjectDirectory(chosen.drive, chosen.number);
  }
};

std::vector<std::string>& Arguments() {
  static std::vector<std::string> a;
  return a;
}
}  // namespace

masonry::Mwein& InputRecord() {
  static masonry::Mwein record;
  return record;
}

void InstallScreenHooks(int argc, char** argv) {
  Arguments().clear();
  for (int i = 1; i < argc; ++i) Arguments().push_back(Utf8ToCp850(argv[i]));
  project::StartupHooks h;
  h.openWindow = [](const std::string& title, std::string_view code) {
    WindowStart start;
    start.projectDirectory = project::SlotPath(2);
    start.printAction = project::startState().printAction;
    start.args = Arguments();
    iniqwwin(Utf8ToCp850(title), code, start);
    return static_cast<std::int32_t>(qwmeta().resolutionClass);
  };
  h.endScreen = [] { Endmsk(); };
  h.enableMenuCommand = [](std::int32_t flag, std::int32_t command) { EnableMenuCommand(flag, command); };
  h.startMasks = [] { input::Inimsk(0); };
  h.drawStatusLine = [] { input::Eas(); };
  project::SetStartupHooks(std::move(h));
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
}

int Run(int argc, char** argv) {
  const SuiteFolderResult suite = SetupSuiteFolder(InstalledSuiteTree());
  if (!suite.ok) {
    tessera::Error_Message(Utf8ToCp850("Der Suite-Ordner kann nicht eingerichtet werden: " + suite.error));
    throw ProgramEnd(1, suite.error);
  }
  for (const auto& w : suite.warnings) tessera::Error_Message(Utf8ToCp850(w));

  // 1. Exactly one argument names a position to open directly: at most 30
  //    characters are read, the first 16 are the name.
  const bool directStart = argc == 2;
  Text<16> positionName;
  if (directStart) {
    std::string arg = Utf8ToCp850(argv[1]);
    if (arg.size() > 30) arg.resize(30);
    positionName = Text<16>(arg);
  }
  InstallScreenHooks(argc, argv);

  static masonry::MaskFilePages masks(masonry::kInputMaskFile);

  // 2. The program table and the start-up.
  project::ProgramIdentity id = ProgramTable();
  project::Inialr(id);

  // 3. The extra position files (load bindings, support reactions).
  project::comzus() = {16, 17};
  project::commal().inputReturnCode = 0;
  // The defaults of a new position, with the texts of the wall input's mask
  // pages; a page that cannot be read is reported and its texts stay blank.
  std::string reason;
  if (!masonry::Mw_dat(InputRecord(), masks, &reason)) tessera::Error_Message(reason);

  // The position menu and the direct start join the loop when they are built;
  // until then one pass that returns to the manager.
  (void)positionName;
  Text<30> next("START");
  Endmsk();
  project::Chai30(next.view());
}

}  // namespace vx::maswin
