/*
 * Builds the kernel's keyword text line by line from the input record, using mask lines both as
 * fixed keywords and as number formats. Mwdata loads the bound loads, the record and the masks,
 * lets a Writer produce the whole text in memory, and replaces the input file at the very end.
 * Inside the Writer, the first failure is kept and turns later output calls into no-ops, so most
 * steps need no check of their own. The current mask pointer decides what a line number means, and
 * Run switches it between the head, the wall blocks and the order list.
 */
#include "masonry/calc/keyword_writer.h"

#include <cmath>
#include <cstdlib>
#include <utility>

#include "input/mask_file.h"
#include "masonry/input/arb1.h"
#include "masonry/input/rules.h"
#include "project/load_bindings.h"
#include "runtime/atomic_file.h"
#include "runtime/fformat.h"
#include "runtime/text.h"

namespace vx::masonry {

void ClassifyMaterial(int& stoneCode, int& mortarCode, int& classIndex, int type, int byClass,
                      std::string_view classText, int stoneClass, int mortarGroup) {
  classIndex = 0;
  if (type == 2 && byClass == 1) {
    // 100 stands until a table entry matches.
    classIndex = 100;
    // The comparison is exact over five characters, blanks included: "M 11" is padded to "M 11 "
    // and gives 8, while "M 9" becomes "M 9  ", differs from "M  9 " and stays at 100.
    std::string t(classText.substr(0, 5));
    t.resize(5, ' ');
    for (int i = 0; i < 12; ++i)
      if (t == kMasonryClasses[i]) {
        classIndex = i + 1;
        break;
      }
  }
  stoneCode = Mwimsfk(stoneClass);
  if (stoneCode == 0) stoneCode = 100;
  mortarCode = mortarGroup;
  if (mortarGroup == 0) mortarCode = 200;
  else if (mortarGroup == -1) mortarCode = 100;
}

// The match is case-sensitive: 'e' gives 2, 'E' gives 0.
int WallCategory(int type, char code) {
  if (type != -1) return 0;
  static constexpr std::string_view kCodes = "Iez";
  const std::size_t p = code == '\0' ? std::string_view::npos : kCodes.find(code);
  return p == std::string_view::npos ? 0 : static_cast<int>(p) + 1;
}

std::vector<std::string> MaskTextLines(const std::vector<std::string>& fileLines, int number) {
  input::LoadedMask loaded;
  input::PullDefinitions pulls;
  const input::MaskScan scan = input::ScanMask(input::LinesSource(fileLines), number, loaded, pulls);
  if (scan.outcome != input::MaskOutcome::kComplete) return {};
  std::vector<std::string> lines;
  // Copied into strings because the loaded mask is local and ends with this function.
  for (const auto& l : loaded.lines) lines.emplace_back(l.view());
  return lines;
}

namespace {

using fmt::Value;

// Lines count from 1. A number outside the mask gives an empty view, which WriteMaskLine reports
// as a missing line.
std::string_view Line(const std::vector<std::string>& mask, int n) {
  if (n < 1 || static_cast<std::size_t>(n) > mask.size()) return {};
  return mask[static_cast<std::size_t>(n - 1)];
}

std::string Letter(char c) { return std::string(1, c); }

// The end-slab letter as the kernel takes it: "N" (no slab) counts as "K".
std::string SlabLetter(char c) { return Letter(c == 'N' ? 'K' : c); }

// Going through unsigned char keeps values above 127 positive: a stored 200 is written as 200, not
// -56.
int Byte(char c) { return static_cast<unsigned char>(c); }

// Serves one run: Run moves the collected lines out. The record, masks and bound-value source are
// held by reference and must outlive it.
class Writer {
 public:
  Writer(Mwein& rec, const KeywordMasks& masks, const BoundValueSource& bound)
      : r_(rec), masks_(masks), bound_(bound) {}

