// suite-data: writes the suite's binary data files into an installed suite
// tree: the path file "RECHNEN" and the version file "versv" of the suite
// folder, the program-name file "pronamew" of its work folder, and the
// name file "$.NAM" of the demo project (a name the build's copy rule of the
// authored files cannot carry); with position files also the demo project's
// positions (demo_positions.h).
//
//   suite-data <suite tree> [POSITION-FILE...]
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "project/dispatch.h"
#include "project/paths.h"
#include "runtime/atomic_file.h"
#include "runtime/text.h"
#include "tools/suite-data/demo_positions.h"

namespace {
namespace fs = std::filesystem;
using vx::project::EncodePathRecord;
using vx::project::EncodeProgramNameRecord;
using vx::project::ProgramNameRecord;

// The programs of the suite: number, version and date of the program table,
// the program that calculates its positions, the list type of the viewer and
// the title (code page 850).
struct Program {
  int number;
  const char* version;
  const char* date;
  const char* calculation;
  const char* listType;
  const char* title;
};
constexpr Program kPrograms[] = {
    {734, "4.50a", "17.09.1993", "mascal.EXE", "MAUER", "MAUERWERKSNACHWEIS"},
    {461, "4.50c", "25.05.1993", "timcal.EXE", "HOLZ", "HOLZST\x9aTZE MEHRTEIL. GESPREIZT"},
    {513, "4.50g", "30.06.1995", "ZEDE.EXE", "MATTE", "MATTENLLISTE"},
};

// Fixed records, record n at (n - 1) x length; unused records blank.
std::string Records(std::size_t length, int count, char fill) { return std::string(length * count, fill); }

void Put(std::string& file, std::size_t length, int record, const std::string& bytes) {
  file.replace(length * static_cast<std::size_t>(record - 1), bytes.size(), bytes);
}

bool Save(const fs::path& p, const std::string& data) {
  std::error_code ec;
  fs::create_directories(p.parent_path(), ec);
  const std::string why = vx::WriteFileAtomic(p, data);
  if (!why.empty()) std::fprintf(stderr, "suite-data: %s: %s\n", p.c_str(), why.c_str());
  return why.empty();
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: suite-data <suite tree> [POSITION-FILE...]\n");
    return 2;
  }
  const fs::path tree = argv[1];

  // Records 1 to 4 carry nothing the programs use; 5 to 14 are slots 1 to 10.
  std::string rechnen = Records(vx::project::kPathRecordLength, 4, ' ');
  // Slot 3: the directory of the cutting-sketch data set, filled by the sketch step that follows the mat list.
  const std::string slots[10] = {"\\vendrix\\p1w\\", "C:\\VENDRIX\\W1\\D1\\", "\\vendrix\\p1w\\skizze\\",
                                 "\\vendrix\\p1w\\work\\", "", "\\vendrix\\p1w\\"};
  for (const auto& s : slots) rechnen += EncodePathRecord(static_cast<std::int32_t>(s.size()), s);

  int highest = 0;
  for (const auto& p : kPrograms) highest = std::max(highest, p.number - 64);
  std::string versv = Records(15, highest, ' ');
  std::string pronamew = Records(vx::project::kProgramNameRecordLength, highest, ' ');
  for (const auto& p : kPrograms) {
    Put(versv, 15, p.number - 64, vx::Padded(p.version, 5) + vx::Padded(p.date, 10));
    ProgramNameRecord r;
    r.name1 = p.calculation;
    r.name2 = p.listType;
    r.title = p.title;
    Put(pronamew, vx::project::kProgramNameRecordLength, p.number - 64, EncodeProgramNameRecord(r));
  }
  std::error_code made;
  fs::create_directories(tree / "p1w" / "skizze", made);
  const bool ok = !made && Save(tree / "p1w" / "RECHNEN", rechnen) && Save(tree / "p1w" / "versv", versv) &&
                  Save(tree / "p1w" / "work" / "pronamew", pronamew) &&
                  Save(tree / "drive-c" / "vendrix" / "W1" / "$.NAM", "Demoprojekt Wohnhaus\r\n");
  if (!ok) return 1;
  // The positions last: their records need the path file and the masks.
  std::vector<fs::path> positions(argv + 2, argv + argc);
  if (const std::string why = vx::suitedata::WriteDemoPositions(tree, positions); !why.empty()) {
    std::fprintf(stderr, "suite-data: %s\n", why.c_str());
    return 1;
  }
  return 0;
}
