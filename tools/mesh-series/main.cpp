// mesh-series: writes the mat program's initial data files from a text
// catalogue into a suite folder:
//   mesh-series <catalogue.txt> <suite folder>
// INFM.DAT (the series index), TABMn.dat (storage-mat series, record-file
// form), TABLn.DAT (list-mat series) and ZSTASTA.DAT (steel grades and state).
// The files are written by the program's own file routines.
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "mesh/files/lfby.h"
#include "mesh/files/position_files.h"
#include "mesh/files/series_files.h"
#include "mesh/quantities.h"
#include "mesh/series/series.h"
#include "platform/tessera/recording_tessera.h"
#include "project/paths.h"
#include "runtime/atomic_file.h"
#include "runtime/dospath.h"

namespace {

using namespace vx::mesh;

// One series as read from the catalogue. Rows of the table count from 1, so count is both the
// number of rows and the index of the last one.
struct Series {
  int number = 0;
  vx::Text<16> name;
  SeriesTableData table;
  int count = 0;
};

// The catalogue is split at blanks, so a name that holds a blank is written with "_" there:
// "Q_188" becomes "Q 188".
std::string Spaced(std::string s) {
  for (auto& c : s)
    if (c == '_') c = ' ';
  return s;
}

// Steel cross-section per metre (cm²/m) of bars of d mm at s mm.
float AreaPerMetre(float d, float s) {
  // Area of one bar in mm² times the bars per metre, then mm² to cm²: d = 6 and s = 150 give
  // 28.274 * 6.6667 / 100, about 1.88496, which is rounded to 1.88.
  const double a = 3.14159265358979 * d * d / 4.0 * (1000.0 / s) / 100.0;
  return static_cast<float>(std::round(a * 100.0) / 100.0);
}

int Fail(const std::string& what) {
  std::cerr << "mesh-series: " << what << "\n";
  return 1;
}

}  // namespace