  KeywordText Run() {
    KeywordText out;
    const bool system = r_.InputMode() == 1;
    const int walls = r_.WallCount();
    // The counts become loop limits and table indexes below, so they are checked before anything
    // is read by them.
    if (walls < 1 || walls > kWalls) {
      out.message = "Die Eingabe enth\x84lt " + std::to_string(walls) + " W\x84nde (1 bis 10).";
      return out;
    }
    const int order = system ? r_.SystemRowCount() : 0;
    if (order < 0 || order > kSystemRows) {
      out.message = "Die Eingabe enth\x84lt " + std::to_string(order) + " Eintr\x84ge der Wandfolge (0 bis 10).";
      return out;
    }
    mask_ = &masks_.mask10;
    WriteMaskLine(1);
    Values(2, {r_.InputMode(), walls, order}, "AL");
    mask_ = &masks_.mask11;
    for (int w = 1; w <= walls && ok_; ++w) Wall(w, system);
    mask_ = &masks_.mask10;
    if (ok_ && order > 0) {
      WriteMaskLine(3);
      for (int k = 1; k <= order && ok_; ++k) OrderLine(k);
    }
    if (ok_) WriteMaskLine(5);
    out.ok = ok_;
    out.message = message_;
    // Text and lines are handed out on success alone, so a caller does not get a partial text. The
    // text is joined first, because the lines are moved away afterwards.
    if (ok_) {
      for (const auto& l : lines_) out.text += l + "\r\n";
      out.lines = std::move(lines_);
    }
    return out;
  }

  // Text line n of the loaded mask as one record (the keyword lines).
  void WriteMaskLine(int n) {
    if (!ok_) return;
    const std::string_view l = Trimmed(Line(*mask_, n));
    // A blank mask line counts as missing, since an empty keyword line would leave the values
    // after it without their keyword.
    if (l.empty()) return Fail("Die Maske " + MaskNumber() + " der Datei \"mwaus.msk\" hat keine Zeile " +
                               std::to_string(n) + ".");
    lines_.emplace_back(l);
  }

  // The two value lines of the head (q = 1, OB) or the foot (q = 2, UN) of a
  // separate wall. The foot loads are the kernel's own result: 0 here.
  void WriteEndLine(int w, int q) {
    if (!ok_) return;
    int stone = 0, mortar = 0, cls = 0;
    // The wall's own type and class flag decide how the neighbour is read; the class text,
    // strength class and mortar group are the neighbour's.
    ClassifyMaterial(stone, mortar, cls, r_.WallType(w), r_.ClassTextFlag(w), r_.NeighbourClassText(q, w).view(),
                     r_.NeighbourClass(q, w), r_.NeighbourGroup(q, w));
    // The zeros go into the record itself before Values reads it, so the caller's record changes
    // too.
    if (q == 2) {
      r_.NeighbourValue13(2, w) = 0;
      r_.NeighbourValue14(2, w) = 0;
      r_.LoadOffset(2, w) = 0;
    }
    const std::string left = SlabLetter(r_.NeighbourCodeA(q, w));
    const std::string right = SlabLetter(r_.NeighbourCodeB(q, w));
    Values(13,
           {stone, cls, mortar, r_.NeighbourPercent(q, w), r_.NeighbourValue13(q, w), r_.NeighbourValue14(q, w),
            r_.LoadOffset(q, w), left, right, r_.NeighbourHeight(q, w), r_.NeighbourThickness(q, w),
            r_.CeilingThickness(q, w), r_.NeighbourValue8(q, w), r_.NeighbourValue9(q, w), r_.NeighbourValue5(q, w),
            r_.NeighbourValue7(q, w), r_.NeighbourValue6(q, w), r_.NeighbourValue4(q, w)},
           q == 1 ? "OB" : "UN", w);
  }

 private:
  std::string MaskNumber() const { return mask_ == &masks_.mask10 ? "10" : "11"; }
  std::string WallText(int w) const {
    return "Wand " + std::to_string(w) + " (" + std::string(r_.WallName(w).trimmed()) + ")";
  }

  // Keeps the first message, which names the cause. Messages are CP850 bytes, so texts that arrive
  // as UTF-8 are converted before they are added.
  void Fail(std::string message) {
    if (!ok_) return;
    ok_ = false;
    message_ = std::move(message);
  }

