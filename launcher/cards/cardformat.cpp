/*
 * Converts launcher cards between their INI text and CardData, and lays out item captions.
 * ReadCard takes the page section first, whose item list names the sections to read, and
 * ReadItemSection fills one item from each of them. WriteCard goes the other way and numbers the
 * sections anew. Reading is lenient: numbers that are missing or malformed become 0, and missing
 * texts get defaults. The caption functions depend only on measurements that the caller supplies.
 */
#include "launcher/cards/cardformat.h"

#include <climits>

#include "launcher/names.h"
#include "launcher/strings.h"
#include "runtime/text.h"

namespace vx::launcher {
namespace {

constexpr std::string_view kRectSeparators = " ,;";
// The point separates here as well, so "1.0" in a RUN value is the two numbers 1 and 0.
constexpr std::string_view kRunSeparators = " .,;";

std::string Key(unsigned id) { return std::string(StringText(id)); }

// Reads an optional sign and digits and stops at the first other character: "12abc" gives 12 and
// "abc" gives 0.
std::int32_t LeadingInt(std::string_view s) {
  std::size_t i = 0;
  while (i < s.size() && (s[i] == ' ' || s[i] == '\t')) ++i;
  bool neg = false;
  if (i < s.size() && (s[i] == '+' || s[i] == '-')) neg = s[i++] == '-';
  long long v = 0;
  for (; i < s.size() && s[i] >= '0' && s[i] <= '9'; ++i) {
    v = v * 10 + (s[i] - '0');
    // Capping at INT_MAX + 1 in every round keeps v from overflowing on long digit strings and
    // still lets -2147483648 through; the positive side is cut to INT_MAX below.
    if (v > static_cast<long long>(INT_MAX) + 1) v = static_cast<long long>(INT_MAX) + 1;
  }
  if (neg) v = -v;
  if (v > INT_MAX) v = INT_MAX;
  return static_cast<std::int32_t>(v);
}

// Keeps the low byte instead of clamping: 256 becomes 0 and -1 becomes 255.
std::uint8_t Low8(std::int32_t v) { return static_cast<std::uint8_t>(static_cast<std::uint32_t>(v) & 0xFFu); }

// No value means that the colour is not set, while a short one such as "10,20" is a colour with
// blue 0.
std::optional<Rgb> ReadColour(const vx::IniFile& ini, unsigned key) {
  auto v = ReadValue(ini, StringText(IDS_PAGE), StringText(key));
  if (!v) return std::nullopt;
  auto n = SplitNumbers(*v, kRectSeparators);
  return Rgb{Low8(NumberAt(n, 0)), Low8(NumberAt(n, 1)), Low8(NumberAt(n, 2))};
}

std::string ColourText(const Rgb& c) {
  return std::to_string(c.r) + "," + std::to_string(c.g) + "," + std::to_string(c.b);
}

// An empty value also gets the default, because ReadValue does not tell empty from missing.
std::string ValueOr(const vx::IniFile& ini, std::string_view section, unsigned key, std::string def) {
  auto v = ReadValue(ini, section, StringText(key));
  return v ? *v : def;
}

}  // namespace

// A run of separators counts as one, so a field cannot be left empty: "1,,2" gives 1 and 2, not 1,
// 0 and 2.
std::vector<std::int32_t> SplitNumbers(std::string_view value, std::string_view separators) {
  std::vector<std::int32_t> out;
  std::size_t i = 0;
  while (i < value.size()) {
    while (i < value.size() && separators.find(value[i]) != std::string_view::npos) ++i;
    if (i >= value.size()) break;
    std::size_t j = i;
    while (j < value.size() && separators.find(value[j]) == std::string_view::npos) ++j;
    out.push_back(LeadingInt(value.substr(i, j - i)));
    i = j;
  }
  return out;
}

std::int32_t NumberAt(const std::vector<std::int32_t>& numbers, std::size_t i) {
  return i < numbers.size() ? numbers[i] : 0;
}

std::optional<std::string> ReadValue(const vx::IniFile& ini, std::string_view section,
                                     std::string_view key) {
  auto v = ini.get(section, key);
  if (!v || v->empty()) return std::nullopt;
  if (v->size() > kMaxValue) {
    std::size_t n = kMaxValue;
    // Never leave half a UTF-8 character at the cut.
    while (n > 0 && (static_cast<unsigned char>((*v)[n]) & 0xC0) == 0x80) --n;
    v->resize(n);
  }
  return v;
}

// Valid UTF-8 is returned unchanged. One bad sequence makes the whole text count as Windows-1252,
// so a lone byte E4 becomes the two bytes C3 A4.
std::string TextAsUtf8(std::string_view bytes) {
  bool valid = true;
  for (std::size_t i = 0; i < bytes.size() && valid;) {
    std::size_t start = i;
    char32_t u = vx::NextUtf8(bytes, i);
    // U+FFFD marks a decoding error unless the text really contains that character, which its own
    // three bytes show.
    if (u == U'\uFFFD' && bytes.substr(start, i - start) != "\xEF\xBF\xBD") valid = false;
    // A decoder that does not advance would otherwise keep this loop running forever.
    if (i == start) valid = false;
  }
  if (valid) return std::string(bytes);
  std::string out;
  out.reserve(bytes.size() + bytes.size() / 4);
  for (unsigned char c : bytes) vx::AppendUtf8(out, vx::Cp1252ToUnicode(c));
  return out;
}

// No field gives the default flags, but a field with an unlisted value gives nullopt, so a caller
// can tell the two apart. RunFlagsFromOsField merges them again.
std::optional<RunFlags> RunFlagsOfKind(std::optional<std::uint32_t> osField) {
  if (!osField) return RunFlags{};
  switch (*osField) {
    case 0x1: case 0x2: case 0x10000: case 0x10001: case 0x20000: case 0x20002:
      return RunFlags{1, 0};
    case 0x0: case 0x3: case 0x4: case 0x10004: case 0x30000: case 0x30003: case 0x40000: case 0x40004:
      return RunFlags{0, 1};
    default:
      return std::nullopt;
  }
}

RunFlags RunFlagsFromOsField(std::optional<std::uint32_t> osField) {
  return RunFlagsOfKind(osField).value_or(RunFlags{});
}

std::string ItemSectionName(int k) {
  std::string f(StringText(IDS_ITEM_SECTION));  // "ITEM_%d"
  // The last two characters, "%d", are replaced by the number: 3 gives "ITEM_3".
  return f.substr(0, f.size() - 2) + std::to_string(k);
}

// The command line has to be read before RUN, since an empty RUN value passes it to osField.
ItemData ReadItemSection(const vx::IniFile& ini, std::string_view section, const OsFieldOf& osField) {
  ItemData it;
  it.description = ValueOr(ini, section, IDS_DESCRIPTION, std::string(section));
  it.commandLine = ValueOr(ini, section, IDS_COMMAND_LINE, "");
  it.workingDirectory = ValueOr(ini, section, IDS_WORKING_DIRECTORY, "");
  it.parameter = ValueOr(ini, section, IDS_PARAMETER, "");
  it.iconFile = ValueOr(ini, section, IDS_ICON_FILE, "");
  if (auto v = ReadValue(ini, section, StringText(IDS_ICON_NUMBER)))
    it.iconNumber = static_cast<std::uint32_t>(LeadingInt(*v));
  if (auto v = ReadValue(ini, section, StringText(IDS_FOCUS))) it.focus = LeadingInt(*v);
  if (auto v = ReadValue(ini, section, StringText(IDS_RECTANGLE))) {
    auto n = SplitNumbers(*v, kRectSeparators);
    for (std::size_t i = 0; i < 4; ++i) it.rect[i] = NumberAt(n, i);
  }
  // RUN: missing gives the defaults; present and empty asks the program file.
  auto run = ini.get(section, StringText(IDS_RUN));
  if (run && run->empty()) {
    it.run = RunFlagsFromOsField(osField ? osField(it.commandLine) : std::nullopt);
  } else if (run) {
    auto n = SplitNumbers(run->substr(0, std::min(run->size(), kMaxValue)), kRunSeparators);
    it.run = {NumberAt(n, 0), NumberAt(n, 1)};
  }
  // Applies to every source of the flags: an item that is not 16-bit has separate memory even if
  // RUN says "0,0".
  if (it.run.b16Bit == 0) it.run.separateMemory = 1;
  return it;
}

void WriteItemSection(vx::IniFile& ini, int k, const ItemData& it) {
  const std::string s = ItemSectionName(k);
  ini.set(s, StringText(IDS_DESCRIPTION), it.description);
  ini.set(s, StringText(IDS_COMMAND_LINE), it.commandLine);
  ini.set(s, StringText(IDS_WORKING_DIRECTORY), it.workingDirectory);
  ini.set(s, StringText(IDS_PARAMETER), it.parameter);
  ini.set(s, StringText(IDS_ICON_FILE), it.iconFile);
  ini.set(s, StringText(IDS_ICON_NUMBER), std::to_string(static_cast<std::int32_t>(it.iconNumber)));
  ini.set(s, StringText(IDS_FOCUS), std::to_string(it.focus));
  ini.set(s, StringText(IDS_RECTANGLE),
          std::to_string(it.rect[0]) + "," + std::to_string(it.rect[1]) + "," +
              std::to_string(it.rect[2]) + "," + std::to_string(it.rect[3]));
  ini.set(s, StringText(IDS_RUN), std::to_string(it.run.b16Bit) + "," + std::to_string(it.run.separateMemory));
}

// The first number is the item count plus one: "3;1;2" gives sections 1 and 2, and "1" gives none.
// Surplus numbers are ignored, and a list that is too short gives fewer items.
std::vector<std::int32_t> ItemSections(std::string_view itemValue) {
  auto n = SplitNumbers(itemValue, kRectSeparators);
  std::vector<std::int32_t> out;
  // Must come before the subtraction below, where a count of 0 or less would become a huge
  // unsigned number.
  if (n.empty() || n[0] < 2) return out;
  const std::size_t want = static_cast<std::size_t>(n[0]) - 1;
  for (std::size_t i = 1; i < n.size() && out.size() < want; ++i) out.push_back(n[i]);
  return out;
}

CardData ReadCard(const vx::IniFile& ini, std::string_view fileName, const OsFieldOf& osField) {
  CardData card;
  const std::string_view page = StringText(IDS_PAGE);
  if (auto v = ReadValue(ini, page, StringText(IDS_SIZE))) {
    auto n = SplitNumbers(*v, kRectSeparators);
    card.width = NumberAt(n, 0);
    card.height = NumberAt(n, 1);
  }
  card.title = ValueOr(ini, page, IDS_TITLE, BaseName(fileName));
  card.colorTitle = ReadColour(ini, IDS_COLOR_TITLE);
  card.colorPage = ReadColour(ini, IDS_COLOR_PAGE);
  std::string itemKey = Key(IDS_ITEM_SECTION);
  itemKey.resize(itemKey.size() - 3);  // "ITEM_%d" -> "ITEM"
  auto v = ReadValue(ini, page, itemKey);
  // A missing list is read as "1", a card without items. Sections are read in the order of the
  // list, which may have gaps.
  for (std::int32_t k : ItemSections(v ? *v : "1"))
    card.items.push_back(ReadItemSection(ini, ItemSectionName(k), osField));
  return card;
}

// Items are numbered by their place in the vector, not by the section they came from. Unset
// colours are written as a default Rgb, so they are set when the card is read back.
vx::IniFile WriteCard(const CardData& card) {
  vx::IniFile ini;
  const std::string_view page = StringText(IDS_PAGE);
  ini.set(page, StringText(IDS_SIZE), std::to_string(card.width) + "," + std::to_string(card.height));
  ini.set(page, StringText(IDS_TITLE), card.title);
  ini.set(page, StringText(IDS_COLOR_TITLE), ColourText(card.colorTitle.value_or(Rgb{})));
  ini.set(page, StringText(IDS_COLOR_PAGE), ColourText(card.colorPage.value_or(Rgb{})));
  const int n = static_cast<int>(card.items.size());
  for (int i = 0; i < n; ++i) WriteItemSection(ini, i + 1, card.items[static_cast<std::size_t>(i)]);
  // Two items give "3;1;2", the form that ItemSections expects.
  std::string list = std::to_string(n + 1);
  for (int i = 1; i <= n; ++i) list += ";" + std::to_string(i);
  std::string itemKey = Key(IDS_ITEM_SECTION);
  itemKey.resize(itemKey.size() - 3);
  ini.set(page, itemKey, list);
  return ini;
}

// A caption narrower than 96 is returned whole, whatever its number of characters. Otherwise at
// most 20 characters are kept and dropped one by one until the text with its dots fits.
std::string FitCaption(const std::string& caption, const TextWidth& width) {
  if (width(caption) < 96) return caption;
  // Byte offsets of the first 20 characters.
  std::vector<std::size_t> ends;
  for (std::size_t i = 0; i < caption.size() && ends.size() < 20;) {
    vx::NextUtf8(caption, i);
    ends.push_back(i);
  }
  for (std::size_t n = ends.size();; --n) {
    std::string s = caption.substr(0, n ? ends[n - 1] : 0) + "...";
    // n of 0 returns the bare dots even if they are too wide; this ends the loop before the
    // unsigned n could wrap around.
    if (n == 0 || width(s) < 96) return s;
  }
}

// Returns left, top, right and bottom of a box centred in a cell 100 wide at L. With L and T 0 and
// a text of 40 by 16, right is 42, bottom 48 and d 31, which gives 29, 32, 73, 50.
CaptionBox CaptionRect(int L, int T, int textWidth, int textHeight) {
  const int right = 2 + textWidth;
  const int bottom = 32 + textHeight;
  const int d = (100 - right) / 2 + L + 2;
  return {d - 2, 32 + T, right + d, bottom + T + 2};
}

}  // namespace vx::launcher
