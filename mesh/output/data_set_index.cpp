/*
 * Carries two values from ITTT into the first two records of INFM. UpdateDataSetIndex does the
 * file work and checks that both values and the old record 2 can be read before it writes
 * anything. RewriteInfm then builds the new records purely from its arguments. Failures go through
 * Refuse, which shows one message.
 */
#include "mesh/output/data_set_index.h"

#include <filesystem>
#include <optional>

#include "platform/tessera/tessera.h"
#include "project/paths.h"
#include "project/units.h"
#include "runtime/direct_file.h"
#include "runtime/dospath.h"
#include "runtime/le.h"

namespace vx::mesh {

namespace {

std::optional<std::filesystem::path> DataSetPath(std::string_view name) {
  return ResolveDosPath(project::FullName(kDataSetSlot, static_cast<std::int32_t>(name.size()), name));
}

void Refuse(std::string_view file, const std::string& reason) {
  tessera::Error_Message("Die Datei " +
                         project::FullName(kDataSetSlot, static_cast<std::int32_t>(file.size()), file) + ": " +
                         reason + "; INFM wird nicht geschrieben.");
}

}  // namespace

void UpdateDataSetIndex(int seriesCount) {
  if (seriesCount < 1) {
    Refuse("ITTT", "die Lagermattenreihe hat keine Matten, Satz 0 gibt es nicht");
    return;
  }
  const auto ittt = DataSetPath("ITTT");
  DirectFile f;
  std::string a, b;
  if (!ittt || !f.open(*ittt, 4, OpenStatus::kOld, RecordForm::kUnformatted, FileAccess::kReadOnly).ok()) {
    Refuse("ITTT", "fehlt oder kann nicht gelesen werden");
    return;
  }
  // Records are 4 bytes, one integer each. With 15 series rows, a comes from record 15 and b from
  // record 1.
  if (!f.read(seriesCount, a).ok() || !f.read(1, b).ok()) {
    Refuse("ITTT", "Satz " + std::to_string(seriesCount) + " oder 1 fehlt");
    return;
  }
  (void)f.close();
  const auto infm = DataSetPath("INFM");
  DirectFile g;
  std::string record2;
  if (!infm || !g.open(*infm, kInfmLength, OpenStatus::kOld, RecordForm::kUnformatted, FileAccess::kReadWrite).ok()) {
    Refuse("INFM", "fehlt oder kann nicht ge\x94" "ffnet werden");
    return;
  }
  if (!g.read(2, record2).ok()) {
    Refuse("INFM", "Satz 2 fehlt");
    return;
  }
  const InfmRecords r = RewriteInfm(record2, static_cast<std::int32_t>(DecodeU32(a.data())),
                                    static_cast<std::int32_t>(DecodeU32(b.data())));
  const bool ok = g.write(1, r.first).ok() && g.write(2, r.second).ok();
  // The close comes first in the condition so that it also runs after a failed write.
  if (!g.close().ok() || !ok) Refuse("INFM", "kann nicht geschrieben werden");
}

// Both results are exactly 44 bytes: 8 for the label, 16 for the name, then 8 zero bytes and 12
// kept bytes in the first, 12 zero bytes and 8 kept bytes in the second. The values a and b
// overwrite zero bytes at offsets 24 and 28.
InfmRecords RewriteInfm(const std::string& record2, std::int32_t a, std::int32_t b) {
  std::string old = record2;
  // A short record is filled with zero bytes, so the substr calls below stay within the string.
  old.resize(kInfmLength, '\0');
  const std::string name = old.substr(8, 16);
  auto put = [](std::string& s, std::size_t at, std::int32_t v) {
    EncodeU32(s.data() + at, static_cast<std::uint32_t>(v));
  };
  InfmRecords r;
  r.first = "TABM1   " + name + std::string(8, '\0') + old.substr(32, 12);
  put(r.first, 24, a);
  put(r.first, 28, b);
  // Bytes 36 to 43 of record 2 keep their content.
  r.second = "TABM1   " + name + std::string(12, '\0') + old.substr(36, 8);
  put(r.second, 24, a);
  put(r.second, 28, b);
  put(r.second, 32, 0);
  return r;
}

}  // namespace vx::mesh