  // One value line (or two, after a "/") of mask line n; a field of
  // asterisks or a failed format stops the text with a message.
  void Values(int n, std::initializer_list<Value> values, std::string_view keyword, int wall = 0) {
    if (!ok_) return;
    const std::string where = (wall > 0 ? WallText(wall) + ", " : std::string()) + "Zeile " + std::string(keyword);
    // Checked before formatting, so that an infinity or NaN is reported as such and does not reach
    // the text as letters or a filled field.
    for (const Value& v : values) {
      const auto& x = v.get();
      const bool finite = std::holds_alternative<float>(x)    ? std::isfinite(std::get<float>(x))
                          : std::holds_alternative<double>(x) ? std::isfinite(std::get<double>(x))
                                                              : true;
      if (!finite) return Fail("Ein Wert ist keine Zahl: " + where + ".");
    }
    const std::string_view format = Line(*mask_, n);
    const fmt::Written written = fmt::Write(format, values);
    if (!written.status.ok())
      return Fail("Der Stichworttext kann nicht geschrieben werden: " + where + ", Maske " + MaskNumber() +
                  " Zeile " + std::to_string(n) + ": " + Utf8ToCp850(written.status.message()));
    for (const std::string& record : written.records) {
      std::string rest(Trimmed(record));
      // The name fields may hold any character; the numbers never hold "*".
      std::string numbers = rest;
      // Cuts the name out of the copy that is tested, leaving the written line whole: in a WA line
      // the 11 characters after the first five, in an LA line the first 11.
      if (keyword == "WA" && numbers.size() > 5) numbers.replace(5, std::min<std::size_t>(11, numbers.size() - 5), "");
      if (keyword == "LA") numbers.erase(0, std::min<std::size_t>(11, numbers.size()));
      if (numbers.find("**") != std::string::npos)
        return Fail("Ein Wert passt nicht in sein Feld: " + where + ".");
      if (rest.size() >= 80) return Fail("Die Zeile ist zu lang: " + where + ".");
      // Records stored before a later one fails need no removal, because Run drops the lines after
      // a failure.
      lines_.push_back(std::move(rest));
    }
  }

  // Writes one wall's block in a fixed order. For separate walls the cross-wall, opening and
  // ceiling counts are taken as 0 whatever the record holds; head and foot lines take their place.
  void Wall(int w, bool system) {
    const int type = r_.WallType(w);
    const int crossWalls = system ? r_.CrossWallCount(w) : 0;
    const int openings = system ? r_.OpeningCount(w) : 0;
    const int ceilings = system ? r_.SupportCount(w) : 0;
    const int loads = r_.LoadCount(w);
    if (crossWalls < 0 || crossWalls > kCrossWallRows || openings < 0 || openings > kOpeningRows ||
        ceilings < 0 || ceilings > kSupportRows || loads < 0 || loads > kLoadRows)
      return Fail("Die Z\x84hler der " + WallText(w) + " liegen au\xe1\x65rhalb ihrer Tabellen.");
    Values(1, {r_.WallName(w)}, "WA", w);
    WriteMaskLine(2);
    // Type -1 is written as 0 and told apart by the last value: type -1 with code 'z' gives 0 and
    // category 3.
    Values(3,
           {type == -1 ? 0 : type, r_.WallLength(w), r_.WallHeight(w), r_.WallThickness(w), crossWalls, openings,
            ceilings, loads, WallCategory(type, r_.Code(w))},
           "GE", w);
    if (crossWalls > 0) CrossWalls(w, crossWalls);
    if (openings > 0) {
      WriteMaskLine(6);
      // Holds the far edge of the previous opening. With gaps 1.0 and 0.8 and a first width of
      // 1.2, the openings start at 1.0 and, from s = 2.2, at 3.0.
      float s = 0;
      for (int j = 1; j <= openings; ++j) {
        const float gap = r_.OpeningPier(j, w);
        Values(7,
               {s + gap, r_.WallHeight(w) - r_.OpeningSill(j, w) - r_.OpeningHeight(j, w), r_.OpeningWidth(j, w),
                r_.OpeningHeight(j, w), r_.LintelBearing(j, w)},
               "OE", w);
        s += gap + r_.OpeningWidth(j, w);
      }
    }
    int stone = 0, mortar = 0, cls = 0;
    ClassifyMaterial(stone, mortar, cls, type, r_.ClassTextFlag(w), r_.MasonryClassText(w).view(),
                     r_.UnitStrengthClass(w), r_.MortarGroup(w));
    WriteMaskLine(8);
    // A value of 1 adds the KE lines. For a separate wall, any value but 0 also leaves out the
    // foot lines.
    const int basement = r_.EarthSwitch(w);
    // The 2.0 and 2.5 are constants and do not come from the record.
    Values(9, {stone, cls, mortar, r_.UnitType(w), r_.SpreadAngle(w), 2.0f, 2.5f, basement}, "AN", w);
    if (basement == 1) {
      WriteMaskLine(10);
      Values(11, {r_.EarthSideValue(w), r_.EarthAngle(w), r_.GroundLoad(w), r_.FillHeight(w)}, "KE", w);
    }
    if (!system) {
      WriteMaskLine(12);
      WriteEndLine(w, 1);
    }
    WriteMaskLine(14);
    // Both forms use the same mask line, with four values for a system and five for separate
    // walls. The two bytes of wall w lie at 2w-1 and 2w, so wall 2 reads 3 and 4.
    if (system)
      Values(15, {r_.WallWord22(w), r_.WallWord23(w), r_.WallWord24(w), r_.WallPercent(w)}, "NA", w);
    else
      Values(15,
             {r_.WallWord22(w), r_.WallWord23(w), r_.WallWord24(w), Byte(r_.WallPercentPair(2 * w - 1)),
              Byte(r_.WallPercentPair(2 * w))},
             "NA", w);
    if (!system && basement == 0) {
      WriteMaskLine(16);
      WriteEndLine(w, 2);
    }
    if (loads > 0) {
      WriteMaskLine(17);
      for (int j = 1; j <= loads && ok_; ++j) Load(w, j);
    }
    if (ceilings > 0) {
      WriteMaskLine(19);
      // The sign of SupportValue6 is dropped; the kernel text gets its magnitude.
      for (int j = 1; j <= ceilings; ++j)
        Values(20,
               {Letter(r_.SupportSide(j, w)), r_.SupportValue3(j, w), r_.SupportValue7(j, w), r_.SupportValue1(j, w),
                r_.SupportValue2(j, w), Letter(r_.SupportCodes(1, j, w)), Letter(r_.SupportCodes(2, j, w)),
                Letter(r_.SupportCodes(3, j, w)), Letter(r_.SupportCodes(4, j, w)), r_.SupportStart(j, w),
                r_.SupportLength(j, w), std::fabs(r_.SupportValue6(j, w))},
               "DE", w);
    }
  }

