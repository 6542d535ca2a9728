/*
 * Copies one pull-down definition of the loaded mask into the list record that the next field
 * works on. Place, size and kind go over first; then the key columns of each entry are cut out of
 * its text and read as the number that the list is searched by.
 */
#include "input/draw/pull_definition.h"

#include <algorithm>
#include <string>

#include "runtime/fformat.h"

namespace vx::input {

bool ActivatePullDefinition(std::int32_t n, const PullDefinitions& pulls, Mpull& list) {
  if (n == 0) return true;
  if (n == 101) {
    list.yesNo = 1;
    return true;
  }
  if (n < 1 || n > kPullDefinitions) return false;
  const PullDefinition& d = pulls.defs[static_cast<std::size_t>(n - 1)];
  const std::int32_t count = std::clamp<std::int32_t>(d.count, 0, kMaskLines);
  const std::int32_t width = std::clamp<std::int32_t>(d.width, 0, kPullEntryWidth);
  list.listRow = d.row;
  list.listColumn = d.column;
  list.count = count;
  list.width = width;
  list.workingKind = d.kind;
  list.definedKind = d.kind;

  // The key word packs first column and length: 302 gives kp = 3 and kl = 2, so columns 3 and 4.
  const std::int32_t kp = d.key / 100;
  const std::int32_t kl = d.key - 100 * kp;
  // The key columns kp .. kp + kl - 1, kept inside the line.
  const std::int32_t first = std::max<std::int32_t>(kp, 1);
  const std::int32_t last = std::min<std::int32_t>(kp + kl - 1, kMaskLineWidth);
  for (std::int32_t s = 0; s < count; ++s) {
    const auto i = static_cast<std::size_t>(s);
    const std::string_view entry = d.entries[i].view();
    list.entryTexts[i].assign(entry.substr(0, kPullEntryWidth));
    if (kl <= 0) {
      list.values[i] = 0;
      list.entryWords[i] = d.key;
      continue;
    }
    const std::string_view key =
        first <= last ? entry.substr(static_cast<std::size_t>(first - 1), static_cast<std::size_t>(last - first + 1))
                      : std::string_view();
    std::int32_t v = 0;
    // BN skips blanks, so " 7" reads as 7. For a key that is no number the key word becomes the
    // value, which Lmpuls divides by 100 to find the key letters.
    if (key.empty() || fmt::Read("(BN,I" + std::to_string(key.size()) + ")", key, {&v}).ok()) {
      list.values[i] = static_cast<float>(v);
      list.entryWords[i] = d.key;
    } else {
      list.values[i] = static_cast<float>(d.key);
      const std::string_view behind = entry.substr(static_cast<std::size_t>(width));
      list.valueTexts[i].assign(Trimmed(behind).empty() ? key : behind);
    }
  }
  // All copied rows stay filled; just the window count shrinks.
  if (d.shown != 0) list.count = std::clamp<std::int32_t>(d.shown, 0, count);
  return true;
}

}  // namespace vx::input
