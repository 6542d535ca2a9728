/*
 * Decodes the foot loads out of a result file's bytes and saves them together with the position's
 * identification. The write step reads the file, fills a contents record through the decode step,
 * adds project, position number, name and date, and only then calls the store writer, so a failure
 * while decoding leaves the disk untouched. Counts and offsets are read through two bounds-checked
 * helpers.
 */
#include "masonry/calc/load_store.h"

#include <algorithm>
#include <cstring>
#include <limits>

#include "masonry/kernel/arb8_decode.h"
#include "platform/tessera/tessera.h"
#include "project/load_bindings.h"
#include "project/paths.h"
#include "project/position_files.h"
#include "project/printlist.h"
#include "project/records.h"
#include "runtime/atomic_file.h"
#include "runtime/text.h"

namespace vx::masonry {
namespace {

// Low byte first, whatever the host's byte order. The offset is 64-bit because callers build it
// from values in the file: a negative one or one past the end gives false and leaves v unchanged.
bool Int16At(std::string_view f, std::int64_t at, std::int16_t& v) {
  if (at < 0 || static_cast<std::uint64_t>(at) + 2 > f.size()) return false;
  v = static_cast<std::int16_t>(static_cast<unsigned char>(f[static_cast<std::size_t>(at)]) |
                                (static_cast<unsigned char>(f[static_cast<std::size_t>(at) + 1]) << 8));
  return true;
}

bool Int32At(std::string_view f, std::int64_t at, std::int32_t& v) {
  if (at < 0 || static_cast<std::uint64_t>(at) + 4 > f.size()) return false;
  std::uint32_t u = 0;
  for (int b = 3; b >= 0; --b) u = (u << 8) | static_cast<unsigned char>(f[static_cast<std::size_t>(at) + b]);
  v = static_cast<std::int32_t>(u);
  return true;
}

}  // namespace

bool SupportReactions(const Mwein& rec, std::string_view f, vexostore::LoadStoreContents& c, std::string* reason) {
  auto fail = [&](const std::string& why) {
    if (reason) *reason = why;
    return false;
  };
  std::int16_t walls = 0;
  if (!Int16At(f, 0, walls) || walls < 1 || walls > kWalls) return fail("keine W\x84nde in der Ergebnisdatei");
  const bool system = rec.InputMode() == 1;
  c.supports.clear();
  c.loads = {{1, "st\x84ndig"}, {2, "ver\x84nderlich"}, {3, "gesamt"}};
  c.reactions.clear();
  for (int i = 1; i <= walls; ++i) {
    std::int32_t b0 = 0;
    std::int16_t n = 0, k = 0;
    if (!Int32At(f, 84 + 4 * (i - 1), b0) || !Int16At(f, b0 + 80, n) || !Int16At(f, b0 + 82, k) || n < 0 || k < 0)
      return fail("der Block der Wand " + std::to_string(i) + " fehlt");
    std::int32_t foot = 0;
    arb8::LevelRecord level;
    // The wall's offset table starts at b0 + 84 with k cut entries, then head, middle and foot, so
    // the foot is entry k + 2 counted from 0. With k = 5 its offset stands at b0 + 84 + 28 = b0 +
    // 112.
    if (!Int32At(f, b0 + 84 + 4 * (static_cast<std::int64_t>(k) + 2), foot) || !arb8::DecodeLevel(f, foot, level))
      return fail("die Lasten am Fu\xe1 der Wand " + std::to_string(i) + " fehlen");
    // p is the largest difference within one strip, not the difference of the two maxima. Strips
    // with loads (10, 30) and (20, 25) give g = 20, q = 30 and p = 20. Starting from the lowest
    // float lets a wall with nothing but negative loads keep its true maximum.
    float g = -std::numeric_limits<float>::max(), p = g, q = g;
    for (const auto& item : level.items) {
      g = std::max(g, item.loads[0]);
      q = std::max(q, item.loads[1]);
      p = std::max(p, item.loads[1] - item.loads[0]);
    }
    // An empty level would otherwise leave the start value in the store.
    if (level.items.empty()) g = p = q = 0;
    const Text<11>& name = system && i <= kSystemRows ? rec.SystemRowName(i) : rec.WallName(std::min(i, kWalls));
    c.supports.push_back({i, std::string(name.trimmed())});
    const float values[3] = {g, p, q};
    for (int l = 1; l <= 3; ++l)
      c.reactions.push_back({i, l, 1, 1, static_cast<double>(values[l - 1]), "Last am Wandfu\xe1"});
  }
  return true;
}

bool WriteSupportReactions(const Mwein& rec, const std::filesystem::path& arb8, std::string* reason) {
  std::string bytes;
  std::string why;
  if (!ReadFile(arb8, bytes, &why)) {
    if (reason) *reason = "arb8: " + Utf8ToCp850(why);
    return false;
  }
  vexostore::LoadStoreContents c;
  if (!SupportReactions(rec, bytes, c, reason)) return false;
  const project::Compos& pos = project::compos();
  Text<2> drive;
  Text<38> project;
  std::int32_t number = 0;
  if (project::ReadCurrentProject(drive, project, number) == 1) c.project = std::string(project.trimmed());
  c.positionNumber = pos.number;
  c.positionName = std::string(pos.name.trimmed());
  Text<14> input, store;
  std::int32_t s = 0;
  project::Posnsr(pos.number, project::kInputFile, input, s);
  project::Posnsr(pos.number, project::kSupportReactions, store, s);
  if (s != 0) {
    if (reason) *reason = "kein Dateiname";
    return false;
  }
  const std::string dir = project::SlotPath(2);
  Text<25> date;
  tessera::modify_date(dir + std::string(input.trimmed()), date);
  c.inputDate = std::string(date.trimmed());
  const std::int16_t w = vexostore::WriteLoadStore(dir + std::string(store.trimmed()), c);
  if (w != 0) {
    if (reason) *reason = project::StoreStatusText(w);
    return false;
  }
  return true;
}

}  // namespace vx::masonry