  // The rows of the first run, then those of the second: x runs from 0 in
  // each run, by gap and width.
  void CrossWalls(int w, int count) {
    WriteMaskLine(4);
    int written = 0;
    for (int run = 1; run <= 2 && ok_; ++run) {
      const auto& rows = run == 1 ? r_.CrossWallRowsLeft : r_.CrossWallRowsRight;
      const int first = rows(1, w), last = rows(2, w);
      // A first row of 0 or less means that this run is empty.
      if (first <= 0) continue;
      // Both ends are checked before the rows are read, as they come straight from the record.
      if (last > kCrossWallRows || last < first)
        return Fail("Die Querwandfolge " + std::to_string(run) + " der " + WallText(w) +
                    " nennt die Zeilen " + std::to_string(first) + " bis " + std::to_string(last) + ".");
      // Restarts at 0 for each run, so positions in the second run do not continue from the first.
      float s = 0;
      for (int j = first; j <= last; ++j) {
        const float gap = r_.CrossWallDistance(j, w);
        Values(5,
               {Letter(r_.CrossWallSide(j, w)), s + gap, r_.CrossWallThickness(j, w), r_.CrossWallBefore(j, w),
                r_.CrossWallAfter(j, w)},
               "QU", w);
        s += gap + r_.CrossWallThickness(j, w);
        ++written;
      }
    }
    // The GE line has already announced this count, so the QU lines must agree with it. With a
    // count of 3, runs 1 to 2 and 3 to 3 fit, while 1 to 2 and 2 to 3 give four lines and fail.
    if (ok_ && written != count)
      Fail("Die " + WallText(w) + " z\x84hlt " + std::to_string(count) + " Querw\x84nde, ihre Folgen nennen " +
           std::to_string(written) + ".");
  }

  void Load(int w, int j) {
    // Local copies take the bound values, so the record keeps the loads as they were read. Without
    // a source they are written as they stand.
    double a = r_.LoadValue4(j, w);
    double b = r_.LoadValue6(j, w);
    if (bound_) {
      bound_(a, w, j, 1);
      bound_(b, w, j, 2);
    }
    for (int k = 1; k <= 2; ++k) {
      const double v = k == 1 ? a : b;
      // Comparing with half the marker catches a missing load even if it is not exactly equal to
      // the marker. This must come before Values, where it would appear as an ordinary number or
      // an overfull field.
      if (v >= project::kNoLoadValue * 0.5 || !std::isfinite(v))
        return Fail("Die \x9a\x62\x65rnommene Last " + std::to_string(j) + " der " + WallText(w) + " (" +
                    (k == 1 ? "g" : "p") + ") hat keinen Wert: die liefernde Position " + Source(w, j, k) +
                    " hat keine Lastdatei.");
    }
    Values(18,
           {Letter(r_.LoadKind(j, w)), r_.LoadCode(j, w), r_.LoadPosition(j, w), r_.LoadDepth(j, w),
            r_.LoadWidth(j, w), a, r_.LoadValue5(j, w), b, r_.LoadValue7(j, w)},
           "BE", w);
  }

