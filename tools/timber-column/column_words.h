// The words of the column input record as "word=value" lines, as the
// developer tool and the demo positions of the suite tree write them.
#pragma once

#include <string>

#include "timber/column_record.h"

namespace vx::timber {

// A whole decimal integer / a finite real, nothing else in the text.
bool ParseWholeInt(const std::string& s, int& v);
bool ParseFiniteReal(const std::string& s, float& v);

// Sets one word ("N(12)", "C(84..93)", "H(1,5)", ...) from its value text
// (UTF-8; texts become code page 850). Empty on success, else what is wrong.
std::string SetColumnWord(ColumnRecord& rec, const std::string& name, const std::string& value);

}  // namespace vx::timber
