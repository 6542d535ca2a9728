// The list viewer's command line and the search for the list it names.
//
//   lister32 [/p] [/s <list type>] /prj <directory> /pos <name>
//
// Without "/pos" the viewer shows the lists of the project's positions (the
// first, and the others to choose). "/pos" with an extension is a file of
// the "/prj" directory or, failing
// that, of the suite folder. Otherwise it is a position: of the project
// "/prj" when that directory holds a position list, else of the project that
// the catalogue of the drive names "/prj" ("$NAME:" and the "$PFAD:" line
// after it); its list is the position's data file of kind 3.
#pragma once

#include <filesystem>
#include <optional>
#include <utility>
#include <string>
#include <vector>

namespace vx::lister {

struct ViewerCommand {
  bool print = false;
  bool show = false;
  std::string listType;  // UTF-8, shown in the window title
  std::string project;   // DOS form, code page 850
  std::string position;  // code page 850
  std::vector<std::string> unknown;  // arguments not understood (UTF-8)
};

// The arguments after the program name (UTF-8).
ViewerCommand ParseViewerCommand(const std::vector<std::string>& args);

struct FoundList {
  std::filesystem::path path;
  std::string name;   // the list's name, for the PDF file
  std::string error;  // UTF-8, naming what was looked for; empty when found
  // Without "/pos": every list of the project (name, file) in the order of
  // the positions, the first of them the one found.
  std::vector<std::pair<std::string, std::filesystem::path>> projectLists;
};
FoundList FindList(const ViewerCommand& cmd);

// A show request of the dispatcher names the list as the viewer's directory
// and the position ("C:\PLANUNG" + "MAUER3", resolved to a Linux path): the
// command that finds that list; nullopt when the path lies on no drive.
std::optional<ViewerCommand> RequestAsCommand(const std::filesystem::path& path);

// The project folder ("W4\" -> "X:\VENDRIX\W4\D1\") that the catalogue's
// lines give for a catalogue name; nullopt when none does.
std::optional<std::string> CatalogueProject(const std::vector<std::string>& lines, char drive,
                                            const std::string& name);
// The number of the position of that name in a position list's bytes (records
// of 400 bytes, the name at offset 345); 0 when it has none.
int PositionNumber(const std::string& plann, const std::string& name);

}  // namespace vx::lister
