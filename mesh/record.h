// The mat program's shared record: everything the program knows about the
// plan being edited, the series it draws on and the state of its screens.
// One process-wide instance (`Stahlco()`), shared by every module of `zede`.
//
// Tables of rows are held column by column (all rows of column 1, then
// column 2, ...). Rows and columns are numbered from 1 at every interface,
// as the data files and the screens count them.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "runtime/text.h"

namespace vx::mesh {

inline constexpr int kMaxRows = 200;          // storage rows and list rows of a plan
inline constexpr int kStorageColumns = 10;    // columns of a storage row
inline constexpr int kListColumns = 25;       // columns of a list row
inline constexpr int kSeriesRows = 120;       // mats of one series
inline constexpr int kSeriesColumns = 30;     // columns of a series row
inline constexpr int kSeriesPerKind = 9;      // series numbers 1 to 9 of each kind
inline constexpr std::size_t kNameWidth = 16; // designations, series and grade names

using Name = Text<kNameWidth>;

// A table of four-byte reals, Rows x Cols, stored column by column and
// addressed (row, column) from 1.
template <int Rows, int Cols>
struct RealTable {
  std::array<float, static_cast<std::size_t>(Rows) * Cols> v{};

  static constexpr int rows() { return Rows; }
  static constexpr int cols() { return Cols; }
  float& at(int row, int col) { return v[Index(row, col)]; }
  float at(int row, int col) const { return v[Index(row, col)]; }
  // Column col as a contiguous run of Rows values (row 1 first).
  float* column(int col) { return v.data() + static_cast<std::size_t>(col - 1) * Rows; }
  const float* column(int col) const { return v.data() + static_cast<std::size_t>(col - 1) * Rows; }
  void clearRow(int row) {
    for (int c = 1; c <= Cols; ++c) at(row, c) = 0.0f;
  }
  void fill(float x) { v.fill(x); }