  // Names the delivering position for the message from the process's bound load table, which
  // Mwdata keeps loaded until it returns.
  static std::string Source(int w, int j, int k) {
    const project::BoundLoadTable& t = project::boundLoads();
    const std::ptrdiff_t c = t.Cell(w, j, k);
    // The sign is tested first, because a negative cell would turn into a huge index in the cast.
    if (c < 0 || static_cast<std::size_t>(c) >= t.texts.size()) return "?";
    return "\"" + std::string(t.texts[static_cast<std::size_t>(c)].trimmed()) + "\"";
  }

  void OrderLine(int k) {
    // Characters 0 and 2 are the two flags: flags 0 and 1 give "N J".
    std::string letters = "J J";
    if (r_.SystemRowFlag1(k) == 0) letters[0] = 'N';
    if (r_.SystemRowFlag2(k) == 0) letters[2] = 'N';
    // The third value is read from the flat storage of NeighbourValue13 by row number. Order rows
    // are written for systems alone and WriteEndLine runs for separate walls alone, so its zeroing
    // does not touch them.
    Values(4,
           {r_.SystemRowName(k), r_.SystemRowValue4(k), r_.NeighbourValue13.v.at(static_cast<std::size_t>(k - 1)),
            letters, r_.SystemRowValue5(k), r_.SystemRowInt6(k), r_.SystemRowInt7(k), r_.SystemRowValue8(k)},
           "LA");
  }

  Mwein& r_;
  const KeywordMasks& masks_;
  const BoundValueSource& bound_;
  // Null until Run sets it; WriteMaskLine and Values dereference it while no failure is recorded.
  const std::vector<std::string>* mask_ = nullptr;
  std::vector<std::string> lines_;
  bool ok_ = true;
  std::string message_;
};

}  // namespace

KeywordText WriteKeywordText(Mwein& rec, const KeywordMasks& masks, const BoundValueSource& bound) {
  return Writer(rec, masks, bound).Run();
}

std::vector<std::string> OutputMaskLines(int number) {
  const input::MaskScan scan = input::ReadMaskFile(kOutputMaskFile, number);
  if (scan.outcome != input::MaskOutcome::kComplete) return {};
  std::vector<std::string> lines;
  // Blank lines are kept, so that index n - 1 stays line n.
  for (int n = 1; n <= input::kMaskLines; ++n) lines.emplace_back(input::msktxt(n).view());
  return lines;
}

MwdataResult Mwdata(const std::filesystem::path& arb1, Mwein& rec) {
  MwdataResult result;
  // Must precede WriteKeywordText, whose loads are looked up in this table.
  project::ReadBoundLoads(1, kWalls, kLoadRows, 2);
  struct Free {
    // Releases the table on every return path below, the early failures included.
    ~Free() { project::FreeBoundLoads(); }
  } free;
  rec.Clear();
  const Arb1ReadResult read = Mauerl(rec, arb1);
  if (!read.recordRead) {
    result.message = Utf8ToCp850(Arb1ResultText(read));
    return result;
  }
  // Held values do not stop the run. The flag stays set, but a later failure replaces this
  // message.
  if (!read.heldValues.empty()) {
    result.held = true;
    result.message = Utf8ToCp850(Arb1ResultText(read));
  }
  KeywordMasks masks;
  masks.mask10 = OutputMaskLines(kKeywordMask);
  masks.mask11 = OutputMaskLines(kWallBlockMask);
  if (masks.mask10.empty() || masks.mask11.empty()) {
    result.message = "Die Masken 10 und 11 der Datei \"mwaus.msk\" fehlen.";
    return result;
  }
  const BoundValueSource bound = [](double& v, int w, int j, int k) {
    return project::GetBoundLoadValue(v, w, j, k);
  };
  KeywordText text = WriteKeywordText(rec, masks, bound);
  if (!text.ok) {
    result.message = text.message;
    return result;
  }
  // The same file is input and output, so it is replaced after the record has been read and the
  // full text built; the earlier returns leave it untouched.
  const std::string reason = WriteFileAtomic(arb1, text.text);
  if (!reason.empty()) {
    result.fileFailed = true;
    result.message = "Die Arbeitsdatei ARB1 kann nicht geschrieben werden: " + Utf8ToCp850(reason);
    return result;
  }
  result.ok = true;
  return result;
}

}  // namespace vx::masonry
