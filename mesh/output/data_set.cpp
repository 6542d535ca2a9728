/*
 * Builds the text records of the data set for the current position and writes them into the suite
 * folder and the data-set directory. Msch0 is the entry and calls Mschw, which loads the plan, its
 * storage rows, the sketch texts and the storage-mat series in that order. Each group becomes a
 * list of strings that WriteRecords puts into a file before the next group is loaded. A failure
 * ends the run at that point, and files already written stay. The row count returned to Msch0
 * decides whether the step counts as having a data set.
 */
#include "mesh/output/data_set.h"

#include <cmath>
#include <filesystem>
#include <memory>

#include "mesh/files/lfby.h"
#include "mesh/files/series_files.h"
#include "mesh/output/sketch.h"
#include "platform/tessera/tessera.h"
#include "project/bconf.h"
#include "project/paths.h"
#include "project/records.h"
#include "project/units.h"
#include "runtime/direct_file.h"
#include "runtime/dospath.h"
#include "runtime/fformat.h"
#include "runtime/le.h"

namespace vx::mesh {

namespace {

constexpr std::int32_t kDataSetUnit = 21;

// Gives just the first record of the formatted output, so the format must fit on one line; with no
// record at all the result is an empty string.
std::string Written(std::string_view format, std::initializer_list<fmt::Value> values) {
  const auto w = fmt::Write(format, values);
  return w.records.empty() ? std::string() : w.records.front();
}

std::int32_t Nint(double v) { return static_cast<std::int32_t>(std::lround(v)); }

// Writes the records into a formatted file of the slot, anew.
bool WriteRecords(std::int32_t slot, std::string_view name, const std::vector<std::string>& records) {
  std::int32_t s = 0;
  project::Openan(kDataSetUnit, s, static_cast<std::int32_t>(name.size()), name, project::kOpenUnknown,
                  project::kFormatted, project::kSequential, 0, slot);
  if (s != 0) return false;
  bool ok = true;
  // A failed line does not stop the loop, but ok stays false from then on. The unit is closed in
  // either case before the result is judged, so it is free for the next file.
  for (const std::string& r : records) ok = project::WriteLine(kDataSetUnit, r).ok() && ok;
  project::CloseUnit(kDataSetUnit, s);
  if (!ok || s != 0) {
    tessera::Error_Message("Die Datei " + project::FullName(slot, static_cast<std::int32_t>(name.size()), name) +
                           " des Schneideskizzen-Datensatzes konnte nicht geschrieben werden.");
    return false;
  }
  return true;
}

}  // namespace

// The format fills 58 characters, so the padding to 70 keeps index 67 of the loop valid. Blanks
// are dropped wherever they stand, and the rest is padded to 60. Columns 8 and 9 are scaled by
// 1000 and rounded, so 0.15 is written as 150.
std::string Tabm1Line(const SeriesValues& v, int r) {
  std::string work = Written(
      "(I3,',',I3,',',F6.3,',',F6.3,',',F6.3,',',F6.3,',',F6.3,',',I4,',',I4,',1,0,0')",
      {Nint(v.at(r, 2)), Nint(v.at(r, 4)), v.at(r, 5), v.at(r, 6), v.at(r, 7), v.at(r, 10), v.at(r, 11),
       Nint(static_cast<double>(v.at(r, 8)) * 1000.0), Nint(static_cast<double>(v.at(r, 9)) * 1000.0)});
  work.resize(70, ' ');
  std::string out;
  for (std::size_t i = 0; i < 68; ++i)
    if (work[i] != ' ') out += work[i];
  out.resize(60, ' ');
  return out;
}

std::vector<std::string> ArbDatHead(const PlanHeader& h, std::int32_t storageCount) {
  return {Written("(9I4,F6.1,I4)", {storageCount, 0, h[5], h[6], h[7], h[8], 1, h[10], 0, h.startNo, h[13]}),
          Written("(A50)", {h.text2.view()})};
}

// A storage row gives ten records, nine numbers and then its name, and four closing records
// follow: three rows make 34 records. Row and column indices start at 1.
std::vector<std::string> ArbDatRows(const StorageRowTable& rows, const NameTable<kMaxRows>& names, int count,
                                    const PlanRecord& plan, std::string_view positionName) {
  std::vector<std::string> out;
  for (int i = 1; i <= count; ++i) {
    for (int c = 1; c <= 9; ++c) out.push_back(Written("(F9.3)", {rows.at(i, c)}));
    out.push_back(names[i].str());
  }
  out.push_back(plan.prstr.str());
  out.push_back(plan.str[0].str());
  std::string name(positionName.substr(0, std::min<std::size_t>(positionName.size(), 16)));
  name.resize(16, ' ');
  out.push_back("    " + name);
  out.push_back(Written("(F9.3)", {plan.gew1}));
  return out;
}

// Returns 0 while nothing has been written: no directory, no plan, or no storage rows. Once
// ARB.DAT is attempted, the row count is returned even when a later file fails, so callers cannot
// read a complete data set from a non-zero result.
std::int32_t Mschw() {
  // The data-set directory must be a directory of the suite.
  const std::string dir = project::SlotPath(kDataSetSlot);
  const auto path = dir.empty() ? std::nullopt : ResolveDosPath(dir);
  if (!path || !std::filesystem::is_directory(*path)) {
    tessera::Error_Message("Pfad " + std::to_string(kDataSetSlot) +
                           " der Pfadtabelle nennt kein Verzeichnis; der Schneideskizzen-Datensatz wird nicht "
                           "geschrieben.");
    return 0;
  }
  project::Compos& pos = project::compos();
  PlanRecord plan;
  std::int32_t status = 0;
  Plansl(11, status, plan);
  if (status != 0) return 0;
  pos.text1 = Text<50>(plan.prstr.view());
  project::SetPrintHeader(2, 37, plan.prstr.view());
  PlanSource source;
  PlanHeader header;
  SchneideFlags flags = SharedRecord().schneide;
  Matiln(2, status, source, header, flags);
  // The tables hold kMaxRows rows, so the count from the file is limited before it is used for
  // reading and indexing.
  const std::int32_t count = std::clamp(header[3], 0, kMaxRows);
  if (status != 0 && count == 0) return 0;
  project::SetPrintHeader(3, 37, header.text2.view());
  if (count == 0) return 0;
  // A non-zero header value replaces the plan's own qr, which later selects both the index record
  // and the series. It must be settled before Infml and Tabml are called.
  if (header[9] != 0) plan.qr = header[9];
  std::vector<std::string> arb = ArbDatHead(header, count);
  if (status == 0) {
    auto rows = std::make_unique<StorageRowTable>();
    auto names = std::make_unique<NameTable<kMaxRows>>();
    const bool read = Matl(source, count, kMaxRows, kMaxRows, kStorageColumns, rows->v.data(), names->n.data());
    if (source.file) lfbycl(source.file);
    if (read) {
      const auto more = ArbDatRows(*rows, *names, count, plan, pos.name.view());
      arb.insert(arb.end(), more.begin(), more.end());
    }
    // When the rows could not be read, ARB.DAT still gets its two head records, and the run ends
    // here.
    if (!WriteRecords(kSuiteSlot, "ARB.DAT", arb) || !read) return count;
  } else {
    WriteRecords(kSuiteSlot, "ARB.DAT", arb);
    return count;
  }
  const SketchTextLines texts = SketchTexts();
  std::vector<std::string> t;
  for (const std::string& l : texts) {
    std::string x = l;
    x.resize(76, ' ');
    t.push_back(x);
  }
  if (!WriteRecords(kSuiteSlot, "ARBT.DAT", t)) return count;

  IndexRecord index;
  // Index records lie one behind the series number: qr 3 reads record 4.
  Infml(status, index, plan.qr + 1);
  if (status != 0) return count;
  auto series = std::make_unique<SeriesTableData>();
  Tabml(kSuiteSlot, plan.qr, index.count, 3, status, *series);
  if (status != 0) return count;
  std::vector<std::string> tab;
  for (int r = 1; r <= index.count; ++r) {
    tab.push_back(Tabm1Line(series->values, r));
    tab.push_back(series->names[r].str());
  }
  if (!WriteRecords(kDataSetSlot, "TABM1", tab)) return count;
  // INFM is updated last, after TABM1 was written completely.
  UpdateDataSetIndex(index.count);
  return count;
}

// A zero count, from a missing position number or from Mschw, sets the return code to -1;
// otherwise the code is left as it was.
void Msch0(std::int32_t& count) {
  SharedRecord().ProgramRecordNo = 449;
  project::Commal& c = project::commal();
  c.menuWord = 0;
  count = project::compos().number != 0 ? Mschw() : 0;
  if (count != 0) return;
  c.inputReturnCode = -1;
  c.menuWord = 0;
}

}  // namespace vx::mesh
