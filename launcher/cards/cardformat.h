// The card file (".MDL" and the start-up card): a private-profile file with
// the section "PAGE" and one section "ITEM_k" per program item. Reading and
// writing of the values, free of Qt so that a fuzz target can drive it.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/ini.h"

namespace vx::launcher {

// Values are read into a buffer of 1028 characters: at most 1027 bytes.
inline constexpr std::size_t kMaxValue = 1027;

// Decimal numbers of a value split at any of the separator characters; each
// part is read as its leading integer (0 when it has none), as atoi does.
std::vector<std::int32_t> SplitNumbers(std::string_view value, std::string_view separators);
// The i-th number, 0 when the value has fewer.
std::int32_t NumberAt(const std::vector<std::int32_t>& numbers, std::size_t i);

// A value of the file, cut to kMaxValue bytes; nullopt when the key is
// missing or its value empty (the key then takes its default).
std::optional<std::string> ReadValue(const vx::IniFile& ini, std::string_view section,
                                     std::string_view key);

// File bytes as UTF-8 text: valid UTF-8 stays, anything else is taken as
// Windows-1252.
std::string TextAsUtf8(std::string_view bytes);

struct Rgb {
  std::uint8_t r = 0, g = 0, b = 0;
  bool operator==(const Rgb&) const = default;
};

struct RunFlags {
  std::int32_t b16Bit = 0;
  std::int32_t separateMemory = 1;
  bool operator==(const RunFlags&) const = default;
};

// The run flags of a program from the operating-system field of its version
// information; nullopt (no version information) gives 0 and 1.
RunFlags RunFlagsFromOsField(std::optional<std::uint32_t> osField);
// The same, but nullopt for a kind that is neither a 16-bit nor a 32-bit one
// (a browsed program of such a kind keeps the item's flags).
std::optional<RunFlags> RunFlagsOfKind(std::optional<std::uint32_t> osField);

struct ItemData {
  std::string commandLine, description, workingDirectory, parameter, iconFile;
  std::uint32_t iconNumber = 0;
  std::int32_t focus = 0;
  std::array<std::int32_t, 4> rect{0, 0, 100, 100};  // left, top, right, bottom
  RunFlags run;
};

// The operating-system field of a file's version information, for the run
// flags of an item whose RUN key is present and empty.
using OsFieldOf = std::function<std::optional<std::uint32_t>(const std::string& file)>;

ItemData ReadItemSection(const vx::IniFile& ini, std::string_view section, const OsFieldOf& osField);
void WriteItemSection(vx::IniFile& ini, int k, const ItemData& item);

struct CardData {
  std::int32_t width = 500, height = 1000;
  std::string title;
  std::optional<Rgb> colorTitle, colorPage;  // nullopt: the button-face colour
  std::vector<ItemData> items;
};

// "ITEM_%d" with k.
std::string ItemSectionName(int k);
// The section numbers listed by an ITEM value (count first, at most count-1 numbers).
std::vector<std::int32_t> ItemSections(std::string_view itemValue);
// Reads a card; fileName gives the default title (its base name).
CardData ReadCard(const vx::IniFile& ini, std::string_view fileName, const OsFieldOf& osField);
// The whole new text of a card file, in the writer's order.
vx::IniFile WriteCard(const CardData& card);

// The caption under an icon: whole when its one-line width is below 96
// pixels, else its first 20 characters + "...", one character fewer while
// the width is still 96 or more, down to "..." alone.
using TextWidth = std::function<int(const std::string& utf8)>;
std::string FitCaption(const std::string& caption, const TextWidth& width);

struct CaptionBox {
  int left, top, right, bottom;
  bool operator==(const CaptionBox&) const = default;
};
// The caption rectangle of an item whose cell starts at (L, T), for a caption
// measured textWidth x textHeight in the box left 2, top 32.
CaptionBox CaptionRect(int L, int T, int textWidth, int textHeight);

}  // namespace vx::launcher
