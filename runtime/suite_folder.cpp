// The suite folder at a program's start: the per-user copy of the installed
// suite tree (or the folder VENDRIX_SUITE names), the drive map from its ini,
// and the suite folder as the current directory.
#include "runtime/suite_folder.h"

#include <pwd.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <system_error>

#include "runtime/atomic_file.h"
#include "runtime/dospath.h"
#include "runtime/ini.h"

namespace vx {

namespace {

namespace fs = std::filesystem;

std::string Env(const char* name) {
  const char* v = std::getenv(name);
  return v ? std::string(v) : std::string();
}

// An absolute, lexically clean path without a trailing separator, so that
// its parent is the folder above it.
fs::path Clean(const fs::path& p) {
  std::error_code ec;
  fs::path a = fs::absolute(p, ec);
  if (ec) a = p;
  a = a.lexically_normal();
  if (!a.has_filename() && a.has_relative_path()) a = a.parent_path();
  return a;
}

// $XDG_DATA_HOME, or ~/.local/share when it is unset, empty or relative
// (relative values are to be ignored).
fs::path DataHome() {
  const std::string xdg = Env("XDG_DATA_HOME");
  if (!xdg.empty() && fs::path(xdg).is_absolute()) return xdg;
  std::string home = Env("HOME");
  if (home.empty()) {
    if (const passwd* pw = ::getpwuid(::getuid()); pw && pw->pw_dir) home = pw->pw_dir;
  }
  if (home.empty()) return {};
  return fs::path(home) / ".local" / "share";
}

// The entry of dir named name or differing from it only in case; empty when
// there is none. A file the user renamed to another case is still the file.
fs::path ExistingEntry(const fs::path& dir, const std::string& name) {
  std::error_code ec;
  if (fs::exists(fs::symlink_status(dir / name, ec))) return dir / name;
  for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
    if (SameNameNoCase(it->path().filename().string(), name)) return it->path();
  }
  return {};
}

// Adds to dst every file and folder of src that dst lacks; nothing of dst
// is changed. Failures become warnings. copyRoot is never copied into
// itself (a user copy placed inside the installed tree).
void Complete(const fs::path& src, const fs::path& dst, const fs::path& copyRoot,
              std::vector<std::string>& warnings) {
  std::error_code ec;
  for (fs::directory_iterator it(src, ec), end; !ec && it != end; it.increment(ec)) {
    if (Clean(it->path()) == copyRoot) continue;
    const std::string name = it->path().filename().string();
    std::error_code stErr;
    const fs::file_status st = it->status(stErr);  // follows a link to a file
    if (stErr) continue;
    const bool link = fs::is_symlink(it->symlink_status(stErr));
    const fs::path have = ExistingEntry(dst, name);
    if (fs::is_directory(st) && !link) {
      fs::path sub = have;
      if (sub.empty()) {
        sub = dst / name;
        std::error_code mk;
        if (!fs::create_directory(sub, mk) && mk) {
          warnings.push_back("Ordner nicht angelegt: " + sub.string() + " (" + mk.message() + ")");
          continue;
        }
      } else if (!fs::is_directory(sub, stErr)) {
        warnings.push_back("Kein Ordner, nicht ergänzt: " + sub.string());
        continue;
      }
      Complete(it->path(), sub, copyRoot, warnings);
    } else if (fs::is_regular_file(st) && have.empty()) {
      const std::string why = CopyFileAtomic(it->path(), dst / name);
      if (!why.empty()) {
        warnings.push_back("Datei nicht kopiert: " + (dst / name).string() + " (" + why + ")");
      }
    }
  }
  if (ec) warnings.push_back("Ordner nicht lesbar: " + src.string() + " (" + ec.message() + ")");
}

// The drive map of the suite ini: [Drives] with one key per letter; a
// relative directory is taken from the suite folder's parent. Drive C is
// "drive-c" beside the suite folder unless the ini names it.
DriveMap ReadDriveMap(const fs::path& suite, std::vector<std::string>& warnings) {
  DriveMap map;
  map.suiteFolder = suite;
  const fs::path shared = suite.parent_path();
  const fs::path iniPath = suite / "vendrix.ini";
  const IniFile ini = IniFile::Load(iniPath);
  if (!ini.loadError().empty()) {
    warnings.push_back("Datei nicht lesbar: " + iniPath.string() + " (" + ini.loadError() + ")");
  }
  for (const std::string& key : ini.keys("Drives")) {
    const char c = key.size() == 1 ? key[0] : '\0';
    const char letter = (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
    const std::string dir = ini.getString("Drives", key, "");
    if (letter < 'A' || letter > 'Z' || dir.empty()) {
      warnings.push_back("Laufwerk in " + iniPath.string() + " nicht verstanden: " + key + "=" + dir);
      continue;
    }
    const fs::path p(dir);
    map.drives[letter] = Clean(p.is_absolute() ? p : shared / p);
  }
  if (!map.drives.count('C')) map.drives['C'] = shared / "drive-c";
  return map;
}

}  // namespace

SuiteFolderResult SetupSuiteFolder(const fs::path& installedTree) {
  SuiteFolderResult r;
  fs::path suite;
  std::error_code ec;

  if (const std::string named = Env("VENDRIX_SUITE"); !named.empty()) {
    suite = Clean(named);
    if (!fs::is_directory(suite, ec)) {
      r.error = "Suite-Ordner nicht gefunden: " + suite.string() + " (VENDRIX_SUITE)";
      return r;
    }
  } else {
    const fs::path home = DataHome();
    if (home.empty()) {
      r.error = "Kein Ordner für die Daten des Benutzers (XDG_DATA_HOME, HOME)";
      return r;
    }
    const fs::path copy = Clean(home / "vendrix");
    suite = copy / "p1w";
    const bool installed = !installedTree.empty() && fs::is_directory(installedTree, ec);
    if (installed) {
      std::error_code mk;
      fs::create_directories(copy, mk);
      if (mk) {
        r.error = "Ordner nicht angelegt: " + copy.string() + " (" + mk.message() + ")";
        return r;
      }
      Complete(installedTree, copy, copy, r.warnings);
    }
    if (!fs::is_directory(suite, ec)) {
      r.error = installed ? "Suite-Ordner fehlt in der installierten Suite: " +
                                (installedTree / "p1w").string()
                          : "Installierte Suite nicht gefunden: " + installedTree.string();
      return r;
    }
  }

  if (::chdir(suite.c_str()) != 0) {
    r.error = "Suite-Ordner nicht zugänglich: " + suite.string() + " (" +
              std::error_code(errno, std::generic_category()).message() + ")";
    return r;
  }
  CurrentDriveMap() = ReadDriveMap(suite, r.warnings);
  // The temporary files of saves that a kill ended, in the suite folder, the
  // folders in it (the work folder among them) and the shared folder.
  RemoveStaleTemporaries(suite);
  RemoveStaleTemporaries(suite.parent_path());
  for (fs::directory_iterator it(suite, ec), end; !ec && it != end; it.increment(ec))
    if (it->is_directory(ec)) RemoveStaleTemporaries(it->path());
  r.ok = true;
  r.suiteFolder = suite;
  r.sharedFolder = suite.parent_path();
  return r;
}

fs::path ProgramDirectory() {
  std::error_code ec;
  const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
  if (ec) return {};
  return exe.parent_path();
}

fs::path InstalledSuiteTree() {
  const fs::path dir = ProgramDirectory();
  if (dir.empty()) return {};
  return (dir / ".." / "suite").lexically_normal();
}

}  // namespace vx
