// The cutting sketch of a plan: the stock mats of the plan's storage-mat
// series that its storage pieces are cut from, laid out, drawn into one
// drawing file per page of five stock mats, and summed up by weight.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "mesh/output/layout.h"
#include "mesh/record.h"

namespace vx::mesh {

// The sketch's headings: texts 432 to 446 (lines 1 to 15), lines 16 to 20 blank.
using SketchTextLines = std::array<std::string, 20>;
SketchTextLines SketchTexts();

// The sketch's own copy of the plan's storage-mat series (position layout,
// column 14 the special length), and its row count.
struct SketchSeries {
  SeriesTableData table;
  int count = 0;
};

// The series rows and the storage pieces as the layout takes them (mm).
std::vector<StockRow> SketchStockRows(const SketchSeries& series, bool specialLengths);
std::vector<LayoutPiece> SketchPieces(const StorageRowTable& rows, const NameTable<kMaxRows>& names, int count);

// The title line: "LAGERMATTEN  " + name (16) + "  STAHLGUETE " + grade,
// without trailing blanks.
std::string SketchTitleLine(std::string_view positionName, std::string_view steelGrade);

// The weight summary's table lines (64 characters each) and the total of one
// execution. series holds columns 4 and 5 in metres.
struct WeightSummary {
  std::vector<std::string> lines;
  double total = 0;
};
WeightSummary SummariseWeights(const SheetPlan& plan, const SketchSeries& series, const StorageRowTable& rows,
                               const NameTable<kMaxRows>& names, int rowCount);
// The footer lines after the table (from the first rule on).
std::vector<std::string> WeightFooterLines(double total, float executions, const SketchTextLines& texts);

// The drawing pages of the kept sheets (files of the position's drawing
// names, references in the print list). false when the sketch has more
// pages than the drawing kinds can name (a message then, no drawing).
bool DrawSheets(const SheetPlan& plan, float executions);

// The label of a sheet and the legend line of a strip.
std::string SheetLabel(float executions, std::int32_t count, std::string_view designation);
std::string LegendLine(float position, float lengthMetres, float widthMetres);

// Runs the cutting sketch of the position (the second argument is not used).
void Mat7(std::int32_t number, std::int32_t unused, std::string_view name);

}  // namespace vx::mesh
