/*
 * Turns the viewer's arguments, or a path handed over by a show request, into a command, and
 * searches the disk for the list file that command means. Both routes yield the same
 * ViewerCommand, with project and position in code page 850, so FindList serves either. FindList
 * settles the project directory first, by its own PLANN or through the drive's catalogue, then
 * reads PLANN to turn a position name into a data-file number. Nothing is kept between calls;
 * failures come back as German UTF-8 text in the error field.
 */
#include "programs/lister32/list_find.h"

#include <algorithm>
#include <cstdio>
#include <system_error>

#include "runtime/atomic_file.h"
#include "runtime/dospath.h"
#include "runtime/text.h"
#include "runtime/textfile.h"

namespace vx::lister {
namespace fs = std::filesystem;

namespace {
// The error_code overload keeps a failing file system query from throwing; such a path simply
// counts as no file.
bool IsFile(const std::optional<fs::path>& p) {
  std::error_code ec;
  return p && fs::is_regular_file(*p, ec);
}
std::string WithBackslash(std::string s) {
  if (!s.empty() && s.back() != '\\') s += '\\';
  return s;
}
constexpr std::size_t kPositionRecord = 400;
constexpr std::size_t kNameOffset = 345;
}  // namespace

ViewerCommand ParseViewerCommand(const std::vector<std::string>& args) {
  ViewerCommand c;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    // Takes the following argument as the value and moves the loop index past it, even when it
    // begins with a slash. With nothing following, the switch itself is reported as unknown and
    // the value stays empty.
    auto next = [&](std::string& into) {
      if (i + 1 < args.size()) into = args[++i];
      else c.unknown.push_back(a);
    };
    if (a == "/p" || a == "/P") {
      c.print = true;
    } else if (a == "/s" || a == "/S") {
      c.show = true;
      // The list type is optional: in "/s /prj X" the next argument begins with a slash, so it is
      // left for the loop to read as a switch.
      if (i + 1 < args.size() && !args[i + 1].starts_with("/")) c.listType = args[++i];
    } else if (a == "/prj" || a == "/PRJ") {
      std::string v;
      next(v);
      c.project = Utf8ToCp850(v);
    } else if (a == "/pos" || a == "/POS") {
      std::string v;
      next(v);
      c.position = Utf8ToCp850(v);
    } else {
      c.unknown.push_back(a);
    }
  }
  return c;
}

std::optional<std::string> CatalogueProject(const std::vector<std::string>& lines, char drive,
                                            const std::string& name) {
  bool named = false;
  for (const auto& line : lines) {
    const std::string_view l(line);
    if (l.starts_with("$NAME:")) {
      // Values begin at column 19. Each "$NAME:" line sets the flag anew, so a "$PFAD:" line
      // counts only under the matching name. The size test also keeps substr from throwing on a
      // short line.
      named = l.size() > 19 && TextEqual(Trimmed(l.substr(19)), Trimmed(name));
    } else if (l.starts_with("$PFAD:") && named) {
      // At most three characters are taken: both "W4" and "W4\" on drive C give
      // "C:\VENDRIX\W4\D1\". A blank code ends the search without a result.
      const std::string code(Trimmed(l.size() > 19 ? l.substr(19, 3) : std::string_view()));
      if (code.empty()) return std::nullopt;
      return std::string(1, drive) + ":\\VENDRIX\\" + WithBackslash(code) + "D1\\";
    }
  }
  return std::nullopt;
}

int PositionNumber(const std::string& plann, const std::string& name) {
  // The division drops an incomplete last record, so every field read below lies inside the
  // buffer.
  const std::size_t count = plann.size() / kPositionRecord;
  for (std::size_t n = 0; n < count; ++n) {
    const std::string_view field(plann.data() + n * kPositionRecord + kNameOffset, 16);
    // Unnamed records are skipped but still counted, because the number is the record's place: a
    // name found in the second record, at byte 745, gives 2.
    if (!Trimmed(field).empty() && TextEqual(field, name)) return static_cast<int>(n + 1);
  }
  return 0;
}

std::optional<ViewerCommand> RequestAsCommand(const fs::path& path) {
  const fs::path p = path.lexically_normal();
  for (const auto& [letter, root] : CurrentDriveMap().drives) {
    const fs::path rel = p.lexically_relative(root.lexically_normal());
    // Passes over drives whose root does not contain the path, and files directly in a root, which
    // leave no directory to serve as project.
    if (rel.empty() || rel.native().starts_with("..") || !rel.has_parent_path()) continue;
    std::string dir = std::string(1, letter) + ":";
    for (const auto& part : rel.parent_path()) dir += "\\" + Utf8ToCp850(part.string());
    ViewerCommand c;
    c.show = true;
    c.project = dir;
    c.position = Utf8ToCp850(rel.filename().string());
    return c;
  }
  return std::nullopt;
}