 private:
  static constexpr std::size_t Index(int row, int col) {
    return static_cast<std::size_t>(col - 1) * Rows + static_cast<std::size_t>(row - 1);
  }
};

// A table of names addressed from 1.
template <int Rows>
struct NameTable {
  std::array<Name, Rows> n{};
  Name& operator[](int row) { return n[static_cast<std::size_t>(row - 1)]; }
  const Name& operator[](int row) const { return n[static_cast<std::size_t>(row - 1)]; }
  static constexpr int size() { return Rows; }
  void clear() {
    for (auto& x : n) x = Name();
  }
};

using MatRowTable = RealTable<kMaxRows, kListColumns>;
using StorageRowTable = RealTable<kMaxRows, kStorageColumns>;
using SeriesValues = RealTable<kSeriesRows, kSeriesColumns>;

// The words of the mat screens (Part of the shared record, used by the
// screen helpers of the mat program).
struct ScreenLayoutWords {
  std::int32_t baseRow = 0;      // first screen row of the table
  std::int32_t labelColumn = 0;  // column of the labels
  std::int32_t fieldColumn = 0;  // column of the fields
  std::int32_t textColour = 0;
  std::int32_t redraw = 0;       // redraw request
  std::int32_t line = 0;         // current screen line
  std::int32_t counter = 0;      // work counter of the choice routines and lists
  float fieldResult = 0.0f;      // the real value a number field returns
};

// The cutting-sketch flags that the plan's files carry.
struct SchneideFlags {
  std::int32_t sketch = 0;         // the plan asks for a cutting sketch (ARB1 header word 1)
  std::int32_t specialLength = 0;  // the sketch uses special lengths (ARB1 header word 2)
  std::int32_t directPrint = 0;    // the lists were started by a save
  Name seriesName;                 // series name of a series printout
  std::int32_t printoutKind = 0;   // 1 storage, 2 list, 3 special-length printout
};

// The state words of the program (element 8 the steel grade, 16 and 17 the
// active storage-mat and list-mat series). Addressed from 1.
struct StateWords {
  std::array<std::int32_t, 25> w{};
  std::int32_t& operator[](int i) { return w[static_cast<std::size_t>(i - 1)]; }
  std::int32_t operator[](int i) const { return w[static_cast<std::size_t>(i - 1)]; }
};

inline constexpr int kStateSteelGrade = 8;
inline constexpr int kStateStorageSeries = 16;
inline constexpr int kStateListSeries = 17;

// The loaded series with its index: one series at a time, reloaded by
// whoever needs it.
struct SeriesTableData {
  SeriesValues values;
  NameTable<kSeriesRows> names;
  void clearFrom(int firstRow) {
    for (int r = firstRow; r <= kSeriesRows; ++r) {
      values.clearRow(r);
      names[r] = Name();
    }
  }
};

struct SeriesIndex {
  NameTable<kSeriesPerKind> storageNames;  // blank = no such series
  NameTable<kSeriesPerKind> listNames;
  std::int32_t storageCount = 0;  // mats of the loaded storage-mat series
  std::int32_t listCount = 0;     // mats of the loaded list-mat series
};

struct Stahlco {
  std::int32_t ProgramRecordNo = 449;
  float limit0 = 0.0f;
  float limit1 = 1.0f;
  std::array<std::int32_t, 4> listRunWords{};
  std::array<std::int32_t, kMaxRows + 1> RowSeriesIndex{};  // index 0 to 200, index 0 stays 0
  std::array<float, kMaxRows> StoragePosNos{};
  vx::mesh::ScreenLayoutWords ScreenLayoutWords;
  SeriesIndex seriesIndex;
  StateWords ISTAC;
  // Unit numbers and channel words of the files, as the initial values set them.
  std::array<std::int16_t, 2> FileChannels16{2, 1};
  std::array<std::int32_t, 9> FileChannels{0, 2, 3, 4, 2, 1, 7, 7, 7};
  std::int32_t SavedAutoNumbering = 1;
  std::int32_t AutoNumbering = 1;
  std::int32_t StorageCount = 0;
  std::int32_t ListCount = 0;
  float SavedExecutions = 1.0f;
  float Executions = 1.0f;
  MatRowTable KeptListRows;
  StorageRowTable KeptStorageRows;
  NameTable<kMaxRows> KeptListNames;
  NameTable<kMaxRows> KeptStorageNames;
  MatRowTable MatRows;
  SeriesTableData SeriesTable;
  std::array<Text<50>, 3> workLines;
  Text<80> screenLine;
  std::array<Name, 10> GradeNames;
  std::array<Name, 3> DefaultGradeTexts;
  std::array<Name, 3> SavedGradeTexts;
  std::array<Name, 3> SteelGradeTexts;
  Text<80> planText;
  Text<80> helpLine;
  Text<80> screenLine2;
  float StorageWanted = 1.0f;
  float spare = 0.0f;
  float ListWanted = 0.0f;
  float StartNo = 1.0f;
  NameTable<kMaxRows> MatRowNames;
  std::array<double, 7> WeightSums{};
  std::int32_t ExitStorageSeries = 0;
  std::int32_t ExitListSeries = 0;
  SchneideFlags schneide;
  // Kept for the position run and the save hook: the counts belonging to the
  // kept rows, and the plan's current storage and list series numbers.
  std::int32_t KeptStorageCount = 0;
  std::int32_t KeptListCount = 0;
  std::int32_t PlanStorageSeries = 0;
  std::int32_t PlanListSeries = 0;
  // The output run's copies and work lines.
  Text<20> savedPositionName;      // position name at the start of the output run
  std::int32_t savedPositionNumber = 0;
  Text<50> planText2;              // plan text 2 of ARB1 (a series printout: its key)
  Text<80> printLine;              // work line of the steel-grade line and the footer
  Text<66> ruleLine{std::string(66, '-')};
  double weightPerExecution = 0.0; // set by the footer
};

// The process-wide record.
Stahlco& SharedRecord();

// The state of a new plan: one execution, automatic numbering, no rows,
// storage mats wanted, list mats not, the first grade text taken from the
// current steel grade of the state words.
void StartNewPlan(Stahlco& r);

// Two counts packed into one real: whole part and thousandths.
float PackCounts(float whole, float thousandths);
// The two counts of a packed value: the truncated whole part and the
// thousandths (x 1000 + 0.01, truncated).
void UnpackCounts(float packed, int& whole, int& thousandths);

}  // namespace vx::mesh
