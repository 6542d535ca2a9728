/*
 * Supplies the material values of a timber grade under two numberings: the old grades 0 to 8 from
 * a table built in here, the newer ones, 1 to 14, from a text file with fixed columns. Parsing
 * keeps one entry per grade and collects a warning for each line it rejects. Pimmat picks the
 * source by its numbering argument, scales the stresses and derives the G value used, so for the
 * newer grades the file must have been parsed first. Pimholz is independent of that and takes
 * group, name and letter from the grade number and the mask lines.
 */
#include "timber/grades.h"

#include <cmath>
#include <cstring>
#include <fstream>
#include <sstream>

#include "runtime/atomic_file.h"
#include "runtime/fformat.h"
#include "runtime/textfile.h"

namespace vx::timber {

namespace {

// Indexed by the old grade number. Row 0 is all zeros and also answers numbers outside the table.
constexpr std::array<GradeValues, 9> kGradeTable = {{
    {0, 0, 0, {0, 0, 0, 0, 0, 0, 0, 0}},
    {500, 10000, 300, {13, 10.5f, 0.05f, 11, 2, 0.9f, 0.9f, 1}},
    {500, 10000, 300, {10, 8.5f, 0.05f, 8.5f, 2, 0.9f, 0.9f, 1}},
    {500, 8000, 240, {7, 0, 0, 6, 2, 0.9f, 0.9f, 0}},
    {500, 11000, 300, {14, 10.5f, 0.2f, 11, 2.5f, 0.9f, 1.2f, 1.6f}},
    {500, 11000, 300, {11, 8.5f, 0.2f, 8.5f, 2.5f, 0.9f, 1.2f, 1.6f}},
    {1000, 12500, 600, {11, 10, 0.05f, 10, 3, 1, 1, 1.6f}},
    {1000, 13000, 800, {17, 10, 0.05f, 13, 4, 1.4f, 1.4f, 1.6f}},
    {1000, 17000, 1200, {25, 15, 0.05f, 20, 8, 2, 2, 2}},
}};

// Index is the old number, value the new one. The order is not kept: old 4 becomes 9 and old 5
// becomes 8.
constexpr std::array<int, 9> kOldToNew = {0, 5, 3, 1, 9, 8, 12, 13, 14};

// Columns (from 1, inclusive) and implied decimals of the value fields of a
// grade line, in the order E par, E perp, G, stresses 1..8.
struct Field {
  int first, last, decimals;
};
// The value is dropped, yet the field is still read, and a line where it is unreadable is skipped.
constexpr Field kUnusedNumber = {58, 62, 2};
constexpr std::array<Field, 11> kFields = {{
    {65, 70, 2}, {76, 80, 2}, {88, 92, 2},                            // E par, E perp, G
    {99, 101, 2}, {107, 110, 2}, {114, 117, 3}, {122, 125, 2},        // 1-4
    {131, 133, 2}, {141, 143, 2}, {151, 153, 2}, {161, 163, 2},       // 5-8
}};

// A short line gives a shorter field: with 68 characters, columns 65 to 70 yield the 4 that exist.
// A field wholly past the end is empty and later reads as 0.
std::string_view Columns(std::string_view line, int first, int last) {
  const std::size_t from = static_cast<std::size_t>(first - 1);
  if (from >= line.size()) return {};
  return line.substr(from, std::min(line.size(), static_cast<std::size_t>(last)) - from);
}

// A number field read like an F edit descriptor with blanks ignored: all
// blank = 0, without a decimal point `decimals` places are implied.
bool ReadF(std::string_view f, int decimals, float& value) {
  if (f.empty()) {
    value = 0;
    return true;
  }
  // The width is that of the characters present. With 2 implied decimals "1050" reads as 10.5, and
  // "10.5" with its own point stays 10.5.
  const std::string format = "(BN,F" + std::to_string(f.size()) + "." + std::to_string(decimals) + ")";
  float v = 0;
  if (!fmt::Read(format, f, {&v})) return false;
  value = v;
  return true;
}

bool ReadI(std::string_view f, int& value) {
  if (f.empty()) {
    value = 0;
    return true;
  }
  std::int32_t v = 0;
  // Blanks are ignored, so " 5" and "5 " both give 5; blanks read as zeros would turn the second
  // into 50.
  if (!fmt::Read("(BN,I" + std::to_string(f.size()) + ")", f, {&v})) return false;
  value = v;
  return true;
}

}  // namespace

const GradeValues& GradeTable(int oldGrade) {
  if (oldGrade < 0 || oldGrade > 8) return kGradeTable[0];
  return kGradeTable[static_cast<std::size_t>(oldGrade)];
}

int NewGradeNumber(int oldGrade) {
  // The error value is -1 because 0 is a valid result, the column without a grade.
  if (oldGrade < 0 || oldGrade > 8) return -1;
  return kOldToNew[static_cast<std::size_t>(oldGrade)];
}

void GradeFile::Parse(std::string_view text, std::string_view name) {
  loaded_ = true;
  // Set even if no line turns out usable; Pimmat then reports a grade not found, not a missing
  // file.
  present_ = true;
  grades_.clear();
  warnings_.clear();
  const std::vector<std::string> lines = vx::SplitTextLines(text);
  for (std::size_t k = 0; k < lines.size(); ++k) {
    std::string_view line = lines[k];
    // The last field ends at column 163, so the cut loses no value.
    if (line.size() > 256) line = line.substr(0, 256);
    if (!line.empty() && line[0] == '#') continue;
    if (line.find_first_not_of(" \t") == std::string_view::npos) continue;
    auto warn = [&](const std::string& what) {
      warnings_.push_back(std::string(name) + ", line " + std::to_string(k + 1) + ": " + what);
    };
    int grade = 0;
    if (!ReadI(Columns(line, 1, 2), grade)) {
      warn("grade number in columns 1-2 is not a number; line skipped");
      continue;
    }
    // Blank columns 1 and 2 read as grade 0 and are rejected here with a warning.
    if (grade < 1 || grade > 14) {
      warn("grade number " + std::to_string(grade) + " outside 1 to 14; line skipped");
      continue;
    }
    std::array<float, 11> v{};
    float unused = 0;
    const Field* bad = nullptr;
    if (!ReadF(Columns(line, kUnusedNumber.first, kUnusedNumber.last), kUnusedNumber.decimals, unused))
      bad = &kUnusedNumber;
    for (std::size_t f = 0; !bad && f < kFields.size(); ++f)
      if (!ReadF(Columns(line, kFields[f].first, kFields[f].last), kFields[f].decimals, v[f]))
        bad = &kFields[f];
    if (bad) {
      warn("number in columns " + std::to_string(bad->first) + "-" + std::to_string(bad->last) +
           " cannot be read; line skipped");
      continue;
    }
    // Placed after the field tests, so a broken first line does not claim its grade and a later
    // good line can still supply it.
    if (grades_.count(grade)) continue;  // the first line of a grade is the one used
    GradeValues gv;
    gv.ePar = v[0];
    gv.ePerp = v[1];
    gv.g = v[2];
    for (std::size_t s = 0; s < 8; ++s) gv.allow[s] = v[3 + s];
    grades_[grade] = gv;
  }
}

void GradeFile::LoadOnce(const std::filesystem::path& dir) {
  if (loaded_) return;
  // Set before the search, so a missing or unreadable file is not looked for again on later calls.
  loaded_ = true;
  const auto path = FindFileNoCase(dir, kGradeFileName);
  if (!path) return;
  // The grade file is a table of a few dozen lines.
  constexpr std::size_t kMaxGradeFile = std::size_t{1} << 20;
  std::string text;
  if (!ReadFile(*path, text, nullptr, kMaxGradeFile)) return;
  Parse(text, path->filename().string());
}

const GradeValues* GradeFile::Find(int grade) const {
  // The pointer leads into the map and is valid only until the next Parse clears it.
  auto it = grades_.find(grade);
  return it == grades_.end() ? nullptr : &it->second;
}

GradeFile& GradeFile::Process() {
  static GradeFile file;
  // Only the first call reads from the current directory; changing the directory later has no
  // effect on the grades.
  file.LoadOnce(std::filesystem::current_path());
  return file;
}

const char* GradeStatusText(GradeStatus s) {
  switch (s) {
    case GradeStatus::Ok: return "ok";
    case GradeStatus::GradeNotFound: return "grade not found";
    case GradeStatus::GradeFileMissing: return "grade file missing";
  }
  return "?";
}

// The error returns come before the first write, so callers keep their old values on failure.
// factor goes both ways: with factorApplied 0 it is reset to 1 in the caller's variable, otherwise
// it scales the stresses, 0.9 turning 10 into 9.
GradeStatus Pimmat(int grade, float& g, float& gUsed, float& ePar, float& ePerp, float* allow,
                   std::int32_t factorApplied, float& factor, std::int32_t numbering,
                   const GradeFile& file) {
  constexpr float kTwoThirds = 0.6666667f;
  if (numbering == 0) {
    if (grade < 0 || grade > 8) return GradeStatus::GradeNotFound;
    const GradeValues& row = GradeTable(grade);
    if (grade != 0) g = row.g;
    // Old grades 4 and 5 use G in full, the others two thirds, so 600 becomes 400. Grade 0 leaves
    // the caller's g alone but uses 0, unlike grade 0 in the newer numbering, which uses two
    // thirds of the entered g.
    gUsed = grade == 0 ? 0.0f : (grade == 4 || grade == 5) ? g : g * kTwoThirds;
    ePar = row.ePar;
    ePerp = row.ePerp;
    if (factorApplied == 0) factor = 1.0f;
    for (int i = 0; i < 8; ++i) allow[i] = row.allow[static_cast<std::size_t>(i)] * factor;
    return GradeStatus::Ok;
  }
  if (grade == 0) {
    // No grade: the engineer enters the permissible values himself.
    if (factorApplied == 0) factor = 1.0f;
    ePar = ePerp = 0;
    for (int i = 0; i < 8; ++i) allow[i] = 0;
    gUsed = g * kTwoThirds;
    return GradeStatus::Ok;
  }
  if (!file.present()) return GradeStatus::GradeFileMissing;
  const GradeValues* line = file.Find(grade);
  if (!line) return GradeStatus::GradeNotFound;
  // A copy, so the replacements for grade 2 do not reach the stored entry. They are made before
  // scaling and take the factor too: 4.0 with 0.9 gives 3.6.
  GradeValues v = *line;
  if (grade == 2) {
    v.allow[1] = 4.0f;
    v.allow[2] = 0.05f;
  }
  if (factorApplied == 0) factor = 1.0f;
  ePar = v.ePar;
  ePerp = v.ePerp;
  g = v.g;
  for (int i = 0; i < 8; ++i) allow[i] = factor * v.allow[static_cast<std::size_t>(i)];
  // Grades 8 to 11, group 2, take the full G, in line with old grades 4 and 5, which map to 9 and
  // 8.
  gUsed = (grade >= 8 && grade <= 11) ? g : g * kTwoThirds;
  return GradeStatus::Ok;
}

bool Pimholz(int grade, std::int32_t& group, char* name4, char& letter, char* scratch80,
             MaskLines& masks, std::string* reason) {
  // Name and letter are blanked first, so no return leaves those of an earlier grade. name4 holds
  // 4 characters without a terminating zero.
  std::memset(name4, ' ', 4);
  letter = ' ';
  if (grade < 0 || grade > 14) {
    if (reason) *reason = "grade " + std::to_string(grade) + " outside 0 to 14";
    return false;
  }
  if (grade == 0) {
    group = 4;
    return true;
  }
  if (grade >= 12) {
    group = 3;
    letter = static_cast<char>(grade + 53);
    return true;
  }
  // Set before the mask is read, so the group is right even when the name cannot be fetched.
  group = grade < 8 ? 1 : 2;
  auto lines = masks.Lines(kListMaskFile, 14, reason);
  if (!lines) return false;
  const std::string& line = (*lines)[static_cast<std::size_t>(grade - 1)];
  // Only grades 1 to 11 touch the scratch line: 56 characters of the mask line and 24 blanks. The
  // name is in columns 32 to 35, where Hs_norm also finds it.
  std::memset(scratch80, ' ', 80);
  std::memcpy(scratch80, line.data(), 56);
  std::memcpy(name4, line.data() + 31, 4);
  return true;
}

}  // namespace vx::timber
