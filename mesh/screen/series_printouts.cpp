// The printouts of a storage-mat, a list-mat and a special-length series
// into the print list.
#include <algorithm>
#include <string>
#include <vector>

#include "input/draw/page_end.h"
#include "mesh/files/position_files.h"
#include "mesh/files/series_files.h"
#include "mesh/screen/series_maintenance.h"
#include "mesh/screen/text_service.h"
#include "mesh/screen/zede.h"
#include "mesh/series/series_print_lines.h"
#include "project/printlist.h"

namespace vx::mesh {

namespace {

// Its three functions are empty until SetSeriesListFrame is called, so RunPrintout tests each one
// before using it.
SeriesListFrame g_frame;

std::string TextOf(std::int32_t number, std::string_view fallback) {
  Text<80> t(fallback);
  std::int32_t max = 80, len = static_cast<std::int32_t>(fallback.size());
  FNWH3(number, max, len, t);
  return std::string(t.view().substr(0, static_cast<std::size_t>(std::clamp(len, 0, 80))));
}

// Drops the value Zeilzn hands back, which is why the one query that needs it, code 6 in
// RunPrintout, calls Zeilzn directly.
void Control(std::int32_t code, std::int32_t value, std::string_view text = " ") {
  std::int32_t r = 0;
  project::Zeilzn(code, value, r, static_cast<std::int32_t>(text.size()), text);
}

void PrintLine(std::string_view text) {
  FnwhPrintLine(0, static_cast<std::int32_t>(text.size()), text);
}

// What differs between the three printouts. Texts are fallbacks for their numbered counterparts,
// linesPerMat is the value sent with control code 9 ahead of each mat, and key is what plan text 2
// shows while the list starts. An empty heading makes RunPrintout use "Nr. " and the series digit.
struct Printout {
  std::int32_t titleNumber;
  std::string title;
  std::int32_t kind;
  std::int32_t wordNumber;
  std::string word;
  std::int32_t linesPerMat;
  std::string key;  // "TABM3", "TABL3", "SOND3"
  // The printout of the Sonderlängen sends its title record right after the
  // list start and names the series in the list heading.
  bool titleAfterStart = false;
  std::string heading{};
};

// The common frame; read loads the series and gives its count and name,
// lines the lines of mat r. Returns the step code of the options.
std::int32_t RunPrintout(const Printout& p, int n, const std::function<bool(int& count, Name& name)>& read,
                         const std::vector<std::string>& headings,
                         const std::function<std::vector<std::string>(int r)>& lines,
                         const std::string& titleRecord) {
  input::Eas();
  Control(12, 1);
  FnwhSetText(p.titleNumber, 40);
  const std::string title = Padded(TextOf(p.titleNumber, p.title), 50);
  // The options come before the read, so leaving them with 3 or 5 loads nothing and leaves the
  // series table alone. Without a frame the code is 0 and the printout goes on.
  const std::int32_t code = g_frame.options ? g_frame.options(title) : 0;
  if (code == 3 || code == 5) {
    Control(12, 0);
    return code;
  }
  int count = 0;
  Name name;
  // A failed read ends the printout before the list is started, but still returns the options'
  // code, so the caller cannot tell it from a finished one.
  if (!read(count, name)) return code;
  Stahlco& r = SharedRecord();
  // Both words must be set before the frame's start function runs, because it reads them from the
  // record.
  r.schneide.seriesName = name;
  r.schneide.printoutKind = p.kind;
  const std::string heading =
      Padded(p.heading.empty() ? "Nr. " + std::string(1, static_cast<char>('0' + n % 10)) : p.heading, 50);
  // Plan text 2 holds the series key while the list starts.
  const auto planText2 = r.planText2;
  r.planText2 = decltype(r.planText2)(p.key);
  const std::int32_t started = g_frame.start ? g_frame.start(heading, name, p.kind) : 0;
  // Restored before the status is tested, so a list that fails to start does not leave the series
  // key in the plan text.
  r.planText2 = planText2;
  if (started != 0) return code;
  if (p.titleAfterStart) Control(30, 0, titleRecord);
  Control(13, 0);
  if (!p.titleAfterStart) {
    std::int32_t mode = 0;
    // Here the title record depends on the answer to code 6 and is sent only for mode 1; the
    // special lengths have sent theirs unconditionally above.
    project::Zeilzn(6, -1, mode, 1, " ");
    if (mode == 1) Control(30, 0, titleRecord);
  }
  for (const std::string& h : headings) PrintLine(h);
  PrintLine(" ");
  Control(14, 0);
  // Mats are numbered from 1. A series with count 0 still prints its headings and closes the list
  // normally.
  for (int m = 1; m <= count; ++m) {
    Control(9, p.linesPerMat);
    for (const std::string& l : lines(m)) PrintLine(l);
  }
  Control(15, 0);
  Control(2, 0);
  if (g_frame.end) g_frame.end();
  return code;
}

// Takes the combined number, 1-9 for storage and 11-19 for list. On failure count and name keep
// the values they came with.
bool ReadIndex(std::int32_t itab, int& count, Name& name) {
  IndexRecord rec;
  int status = 0;
  Infml(status, rec, IndexRecordOf(itab));
  if (status != 0) return false;
  count = rec.count;
  name = rec.name;
  return true;
}

std::string KindTitle(std::string_view word, int n, const Name& name, std::size_t width) {
  return Padded(std::string(word) + " Nr. " + std::string(1, static_cast<char>('0' + n % 10)) + "  " +
                    std::string(name.view()),
                width);
}

}  // namespace

void SetSeriesListFrame(SeriesListFrame frame) { g_frame = std::move(frame); }

// For storage series itab and series number are the same, so itab serves for the index, the key
// and the table alike.
std::int32_t Zede3d(std::int32_t itab) {
  const Printout p{281, " AUSGABE LAGERMATTENREIHE ", 1, 282, "Lagermattenreihe", 2,
                   std::string(SeriesKey(SeriesKind::kStorage, itab).trimmed())};
  SeriesTableData& t = SharedRecord().SeriesTable;
  Name seriesName;
  // The index comes first because its count tells Tabml how many mats to load. The load replaces
  // the contents of the shared series table, from which the print lines are then built.
  auto read = [&](int& count, Name& name) {
    if (!ReadIndex(itab, count, name)) return false;
    int status = 0;
    Tabml(kSuiteSlot, itab, count, 0, status, t);
    seriesName = name;
    return status == 0;
  };
  // The literals are split after \x9A because the following b is a hex digit and would otherwise
  // be read as part of the escape.
  const std::vector<std::string> headings = {
      Padded(TextOf(283, "Mattenbezeichn.  Matte Grp.  Gew.  Gewicht   L\x84""nge \x9A""berdL\x84""  as III"), 66),
      Padded(TextOf(284, "           Kurz-           (kg/m2) (kg/m2)  Breite \x9A""berdQu  as <->"), 66),
      Padded(TextOf(285, "           bez. (j/n)  (Nr) (j/n)   (kg/m)     (m)     (m)   (cm2)"), 66)};
  auto lines = [&](int r) {
    const auto l = StorageMatPrintLines(t, r);
    return std::vector<std::string>(l.begin(), l.end());
  };
  // The title needs the name, which the read gives: build it lazily.
  Name peek;
  int unused = 0;
  // The title record is an argument and must be complete before RunPrintout does its own read,
  // hence this extra read of the index. If it fails, the title merely has an empty name.
  ReadIndex(itab, unused, peek);
  return RunPrintout(p, itab, read, headings, lines, KindTitle(TextOf(282, p.word), itab, peek, 44));
}

std::int32_t Zede3p(std::int32_t itab) {
  // Two numbers are in use: for itab 12 the index is read with 12, while key, table and title use
  // series 2.
  const int n = ItabNumber(itab);
  const Printout p{286, " AUSGABE LISTENMATTENREIHE ", 2, 287, "Listenmattenreihe", 3,
                   std::string(SeriesKey(SeriesKind::kList, n).trimmed())};
  SeriesTableData& t = SharedRecord().SeriesTable;
  auto read = [&](int& count, Name& name) {
    if (!ReadIndex(itab, count, name)) return false;
    int status = 0;
    Tabll(kSuiteSlot, n, count, status, t);
    if (status != 0) return false;
    // Converts the overlaps in place in the table just loaded, before any print line is made from
    // it. It belongs to the load and must run once for each one.
    ListOverlapsToEditor(t.values, count);
    return true;
  };
  const std::vector<std::string> headings = {
      Padded(TextOf(288, "     L\x84""nge   aL  DL1   DL2    GL1   GL2 nl nr ueAn ueEn ueDL  as L"), 66),
      Padded(TextOf(289, "    Breite   aQ  DQ1   DQ2    GQ1   GQ2 mA mE ueli uere ueDQ  as Q"), 66),
      Padded(TextOf(290, "       (m) (mm) (mm)  (mm) (kg/m) (kg/m)      (mm) (mm) (mm) cm2/m"), 66)};
  const std::array<std::string, 3> words = {TextOf(253, " FeMa-L"), TextOf(254, " FeMa-Q"), TextOf(255, " FeMa-LQ")};
  auto lines = [&](int r) {
    const auto l = ListMatPrintLines(t, r, words);
    return std::vector<std::string>(l.begin(), l.end());
  };
  Name peek;
  int unused = 0;
  ReadIndex(itab, unused, peek);
  return RunPrintout(p, n, read, headings, lines, KindTitle(TextOf(287, p.word), n, peek, 44));
}

std::int32_t Zede5d(std::int32_t n) {
  SeriesTableData& t = SharedRecord().SeriesTable;
  Name peek;
  int unused = 0;
  // Special lengths belong to the storage series of the same number, so name and mat count come
  // from that series' index record; only the key and the table are their own.
  ReadIndex(n, unused, peek);
  Printout p{140, " AUSGABE SONDERL\x8E""NGEN ", 3, 0, "", 2, std::string(SpecialLengthKey(n).trimmed())};
  // These two settings send the title record right after the list start and replace the plain
  // "Nr." heading with one that includes the series name.
  p.titleAfterStart = true;
  p.heading = SeriesNumberHeading(n, peek);
  auto read = [&](int& count, Name& name) {
    if (!ReadIndex(n, count, name)) return false;
    int status = 0;
    Sondml(kSuiteSlot, n, count, status, t);
    return status == 0;
  };
  const std::string numberHeading = SeriesNumberHeading(n, peek);
  const std::vector<std::string> headings = {
      Padded(TextOf(142, "Sonderl\x84""ngen der Lagermattenreihe  ") + numberHeading, 66),
      Padded(TextOf(143, "Mattenbezeichn.   Matte  L\x84""nge  Breite  Sonderl\x84""nge Sonderbreite "), 66),
      Padded(TextOf(144, "                   j/n     m       m         m           m        "), 66)};
  // One print line for each mat, where the other two printouts give several.
  auto lines = [&](int r) { return std::vector<std::string>{SpecialLengthPrintLine(t, r)}; };
  return RunPrintout(p, n, read, headings, lines, Padded("Sonderl\x84""ngen " + numberHeading, 36));
}

}  // namespace vx::mesh