FoundList FindList(const ViewerCommand& cmd) {
  FoundList f;
  const std::string position(Trimmed(cmd.position));
  const std::string project = WithBackslash(std::string(Trimmed(cmd.project)));
  if (position.empty() && project.empty()) {
    f.error = "Weder ein Projekt (/prj) noch eine Liste (/pos) angegeben.";
    return f;
  }
  if (position.find('.') != std::string::npos) {
    f.name = position.substr(0, position.rfind('.'));
    for (const std::string& dos : {project.empty() ? std::string() : project + position,
                                   std::string("\\vendrix\\p1w\\") + position}) {
      // Without a project only the suite folder is searched.
      if (dos.empty()) continue;
      if (auto p = ResolveDosPath(dos); IsFile(p)) {
        f.path = *p;
        return f;
      }
    }
    f.error = "Die Liste " + Cp850ToUtf8(position) + " ist weder in " + Cp850ToUtf8(project) +
              " noch im Suite-Ordner vorhanden.";
    return f;
  }
  std::string directory = project;
  if (!IsFile(ResolveDosPath(project + "PLANN"))) {
    if (project.size() < 4 || project[1] != ':') {
      f.error = "Das Projekt " + Cp850ToUtf8(project) + " ist kein Projektverzeichnis.";
      return f;
    }
    const std::string catalogue = project.substr(0, 2) + "\\VENDRIX\\cpr00000.000";
    std::vector<std::string> lines;
    const auto cp = ResolveDosPath(catalogue);
    if (cp) (void)ReadTextFile(*cp, lines);
    // Cuts off the drive prefix and the final backslash: "C:\HAUS\" has 8 characters, so 4 are
    // taken from offset 3, giving "HAUS". The length check above keeps this count from wrapping
    // below zero.
    const std::string name = project.substr(3, project.size() - 4);
    const auto found = CatalogueProject(lines, project[0], name);
    if (!found) {
      f.error = "Das Projekt " + Cp850ToUtf8(name) + " ist weder ein Projektverzeichnis noch im Katalog " +
                Cp850ToUtf8(catalogue) + " verzeichnet.";
      return f;
    }
    directory = *found;
  }
  std::string plann;
  const auto pp = ResolveDosPath(directory + "PLANN");
  if (!pp || !ReadFile(*pp, plann)) {
    f.error = "Die Positionsliste " + Cp850ToUtf8(directory) + "PLANN kann nicht gelesen werden.";
    return f;
  }
  if (position.empty()) {
    // The lists of the project: the list files of its named positions.
    const std::size_t count = std::min<std::size_t>(plann.size() / kPositionRecord, 9999);
    // Positions without a list file are left out silently; only a project with none at all is an
    // error. The cap of 9999 keeps the file number at four digits.
    for (std::size_t n = 0; n < count; ++n) {
      const std::string name(Trimmed(std::string_view(plann.data() + n * kPositionRecord + kNameOffset, 16)));
      if (name.empty()) continue;
      char file[16];
      std::snprintf(file, sizeof file, "dat%04d.003", static_cast<int>(n + 1));
      if (const auto lp = ResolveDosPath(directory + file); IsFile(lp)) f.projectLists.emplace_back(name, *lp);
    }
    if (f.projectLists.empty()) {
      f.error = "Das Projekt " + Cp850ToUtf8(directory) +
                " hat noch keine Liste: keine seiner Positionen ist berechnet.";
      return f;
    }
    f.name = f.projectLists.front().first;
    f.path = f.projectLists.front().second;
    return f;
  }
  const int number = PositionNumber(plann, position);
  // Zero means the name was not found.
  if (number < 1 || number > 9999) {
    f.error = "Die Position " + Cp850ToUtf8(position) + " ist im Projekt " + Cp850ToUtf8(directory) +
              " nicht vorhanden.";
    return f;
  }
  char file[16];
  std::snprintf(file, sizeof file, "dat%04d.003", number);
  f.name = position;
  const auto lp = ResolveDosPath(directory + file);
  if (!IsFile(lp)) {
    f.error = "Die Liste " + Cp850ToUtf8(directory) + file + " der Position " + Cp850ToUtf8(position) +
              " ist nicht vorhanden.";
    return f;
  }
  f.path = *lp;
  return f;
}

}  // namespace vx::lister