// Reads the whole catalogue into memory and writes files only after its last line was accepted, so
// a fault in it leaves existing files as they were. Then come the zeroed index, a table with its
// index entry for each series, and last the grades and the state.
int main(int argc, char** argv) {
  if (argc != 3) return Fail("usage: mesh-series <catalogue.txt> <suite folder>");
  // A catalogue is a text of a few hundred lines.
  constexpr std::size_t kMaxCatalogue = std::size_t{1} << 20;
  std::string text, reason;
  if (!vx::ReadFile(argv[1], text, &reason, kMaxCatalogue))
    return Fail(std::string("cannot read ") + argv[1] + ": " + reason);
  std::istringstream in(text);
  const std::filesystem::path out = argv[2];
  std::error_code ec;
  std::filesystem::create_directories(out, ec);

  std::array<Name, 10> grades;
  std::array<std::int32_t, 20> state{};
  state.fill(1);
  std::vector<Series> storage, lists;
  std::string line;
  int lineNo = 0;
  while (std::getline(in, line)) {
    ++lineNo;
    if (const auto hash = line.find('#'); hash != std::string::npos) line.erase(hash);
    std::istringstream s(line);
    std::string key;
    if (!(s >> key)) continue;
    auto bad = [&] { return Fail("line " + std::to_string(lineNo) + ": " + line); };
    if (key == "grade") {
      int i = 0;
      std::string n;
      if (!(s >> i >> n) || i < 1 || i > 10) return bad();
      grades[static_cast<std::size_t>(i - 1)].assign(Spaced(n));
    } else if (key == "state") {
      int i = 0, v = 0;
      if (!(s >> i >> v) || i < 1 || i > 20) return bad();
      state[static_cast<std::size_t>(i - 1)] = v;
    } else if (key == "storage" || key == "list") {
      Series x;
      std::string n;
      if (!(s >> x.number >> n) || x.number < 1 || x.number > 9) return bad();
      x.name.assign(Spaced(n));
      (key == "storage" ? storage : lists).push_back(std::move(x));
    } else if (key == "mat") {
      // A "mat" line belongs to the storage series opened last, so one must come before it. A full
      // table is refused here, because the row is added by ++x.count below without another test.
      if (storage.empty() || storage.back().count == kSeriesRows) return bad();
      std::string d;
      float len, wid, perM2, perMat, dL, sL, dQ, sQ;
      if (!(s >> d >> len >> wid >> perM2 >> perMat >> dL >> sL >> dQ >> sQ)) return bad();
      Series& x = storage.back();
      const int r = ++x.count;
      Name name;
      SetStorageRowDefaults(x.table.values, name, r);
      x.table.names[r].assign(Spaced(d));
      int number = 9999;
      // 9999 stands for a designation without a short number. It is set again so that the result
      // does not depend on what the failed call left in number.
      if (!ShortDesignationNumber(x.table.names[r].view(), number)) number = 9999;
      auto& v = x.table.values;
      v.at(r, sm::kShortNo) = static_cast<float>(number);
      v.at(r, sm::kPerSquareMetre) = 1;
      v.at(r, sm::kWeight) = perM2;
      v.at(r, sm::kLength) = len;
      v.at(r, sm::kWidth) = wid;
      v.at(r, sm::kNewMarker) = 0;
      // The short number is taken as the steel area in hundredths of cm²/m, so 188 gives 1.88. The
      // transverse value is the same when diameter and spacing are equal both ways; otherwise it
      // is computed from the transverse bars.
      v.at(r, sm::kAsLong) = static_cast<float>(std::abs(number)) / 100.0f;
      v.at(r, sm::kAsTrans) = (dL == dQ && sL == sQ) ? v.at(r, sm::kAsLong) : AreaPerMetre(dQ, sQ);
      // The published weight per mat must follow from the weight per m².
      if (std::fabs(perM2 * len * wid - perMat) > 0.1f)
        return Fail("line " + std::to_string(lineNo) + ": weight per mat does not match kg/m2 x area");
    } else if (key == "lmat") {
      if (lists.empty() || lists.back().count == kSeriesRows) return bad();
      std::string d;
      float f[23];
      s >> d;
      // A missing designation is also caught here, since the stream is then already in error.
      for (float& x : f)
        if (!(s >> x)) return bad();
      Series& x = lists.back();
      const int r = ++x.count;
      Name name;
      auto& v = x.table.values;
      SetListRowDefaults(v, name, r);
      x.table.names[r].assign(Spaced(d));
      v.at(r, lm::kType) = f[0];
      v.at(r, lm::kLength) = f[1];
      v.at(r, lm::kWidth) = f[2];
      const int cols[] = {lm::kAL, lm::kDL1, lm::kDS1, lm::kDL2, lm::kDS2, lm::kNl, lm::kNr, lm::kUeAn, lm::kUeEn,
                          lm::kAQ, lm::kDQ1, lm::kDSQ1, lm::kDQ2, lm::kDSQ2, lm::kMA, lm::kME, lm::kUeli,
                          lm::kUere, lm::kUeDL, lm::kUeDQ};
      // f[0] to f[2] were type, length and width; f[3] to f[22] go to the columns in cols, so the
      // order of cols is the column order of an "lmat" line.
      for (int i = 0; i < 20; ++i) v.at(r, cols[i]) = f[3 + i];
      // The bar weights are not in the catalogue but follow from the diameters, so this must stay
      // after the loop that sets those.
      v.at(r, lm::kGL1) = BarWeight(v.at(r, lm::kDL1));
      v.at(r, lm::kGL2) = BarWeight(v.at(r, lm::kDL2));
      v.at(r, lm::kGQ1) = BarWeight(v.at(r, lm::kDQ1));
      v.at(r, lm::kGQ2) = BarWeight(v.at(r, lm::kDQ2));
    } else {
      return bad();
    }
  }

  // The program's routines on a drive C that is the output folder.
  vx::CurrentDriveMap().drives['C'] = std::filesystem::absolute(out);
  vx::project::SetPathSlot(kSuiteSlot, 3, "C:\\");
  vx::tessera::RecordingTessera messages;
  vx::tessera::SetTessera(&messages);
  int status = 0;
  // Neither status nor the recorded messages are cleared between writes, so a check also covers
  // the calls before it, and the first failure ends the run.
  auto check = [&](const char* what) {
    if (status == 0 && messages.calls("Error_Message").empty()) return true;
    for (const auto& c : messages.calls("Error_Message")) std::cerr << c.args.at(0) << "\n";
    Fail(std::string(what) + " not written");
    return false;
  };
  // Twenty zeroed records, so that the index record Infms sets for a series already exists in the
  // file.
  if (!vx::WriteFileAtomic(out / "INFM.DAT", std::string(20 * kIndexRecordLength, '\0')).empty())
    return Fail("INFM.DAT not written");
  for (const auto& x : storage) {
    std::filesystem::remove(out / TableFileName(SeriesKind::kStorage, x.number), ec);
    SeriesFormFlag() = 2;
    int count = x.count;
    Tabms(kSuiteSlot, x.number, count, status, x.table);
    if (!check("storage table")) return 1;
    Infms(status, {SeriesKey(SeriesKind::kStorage, x.number), x.name, count, Itab(SeriesKind::kStorage, x.number)},
          IndexRecordOf(Itab(SeriesKind::kStorage, x.number)));
    if (!check("INFM.DAT")) return 1;
  }
  for (const auto& x : lists) {
    std::filesystem::remove(out / TableFileName(SeriesKind::kList, x.number), ec);
    SeriesTableData t = x.table;
    ListOverlapsToFile(t.values, x.count);
    Tabls(kSuiteSlot, x.number, x.count, status, t);
    if (!check("list table")) return 1;
    Infms(status, {SeriesKey(SeriesKind::kList, x.number), x.name, x.count, Itab(SeriesKind::kList, x.number)},
          IndexRecordOf(Itab(SeriesKind::kList, x.number)));
    if (!check("INFM.DAT")) return 1;
  }
  std::filesystem::remove(out / "ZSTASTA.DAT", ec);
  Zstawa(kSuiteSlot, 1, status, grades, state);
  if (!check("ZSTASTA.DAT")) return 1;
  // messages is a local object, so the global pointer to it is taken back before it is destroyed.
  vx::tessera::SetTessera(nullptr);
  return 0;
}
