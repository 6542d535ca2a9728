// Page 1 of the column input: the cross-section type, the number of single
// parts, the dimensions, the grades of both part kinds (or the permissible
// values of connecting members without a grade) and the factor on all
// permissible values; the type sketch beside it. On leaving forward the
// page derives the fastener kind and the grade groups. Here also the value
// checks that every input page uses and the step to the fastener page with
// the governing dimensions for placing fasteners.
#pragma once

#include <cstdint>
#include <string>

#include "timber/column_record.h"

namespace vx::timber::input {

// The page; leaves the input return code (3 leave the input, 2 back, any
// other code forward).
void Rup_1(ColumnRecord& rec);

// The type description mask of a type letter: 12 for A, C, E; 13 for B, D;
// 14 for F, G; 15 for H; 3 otherwise.
std::int32_t TypeMaskNumber(char type);

// 1 after the message when the value is not above 0; else 0.
std::int32_t Ruperr(float value, std::int32_t message);
// 1 after the message when the value is below 0 (beyond 1e-5); else 0.
std::int32_t MustNotBeNegative(float value, std::int32_t message);

// The governing thickness R(44) and width R(45) for placing fasteners, in m.
void Rup_min(ColumnRecord& rec);
// R(44), R(45), then the nail page (N(5) = 1) or the connector page
// (N(5) = 2); otherwise the return code stays as page 1 left it.
void FastenerPage(ColumnRecord& rec);

// The window for the factor R(1) on all permissible values.
void FactorDialog(ColumnRecord& rec);

// The first n characters of the short grade name of grade g (line g + 2 of
// mask 316 of the input masks); blanks outside 0..14.
std::string GradeShortName(std::int32_t grade, std::size_t n = 6);

// The value written "(f8.2)" at column 13k + 5 of the row (18 for part kind
// 1, 31 for part kind 2).
void ShowPageValue(float value, std::int32_t row, std::int32_t kind);
// The grade name and the material values of part kind 1 in column 18.
void ShowMaterialColumn(const ColumnRecord& rec);

// The material values of part kind k (1 or 2) of the record for its grade;
// a grade that the grade file does not hold or a missing grade file is
// refused with its message and the record keeps the old values. True when
// the values were taken.
bool FetchGradeValues(ColumnRecord& rec, int kind, std::int32_t grade);

// The messages of the page (help key "kolb").
enum Page1Message : std::int32_t {
  kMessageNotAboveZero = -4,
  kHelpTypeAndDimensions = -5,
  kHelpGrades = -6,
  kHelpFactor = -7,
  kMessageLatticeWithoutGrade = -13,
  kMessageAngle = -24,
  kMessageGradeOne = -33,
  kHelpDiagonals = -36,
  kHelpDiagonalsPicture = 37,
};

}  // namespace vx::timber::input
