// The paged row table both mat pages are built on: a page of rows drawn,
// then edited field by field with the step codes of the field editors;
// moving past the last row appends one, the page end checks the
// designations and reads the key bar.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

namespace vx::mesh {

enum class After { kNext, kAgain, kGoto, kRemove, kEndRow };

struct FieldResult {
  After after = After::kNext;
  int target = 0;  // kGoto: the field's index
};

struct TableField {
  std::function<bool(int row)> offered;
  // Edits the field of `row` (its first screen line `line`); code is the
  // field editor's step code, which the field may change (0 with kAgain to
  // stay). `arrived` is the code that led to the field.
  std::function<FieldResult(int row, int line, std::int32_t& code, std::int32_t arrived)> edit;
};

struct TablePage {
  int rowsPerPage = 19;
  int linesPerRow = 1;
  int firstLine = 5;  // screen row of the first row of a page
  std::int32_t* count = nullptr;
  int maxRows = 200;
  int designationField = 2;
  std::vector<TableField> fields;
  std::function<void()> heading;                  // status line, title, headings
  std::function<void(int row, int line)> drawRow; // shows a row
  std::function<bool(int row)> quantityZero;
  std::function<void(int row)> rowLeft;           // proposals of the next row
  std::function<void()> append;                   // a new last row
  std::function<void(int row)> remove;            // removes a row
  std::function<int()> firstWithoutDesignation;   // 0 when every row has one
};

// Runs the page; returns the code it was left with (3 at once, 5 from the
// first line of the first page, else the key bar's).
std::int32_t RunTablePage(TablePage& t);

}  // namespace vx::mesh
