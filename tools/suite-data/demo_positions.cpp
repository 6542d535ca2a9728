/*
 * Builds the demo project's files from small "word=value" position files. WriteDemoPositions reads
 * and checks them first, then sets the drive map and path slots that the file routines share,
 * clears the project folder and writes the positions by number. For a position the writer of its
 * program makes the data file, then the description and the record in the position list follow.
 * The masonry and timber writers overlay the words on default values; the mat writer goes through
 * work files. The writing functions return an empty string on success, else the reason, and the
 * first reason ends the run.
 */
#include "tools/suite-data/demo_positions.h"

#include <algorithm>
#include <charconv>
#include <map>
#include <optional>
#include <random>
#include <sstream>
#include <system_error>

#include "masonry/input/arb1.h"
#include "masonry/input/mask_pages.h"
#include "mesh/files/lfby.h"
#include "mesh/files/position_files.h"
#include "mesh/files/series_files.h"
#include "mesh/quantities.h"
#include "mesh/record.h"
#include "project/paths.h"
#include "project/position_files.h"
#include "project/position_list.h"
#include "project/printlist.h"
#include "project/records.h"
#include "project/units.h"
#include "runtime/atomic_file.h"
#include "runtime/dospath.h"
#include "runtime/le.h"
#include "runtime/program_end.h"
#include "runtime/seqfile.h"
#include "runtime/text.h"
#include "runtime/textfile.h"
#include "timber/column_record.h"
#include "timber/mask_lines.h"
#include "tools/timber-column/column_words.h"

