/*
 * Turns the position list into a file of candidates for one pattern and reads or writes single
 * entries of that file. Posss walks the list page by page with Porr, fetches the full record
 * behind a matching name with Plrr, lets ChoiceMatches decide by the position action and appends
 * what is left with WriteChoiceEntry. Encoding and decoding share one fixed record layout. Entries
 * go through the choice channel, so it has to be open before one is read or written.
 */
#include "project/position_choice.h"

#include "project/position_list.h"
#include "project/records.h"
#include "project/save_position.h"
#include "project/units.h"
#include "platform/tessera/tessera.h"
#include "runtime/fformat.h"

namespace vx::project {
namespace {

// Pads before cutting, so the result has exactly width characters even when the format yields no
// record; 7 with "(I5)" gives four blanks and the 7.
std::string Formatted(std::string_view format, std::int32_t v, std::size_t width) {
  const fmt::Written w = fmt::Write(format, {v});
  return std::string(w.records.empty() ? std::string_view() : std::string_view(w.records.front()))
      .append(width, ' ')
      .substr(0, width);
}

Text<16>& LastPattern() {
  static Text<16> p;
  return p;
}

}  // namespace

std::string EncodeChoiceEntry(const ChoiceEntry& e) {
  std::string rec;
  // The order of the appends sets the offsets at which DecodeChoiceEntry cuts: 16 + 5 + 5 + 2 + 8
  // = 36.
  rec.reserve(kChoiceRecordLength);
  rec += e.name.view();
  rec += Formatted("(I5)", e.number, 5);
  rec += e.code.view();
  rec += Formatted("(I2)", e.mark, 2);
  rec += e.text.view();
  return rec;
}

ChoiceEntry DecodeChoiceEntry(std::string_view record) {
  if (record.size() != kChoiceRecordLength) return {};
  ChoiceEntry e;
  std::int32_t number = 0;
  std::int32_t mark = 0;
  // Both numbers are converted before a field of e is filled, so a bad record gives a wholly blank
  // entry, not a half-filled one.
  if (!fmt::Read("(I5)", record.substr(16, 5), {&number}).ok() ||
      !fmt::Read("(I2)", record.substr(26, 2), {&mark}).ok())
    return {};
  e.name = Text<16>(record.substr(0, 16));
  e.number = number;
  e.code = Text<5>(record.substr(21, 5));
  e.mark = mark;
  e.text = Text<8>(record.substr(28, 8));
  return e;
}

void OpenChoiceFile(std::int32_t& status) {
  const std::string name(kChoiceFile);
  Openan(kChoiceChannel, status, static_cast<std::int32_t>(name.size()), name, kOpenUnknown, kUnformatted, kDirect,
         static_cast<std::int32_t>(kChoiceRecordLength), 4);
}

void ReadChoiceEntry(std::int32_t n, Text<5>& code, Text<16>& name, std::int32_t& mark, std::int32_t& number,
                     Text<8>& text) {
  std::string rec;
  ChoiceEntry e;
  if (ReadRecord(kChoiceChannel, n, rec).ok()) e = DecodeChoiceEntry(rec);
  code = e.code;
  name = e.name;
  mark = e.mark;
  number = e.number;
  text = e.text;
}

std::int32_t WriteChoiceEntry(std::int32_t n, const Text<5>& code, const Text<16>& name, std::int32_t mark,
                              std::int32_t number, const Text<8>& text) {
  ChoiceEntry e;
  e.code = code;
  e.name = name;
  e.mark = mark;
  e.number = number;
  e.text = text;
  const IoStatus w = WriteRecord(kChoiceChannel, n, EncodeChoiceEntry(e));
  return w.ok() ? 0 : static_cast<std::int32_t>(w.code);
}

bool ChoiceMatches(std::int32_t action, std::string_view callerCode, std::string_view positionCode,
                   std::string_view flags, std::int16_t value15, bool programKeepsNoInputFile) {
  const bool sameCode = Text<5>(positionCode) == callerCode;
  const bool hasInput = !flags.empty() && flags[0] == '1';
  switch (action) {
    case 3:
      return sameCode && (programKeepsNoInputFile || hasInput);
    case 4:
    case 5:
    case 6:
    case 7:
      return sameCode && hasInput && value15 == 0;
    default:
      return false;
  }
}

void Posss(const Text<5>& code, const Text<16>& pattern, bool& built, std::int32_t& count,
           const NameMatcher& matches) {
  // Only the pattern is compared and count keeps the caller's value; a caller that changes the
  // code or the action has to clear built to get a new list.
  if (built && LastPattern().view() == pattern.view()) return;
  const std::int32_t action = commal().positionAction;
  if (action != 4) {
    std::int32_t s = 0;
    OpenChoiceFile(s);
  }
  const bool ownList = action != 3 && action != 4;
  if (ownList) LoadPositionList(kListWriter);

  count = 0;
  std::array<Text<16>, 20> names;
  std::array<Text<5>, 20> codes;
  std::int32_t n = 0;
  for (std::int32_t page = 1; page <= commal().positionListPages; ++page) {
    Porr(page, kPositionListUnit, names, codes);
    for (std::size_t e = 0; e < names.size(); ++e) {
      // Free and rejected entries count too, so n stays the position number: the first entry of
      // page 2 is 21.
      ++n;
      if (names[e] == kFreeEntryMark || !matches(names[e].view(), pattern.view())) continue;
      Text<20> flags;
      std::array<std::int16_t, 15> values{};
      std::array<float, 15> reals{};
      Text<50> text1;
      Text<50> text2;
      Text<34> state;
      Text<16> name;
      Text<5> pcode;
      Plrr(n, kPositionListUnit, flags, values, reals, text1, text2, state, name, pcode);
      if (!ChoiceMatches(action, code.view(), pcode.view(), flags.view(), values[14], ProgramKeepsNoInputFile()))
        continue;
      if (WriteChoiceEntry(count + 1, pcode, name, 0, n, Text<8>()) != 0) {
        // A list that cannot hold the positions offers what it holds.
        tessera::Error_Message("Die Auswahlliste " + UnitName(kChoiceChannel) +
                               " kann nicht geschrieben werden.");
        // The break leaves only the inner loop; setting page to the last one ends the outer loop
        // as well.
        page = commal().positionListPages;
        break;
      }
      ++count;
    }
  }

  if (ownList) ReleasePositionList(kListWriter);
  built = true;
  LastPattern() = pattern;
}

}  // namespace vx::project
