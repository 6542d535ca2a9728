// Writes the small wall input files of the older layouts that the tests read:
// ARB1.v1 and ARB1.v2 in the given directory. Both hold the same position of
// two walls as the older programs stored it: version 1 with the class index
// instead of the class and the codes 1 and 3 of side "L" support rows
// exchanged, version 2 with the class and without the wall-system values.
#include <cstdio>
#include <filesystem>
#include <string>

#include "masonry/input/arb1.h"
#include "masonry/input/rules.h"
#include "runtime/atomic_file.h"

namespace {

using vx::masonry::Mwein;

class NoPages : public vx::masonry::MaskPageSource {
 public:
  std::optional<std::vector<std::string>> Lines(int, std::string*) override { return std::nullopt; }
};

Mwein Position() {
  Mwein rec;
  NoPages pages;
  vx::masonry::Mw_dat(rec, pages);  // the defaults; the texts are not stored
  rec.WallCount() = 2;
  rec.WallName(1) = "Aussen";
  rec.WallName(2) = "Innen";
  rec.WallLength(1) = 4.0f;
  rec.WallHeight(1) = 2.5f;
  rec.WallThickness(1) = 0.24f;
  rec.UnitStrengthClass(1) = 12;
  rec.WallLength(2) = 3.65f;
  rec.WallHeight(2) = 2.5f;
  rec.WallThickness(2) = 0.175f;
  rec.Code(2) = 'e';
  rec.OpeningCount(1) = 1;
  rec.OpeningPier(1, 1) = 1.0f;
  rec.OpeningSill(1, 1) = 0.9f;
  rec.OpeningWidth(1, 1) = 1.01f;
  rec.OpeningHeight(1, 1) = 1.26f;
  rec.LintelBearing(1, 1) = 0.175f;
  rec.SupportCount(1) = 1;
  rec.SupportSide(1, 1) = 'L';
  rec.SupportCodes(1, 1, 1) = 'N';
  rec.SupportLength(1, 1) = 4.0f;
  rec.SupportValue6(1, 1) = 4.5f;
  return rec;
}

bool Write(const std::filesystem::path& path, const std::string& bytes) {
  const std::string why = vx::WriteFileAtomic(path, bytes);
  if (why.empty()) return true;
  std::fprintf(stderr, "arb1-fixture: %s: %s\n", path.string().c_str(), why.c_str());
  return false;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: arb1-fixture DIRECTORY\n");
    return 1;
  }
  const std::filesystem::path dir = argv[1];
  std::error_code ec;
  std::filesystem::create_directories(dir, ec);

  Mwein v2 = Position();
  Mwein v1 = v2;
  for (int w = 1; w <= vx::masonry::kWalls; ++w) {
    v1.UnitStrengthClass(w) = vx::masonry::Mwimsfk(v1.UnitStrengthClass(w));
    for (int k = 1; k <= 2; ++k) v1.NeighbourClass(k, w) = vx::masonry::Mwimsfk(v1.NeighbourClass(k, w));
    for (int k = 1; k <= vx::masonry::kSupportRows; ++k)
      if (v1.SupportSide(k, w) == 'L') std::swap(v1.SupportCodes(1, k, w), v1.SupportCodes(3, k, w));
  }
  const bool ok = Write(dir / "ARB1.v1", vx::masonry::EncodeArb1AsVersion(v1, 1)) &&
                  Write(dir / "ARB1.v2", vx::masonry::EncodeArb1AsVersion(v2, 2));
  return ok ? 0 : 1;
}