namespace vx::suitedata {
namespace {

namespace fs = std::filesystem;
using masonry::Arb1Field;

constexpr const char* kProjectDirectory = "C:\\VENDRIX\\W1\\D1\\";
constexpr const char* kWorkFolder = "\\vendrix\\p1w\\work\\";
// The demo's positions were saved by its user on the day the suite's demo
// data were made; a fixed date keeps the generated files the same at every
// build.
constexpr const char* kCreator = "DEMO";
constexpr const char* kSaved = "01/12/2026 09:00:00";

// A word that ReadPosition does not handle itself, kept with its value and with "file, line n" for
// messages raised later by the program's writer.
struct Word {
  std::string name, value, where;
};

struct Position {
  fs::path file;
  int number = 0;
  std::string name, program, text;
  std::vector<std::string> description;
  std::vector<Word> words;
};

struct Program {
  const char* key;
  const char* code;
  const char* version;
  int extraFile;  // the kind of the program's further position file, 0 none
};
constexpr Program kPrograms[] = {
    {"masonry", "K.734", "4.50a", 0}, {"timber", "K.461", "4.50c", 0}, {"mat", "K.513", "4.50g", 2}};

const Program* FindProgram(const std::string& key) {
  for (const Program& p : kPrograms)
    if (key == p.key) return &p;
  return nullptr;
}

// Takes a number only when the whole string is one: "12a", " 12", "+12", an empty string and a
// value beyond int are refused.
bool ParseInt(std::string_view s, int& v) {
  const auto r = std::from_chars(s.data(), s.data() + s.size(), v);
  return !s.empty() && r.ec == std::errc() && r.ptr == s.data() + s.size();
}

std::string ReadPosition(const fs::path& file, Position& p) {
  std::vector<std::string> lines;
  if (IoStatus s = ReadTextFile(file, lines); !s.ok()) return "cannot open " + file.string() + ": " + s.message();
  p.file = file;
  for (std::size_t k = 0; k < lines.size(); ++k) {
    const std::string& line = lines[k];
    if (line.empty() || line[0] == '#') continue;
    const std::string where = file.string() + ", line " + std::to_string(k + 1);
    const auto eq = line.find('=');
    if (eq == std::string::npos || eq == 0) return where + ": no \"word=value\"";
    // The split is at the first "=", so a value may hold further ones; blanks on both sides stay
    // part of key and value.
    const std::string key = line.substr(0, eq), value = line.substr(eq + 1);
    if (key == "position") {
      if (!ParseInt(value, p.number) || p.number < 1 || p.number > 99)
        return where + ": the demo's positions are numbered 1 to 99";
    } else if (key == "name") {
      p.name = value;
    } else if (key == "program") {
      if (!FindProgram(value)) return where + ": no program " + value + " (masonry, timber, mat)";
      p.program = value;
    } else if (key == "text") {
      p.text = value;
    } else if (key == "description") {
      p.description.push_back(value);
    } else {
      // Other words are kept in file order and judged by the writer of the program, which may be
      // named further down the file.
      p.words.push_back({key, value, where});
    }
  }
  if (p.number == 0 || p.name.empty() || p.program.empty())
    return file.string() + ": position, name and program are needed";
  bool lossy = false;
  // Lengths are counted after conversion, since the records take code page 850: "ö" is two bytes
  // in UTF-8 but one character here. The name must also convert without loss.
  if (Utf8ToCp850(p.name, &lossy).size() > 16 || lossy) return file.string() + ": the name holds at most 16 characters";
  if (Utf8ToCp850(p.text).size() > 50) return file.string() + ": the text holds at most 50 characters";
  if (p.description.size() > 25) return file.string() + ": a description holds at most 25 lines";
  for (const auto& d : p.description)
    if (Utf8ToCp850(d).size() > 66) return file.string() + ": a description line holds at most 66 characters";
  return {};
}

// ---- masonry: the elements of the wall input file by name ------------------

// The width of one element of a text field (the others: one byte).
std::size_t TextWidth(std::string_view name) {
  // The length of a byte field gives its number of elements only after division by this width: 44
  // bytes at width 11 hold 4 names.
  if (name == "WallName" || name == "SystemRowName") return 11;
  if (name == "MasonryClassText" || name == "NeighbourClassText") return 5;
  if (name == "LoadCode") return 2;
  return 1;
}

// name(i), name(j,w) or name(m,r,w): the element's place among the field's
// elements in file order (the first index runs fastest).
std::string ElementIndex(const std::string& word, std::string& name, std::size_t count, std::size_t& index) {
  // Turns indices counted from 1 into a place counted from 0. With two of them and count = 4 *
  // kWalls the dimensions are 4 and kWalls, so "(2,3)" gives (2 - 1) + (3 - 1) * 4 = 9.
  const auto open = word.find('(');
  if (open == std::string::npos || word.back() != ')') return "not an element with its indices";
  name = word.substr(0, open);
  std::vector<int> idx;
  std::string_view inner(word.data() + open + 1, word.size() - open - 2);
  while (true) {
    const auto comma = inner.find(',');
    int v = 0;
    if (!ParseInt(inner.substr(0, comma), v)) return "an index is not a number";
    idx.push_back(v);
    if (comma == std::string_view::npos) break;
    inner.remove_prefix(comma + 1);
  }
  std::vector<std::size_t> dims;
  if (idx.size() == 1) dims = {count};
  else if (idx.size() == 2) dims = {count / masonry::kWalls, masonry::kWalls};
  else if (idx.size() == 3) dims = {4, masonry::kSupportRows, masonry::kWalls};
  else return "too many indices";
  index = 0;
  std::size_t stride = 1;
  for (std::size_t k = 0; k < idx.size(); ++k) {
    if (idx[k] < 1 || static_cast<std::size_t>(idx[k]) > dims[k])
      return "index " + std::to_string(k + 1) + " outside 1 to " + std::to_string(dims[k]);
    index += static_cast<std::size_t>(idx[k] - 1) * stride;
    stride *= dims[k];
  }
  // The dimensions for three indices are fixed and not derived from count, so for a smaller field
  // the range test above is not enough; without this line the write would go past the field.
  if (index >= count) return "indices outside the element";
  return {};
}

std::string SetElement(std::string (&data)[2], const Word& w) {
  // A word without "(" keeps its full name here; it can still match a field and is then refused by
  // ElementIndex.
  const std::string bare = w.name.substr(0, w.name.find('('));
  // The elements are looked up in records 2 and 3; data[0] is record 2, hence record - 2 below.
  // The first field with the name is taken.
  for (int record = 2; record <= 3; ++record) {
    for (const Arb1Field& f : masonry::Arb1Layout(masonry::kArb1Version, record)) {
      if (bare != f.name) continue;
      const std::size_t width = f.kind == Arb1Field::kBytes ? TextWidth(bare) : 4;
      std::string name;
      std::size_t index = 0;
      // The number of elements is the field's length over the element width. The index that comes
      // back is below it, so the write below stays inside the field.
      if (std::string why = ElementIndex(w.name, name, f.length / width, index); !why.empty()) return why;
      char* at = data[record - 2].data() + f.offset + index * width;
      if (f.kind == Arb1Field::kInt) {
        int v = 0;
        if (!ParseInt(w.value, v)) return "not an integer";
        EncodeI32(at, v);
      } else if (f.kind == Arb1Field::kReal) {
        float v = 0;
        if (!timber::ParseFiniteReal(w.value, v)) return "not a number";
        EncodeF32(at, v);
      } else if (width == 1 && w.value.size() > 1 && w.value[0] == '#') {
        // "#65" sets the byte to 65, for values that cannot be typed as text; a lone "#" is taken
        // as the character itself.
        int v = 0;
        if (!ParseInt(std::string_view(w.value).substr(1), v) || v < 0 || v > 255) return "not a byte value";
        *at = static_cast<char>(v);
      } else {
        const std::string cp = Utf8ToCp850(w.value);
        if (cp.size() > width) return "text longer than its " + std::to_string(width) + " characters";
        EncodeText(at, cp, width);
      }
      return {};
    }
  }
  return "not an element of the wall input file";
}

// Overlays the words on the encoded default records and not on the members of rec, since an
// element is found by its name in the record layout. The bytes are then framed and decoded like a
// saved file before target is written.
std::string WriteMasonry(const fs::path& tree, const Position& p, const fs::path& target) {
  masonry::Mwein rec;
  masonry::MaskFilePages pages(tree / "p1w" / masonry::kInputMaskFile);
  std::string why;
  if (!masonry::Mw_dat(rec, pages, &why)) return why;
  std::string data[2] = {masonry::EncodeArb1Record(rec, masonry::kArb1Version, 2),
                         masonry::EncodeArb1Record(rec, masonry::kArb1Version, 3)};
  for (const Word& w : p.words)
    if (std::string err = SetElement(data, w); !err.empty()) return w.where + ": " + w.name + ": " + err;
  // Read back as the programs read it: what they would repair is an error
  // of the position file.
  SeqFileWriter file;
  std::string version(4, '\0');
  EncodeI32(version.data(), masonry::kArb1Version);
  if (!file.write(version) || !file.write(data[0]) || !file.write(data[1])) return "the wall input file cannot be framed";
  masonry::Mwein back = rec;
  const std::string bytes = file.bytes();
  const masonry::Arb1ReadResult r = masonry::Mauerl(back, std::string_view(bytes));
  if (!r.ok()) return p.file.string() + ": " + masonry::Arb1ResultText(r);
  if (!r.heldValues.empty()) return p.file.string() + ": a value outside its table: " + r.heldValues.front();
  if (IoStatus s = masonry::Mauers(back, target); !s.ok()) return target.string() + ": " + s.message();
  return {};
}

// The defaults come first because the words replace single values of them. The check runs on the
// finished record, and a column that cannot be calculated is refused before the file is written.
std::string WriteTimber(const fs::path& tree, const Position& p, const fs::path& target) {
  timber::MaskFileLines masks(tree / "p1w");
  timber::GradeFile grades;
  grades.LoadOnce(tree / "p1w");
  const timber::RecordContext ctx{masks, grades};
  timber::ColumnRecord rec;
  const timber::DefaultsResult d = timber::Rup_dat(rec, ctx);
  if (!d.labelsRead) return d.reason;
  if (d.grade1 != timber::GradeStatus::Ok) return std::string("the grade file: ") + timber::GradeStatusText(d.grade1);
  for (const Word& w : p.words)
    if (std::string err = timber::SetColumnWord(rec, w.name, w.value); !err.empty())
      return w.where + ": " + w.name + ": " + err;
  if (const timber::CheckResult c = timber::CheckColumnRecord(rec, true); !c)
    return p.file.string() + ": not calculable: " + c.word + ": " + c.reason;
  std::string why;
  if (timber::Kolb_s(target, rec, &why) != timber::RecordStatus::Ok) return why;
  return {};
}

// ---- mat plan: mats of the suite's series, saved as the mat program saves -----

struct MatWord {
  int quantity = 0;
  std::string designation;
  float length = 0, width = 0;  // a storage mat cut shorter or narrower; 0 the mat's own
  std::string where;
};

// "QUANTITY DESIGNATION [LENGTH WIDTH]" (the cut only for storage mats).
std::string ParseMat(const Word& w, bool storage, MatWord& m) {
  // The parts are read as strings first, so a missing one stays empty and an extra one lands in
  // rest. "2 Q188 5.0" fails, as a length needs a width; a list mat may have neither.
  std::istringstream in(w.value);
  std::string quantity, length, width, rest;
  in >> quantity >> m.designation >> length >> width >> rest;
  m.where = w.where;
  if (!ParseInt(quantity, m.quantity) || m.quantity < 1 || m.designation.empty())
    return "not \"QUANTITY DESIGNATION\"";
  if (!rest.empty() || (!length.empty() && (!storage || width.empty())))
    return storage ? "not \"QUANTITY DESIGNATION [LENGTH WIDTH]\"" : "not \"QUANTITY DESIGNATION\"";
  if (!length.empty() && (!timber::ParseFiniteReal(length, m.length) || !timber::ParseFiniteReal(width, m.width) ||
                          m.length <= 0 || m.width <= 0))
    return "length and width are positive numbers";
  return {};
}

// The series of a kind loaded into the record as the plan's pages load it;
// the number of its mats.
int LoadSeries(mesh::Stahlco& r, bool storage, int series) {
  // The index holds storage series n in record n + 1 and list series n in record n + 11: series 1
  // is record 2 or 12, series 9 is record 10 or 20.
  mesh::IndexRecord rec;
  int s = 0;
  mesh::Infml(s, rec, storage ? series + 1 : series + 11);
  // An index that cannot be read counts as an empty series. 0 is also returned when the table
  // fails to load, so the caller needs just one test.
  const int count = s == 0 ? rec.count : 0;
  if (count == 0) return 0;
  if (storage) mesh::Tabml(mesh::kSuiteSlot, series, count, 7, s, r.SeriesTable);
  else mesh::Tabll(mesh::kSuiteSlot, series, count, s, r.SeriesTable);
  return s == 0 ? count : 0;
}

// The rows of one kind into MatRows as the mat pages fill them from the
// series, numbered from start, then into the kind's work file.
std::string PlanRows(mesh::Stahlco& r, bool storage, int series, const std::vector<MatWord>& mats, float start) {
  // Fills the shared table r.MatRows for one kind, writes it to that kind's work file and keeps a
  // copy in r. Storage and list rows use the same table one after the other, so the copy must be
  // made before the next call.
  const char* kind = storage ? "storage" : "list";
  const int count = LoadSeries(r, storage, series);
  if (count == 0) return std::string("the ") + kind + "-mat series " + std::to_string(series) + " has no mats";
  mesh::MatRowTable& m = r.MatRows;
  // Without this, rows of the storage mats would remain behind a shorter list.
  m.fill(0.0f);
  r.MatRowNames.clear();
  const mesh::SeriesValues& s = r.SeriesTable.values;
  int row = 0;
  for (const MatWord& w : mats) {
    ++row;
    const int k = mesh::FindDesignation(static_cast<int>(mesh::kNameWidth), count, w.designation, r.SeriesTable);
    if (k == 0)
      return w.where + ": no mat " + w.designation + " in " + kind + "-mat series " + std::to_string(series);
    m.at(row, 2) = static_cast<float>(w.quantity);
    r.MatRowNames[row] = r.SeriesTable.names[k];
    if (storage) {
      mesh::StorageMatFromSeries(m, row, s, k);
      // 0 keeps the mat's own size. ParseMat lets through both sizes or neither, so testing the
      // length is enough.
      if (w.length > 0) {
        if (w.length > s.at(k, 4) || w.width > s.at(k, 5)) return w.where + ": the cut is larger than the mat";
        m.at(row, 4) = w.length;
        m.at(row, 5) = w.width;
      }
      // The weight comes after the cut, so that it is taken from the reduced length and width in
      // the row.
      mesh::StorageMatWeight(m, row);
    } else {
      mesh::Malib(m, row, s, k);
      int longitudinal = 0, transverse = 0;
      mesh::ListMatWeight(m, row, s, k, longitudinal, transverse);
    }
  }
  int numbering = 1;
  std::array<float, mesh::kMaxRows> saved{};
  const int columns = storage ? mesh::kStorageColumns : mesh::kListColumns;
  mesh::Rmaupo(numbering, start, mesh::kMaxRows, columns, m.v.data(), row, saved.data());
  const std::string work = storage ? "arbL.dat" : "arbZ.dat";
  mesh::RecordHandle f = mesh::lfbsop(mesh::kWorkSlot, static_cast<std::int32_t>(work.size()), work, mesh::kModeWrite);
  if (!f) return "the work file " + work + " cannot be opened";
  // Errors of Matts are read from the shared LayerError, which must start at 0 so that an older
  // error is not taken for one of this file. A failed close counts as a failed write too.
  mesh::LayerError() = 0;
  mesh::Matts(f.get(), row, mesh::kMaxRows, columns, m.v.data(), r.MatRowNames.n.data());
  if (mesh::LayerError() != 0 || mesh::lfbscl(f) != 0) return "the work file " + work + " cannot be written";
  if (storage) {
    r.KeptStorageRows = mesh::StorageRowTable();
    for (int i = 1; i <= row; ++i)
      for (int c = 1; c <= mesh::kStorageColumns; ++c) r.KeptStorageRows.at(i, c) = m.at(i, c);
    r.KeptStorageCount = r.StorageCount = row;
  } else {
    r.KeptListRows = m;
    r.KeptListCount = r.ListCount = row;
  }
  return {};
}

// The plan of the position: its storage rows, its list rows, the plan
// record and ARB1 written by the mat program's save (Mattwr) into a work
// directory of its own, then copied into the position's files (kinds 1 and
// 2) as the save of a position copies its work files.
std::string WriteMat(const Position& p) {
  // Series 1 is used when no word names one. A series applies to the whole plan wherever its word
  // stands, and the last one given wins.
  int storageSeries = 1, listSeries = 1;
  std::vector<MatWord> storage, list;
  for (const Word& w : p.words) {
    std::string why;
    if (w.name == "StorageSeries" || w.name == "ListSeries") {
      int& n = w.name == "StorageSeries" ? storageSeries : listSeries;
      if (!ParseInt(w.value, n) || n < 1 || n > mesh::kSeriesPerKind) why = "a series is numbered 1 to 9";
    } else if (w.name == "StorageMat" || w.name == "ListMat") {
      MatWord m;
      why = ParseMat(w, w.name == "StorageMat", m);
      (w.name == "StorageMat" ? storage : list).push_back(m);
    } else {
      why = "not a word of a mat plan (StorageSeries, ListSeries, StorageMat, ListMat)";
    }
    if (!why.empty()) return w.where + ": " + w.name + ": " + why;
  }
  if (storage.empty() && list.empty()) return p.file.string() + ": a mat plan needs a StorageMat or a ListMat";
  // Must be tested before PlanRows, which fills one table row for each mat without a limit of its
  // own.
  if (storage.size() > static_cast<std::size_t>(mesh::kMaxRows) || list.size() > static_cast<std::size_t>(mesh::kMaxRows))
    return p.file.string() + ": a plan holds at most 200 rows of each kind";

  // The plan's work files in a directory of their own (drive W:), gone
  // afterwards whatever happened.
  struct WorkDirectory {
    fs::path path;
    WorkDirectory() {
      std::random_device rd;
      path = fs::temp_directory_path() / ("vx-suite-data-" + std::to_string(rd()));
    }
    // Runs on each way out, exceptions included: deletes the folder, takes drive W: out of the map
    // and points the work slot back at the usual folder for the positions that follow.
    ~WorkDirectory() {
      std::error_code ec;
      fs::remove_all(path, ec);
      CurrentDriveMap().drives.erase('W');
      project::SetPathSlot(mesh::kWorkSlot, static_cast<std::int32_t>(std::string_view(kWorkFolder).size()),
                           kWorkFolder);
    }
  } work;
  std::error_code ec;
  fs::create_directories(work.path, ec);
  if (ec) return work.path.string() + ": " + ec.message();
  // Drive W: and the work slot must both be set before PlanRows opens its files through kWorkSlot.
  CurrentDriveMap().drives['W'] = work.path;
  const std::string workSlot = "W:\\";
  project::SetPathSlot(mesh::kWorkSlot, static_cast<std::int32_t>(workSlot.size()), workSlot);

  mesh::Stahlco& r = mesh::SharedRecord();
  // The record is shared and would otherwise still hold the plan of the mat position before.
  r = mesh::Stahlco();
  int s = 0;
  mesh::Init(r, s);
  std::string why;
  if (s != 0) why = "the mat program's state file or series index cannot be read (status " + std::to_string(s) + ")";
  if (why.empty()) {
    mesh::StartNewPlan(r);
    r.StorageWanted = storage.empty() ? 0.0f : 1.0f;
    r.ListWanted = list.empty() ? 0.0f : 1.0f;
    if (!storage.empty()) why = PlanRows(r, true, storageSeries, storage, r.StartNo);
  }
  // List rows continue the numbering of the storage rows: with StartNo 1 and three storage mats
  // they begin at 4.
  if (why.empty() && !list.empty())
    why = PlanRows(r, false, listSeries, list, r.StartNo + static_cast<float>(r.StorageCount));
  if (why.empty()) {
    // As the save of the last page: the kept values become the plan's.
    r.SavedExecutions = r.Executions;
    r.SavedAutoNumbering = r.AutoNumbering;
    r.SavedGradeTexts = r.SteelGradeTexts;
    project::compos().text1 = Text<50>(Utf8ToCp850(p.text));
    const int word = mesh::Mattwr(r, storageSeries, listSeries, r.StartNo, mesh::KeptWeightSums(r));
    // 2 ARB1, 3 the plan record, 4 / 5 a work file of the rows.
    if (word != 0) why = "the mat plan cannot be saved (error word " + std::to_string(word) + ")";
  }
  // Runs after Mattwr, since it copies what that call saved. Once why is set, the remaining kinds
  // are skipped.
  for (const std::int32_t kind : {static_cast<std::int32_t>(project::kInputFile), std::int32_t{2}}) {
    if (!why.empty()) break;
    std::int32_t copied = 0;
    project::Datu(p.number, kind, 2, copied);
    if (copied != 0) why = "the plan's file of kind " + std::to_string(kind) + " cannot be copied (status " +
                           std::to_string(copied) + ")";
  }
  return why.empty() ? why : p.file.string() + ": " + why;
}

// ---- the position's description and its record in the list ------------------

std::string WriteDescription(const Position& p) {
  // The file is written even when the description has no lines. ReadPosition has limited it to 25
  // lines of 66 characters, so the loop below stays within that.
  Text<14> name;
  std::int32_t s = 0;
  project::Posnsr(p.number, project::kDescriptionFile, name, s);
  if (s != 0) return "no description file for position " + std::to_string(p.number);
  project::Description text;
  for (std::size_t k = 0; k < p.description.size(); ++k) text[k] = Text<66>(Utf8ToCp850(p.description[k]));
  project::WriteDescriptionData(project::kDescriptionUnit, name.view(), text, s);
  if (s != 0) return "the description of position " + std::to_string(p.number) + " cannot be written";
  return {};
}

std::string WriteListRecord(const Position& p, const Program& program) {
  project::VdxMqw& mqw = project::vdx_mqw();
  mqw.userText = Text<50>(std::string(1, '\0'));  // nobody has the position
  mqw.creatorText = Text<50>(kCreator);
  mqw.creationDate = Text<25>(kSaved);
  mqw.modificationDate = Text<25>(kSaved);
  project::commal().version = Text<5>(program.version);
  // One character for each kind of position file, kind n at offset n - 1. A mat plan has its input
  // file and kind 2 marked, the other two programs just the input file.
  Text<20> flags("00000000000000000000");
  flags.data()[project::kInputFile - 1] = '1';
  if (program.extraFile > 0) flags.data()[program.extraFile - 1] = '1';
  std::array<std::int16_t, 15> values{};
  values[12] = 410;  // the record of a program of this generation
  std::array<float, 15> reals{};
  reals[0] = 1.0f;  // the user and the dates come from vdx_mqw
  Text<50> text1(Utf8ToCp850(p.text)), text2;
  Text<34> state;
  Text<16> name(Utf8ToCp850(p.name));
  Text<5> code(program.code);
  const std::string list(project::kPositionListName);
  std::int32_t o = 0;
  project::Openan(project::kPositionListUnit, o, static_cast<std::int32_t>(list.size()), list, project::kOpenUnknown,
                  project::kUnformatted, project::kDirect, static_cast<std::int32_t>(project::kPositionRecordLength), 2);
  project::Plwr(p.number, project::kPositionListUnit, flags, values, reals, text1, text2, state, name, code);
  std::int32_t closed = 0;
  project::CloseUnit(project::kPositionListUnit, closed);
  if (closed != 0) return "the position list cannot be written";
  return {};
}

}  // namespace

// The position files are all parsed before the tree is touched, so a bad one leaves the old demo
// in place. A failure later on leaves the positions already written.
std::string WriteDemoPositions(const fs::path& tree, const std::vector<fs::path>& files) {
  std::vector<Position> positions;
  for (const fs::path& f : files) {
    Position p;
    if (std::string why = ReadPosition(f, p); !why.empty()) return why;
    for (const Position& q : positions)
      if (q.number == p.number) return f.string() + ": position " + std::to_string(p.number) + " is also " + q.file.string();
    positions.push_back(std::move(p));
  }
  // Sorting by number makes the order of writing independent of the order of files.
  std::sort(positions.begin(), positions.end(), [](const Position& a, const Position& b) { return a.number < b.number; });

  DriveMap& map = CurrentDriveMap();
  // Replaces the whole map, so that paths on drive C lead into the tree; project below must name
  // the same folder as kProjectDirectory.
  map.drives = {{'C', tree / "drive-c"}};
  map.suiteFolder = tree / "p1w";
  const fs::path project = tree / "drive-c" / "vendrix" / "W1" / "D1";
  std::error_code ec;
  fs::create_directories(project, ec);
  // The list and the data files are made anew: the demo holds exactly these.
  for (fs::directory_iterator it(project, ec), end; !ec && it != end; it.increment(ec)) {
    const std::string n = it->path().filename().string();
    // Data files are recognised by an 11-character name beginning with "dat"; other files in the
    // folder stay.
    if (SameNameNoCase(n, "PLANN") || (n.size() == 11 && SameNameNoCase(n.substr(0, 3), "dat")))
      fs::remove(it->path(), ec);
  }
  for (auto [slot, path] : {std::pair{2, kProjectDirectory}, {4, kWorkFolder}, {6, "\\vendrix\\p1w\\"}})
    project::SetPathSlot(slot, static_cast<std::int32_t>(std::string_view(path).size()), path);
  // An empty list even without positions.
  if (std::string why = WriteFileAtomic(project / "PLANN", ""); !why.empty()) return (project / "PLANN").string() + ": " + why;

  try {
    for (const Position& p : positions) {
      const Program& program = *FindProgram(p.program);
      Text<14> input;
      std::int32_t s = 0;
      project::Posnsr(p.number, project::kInputFile, input, s);
      const fs::path target = project / std::string(input.trimmed());
      const std::string why = p.program == "masonry" ? WriteMasonry(tree, p, target)
                              : p.program == "timber" ? WriteTimber(tree, p, target)
                                                      : WriteMat(p);
      // The list record comes last, so a position is listed only after its data file and
      // description were written.
      if (!why.empty()) return why;
      if (std::string d = WriteDescription(p); !d.empty()) return d;
      if (std::string l = WriteListRecord(p, program); !l.empty()) return l;
    }
  } catch (const ProgramEnd& end) {
    // ProgramEnd passes through the writers; catching it here turns it into a returned reason like
    // the others.
    return "a file of the demo project could not be opened (status " + std::to_string(end.status()) + ")";
  }
  return {};
}

}  // namespace vx::suitedata
