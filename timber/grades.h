// Timber grades: grade groups and names, and the material values of a grade
// from the grade file "MATHOLZ.DAT" or, for records of the old eight-grade
// numbering, from the built-in table.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "timber/mask_lines.h"

namespace vx::timber {

inline constexpr const char* kGradeFileName = "MATHOLZ.DAT";
inline constexpr const char* kInputMaskFile = "rupein.msk";
inline constexpr const char* kListMaskFile = "rupaus.msk";

// Values of one grade as the grade file or the built-in table holds them
// (MN/m2): shear modulus, moduli parallel and perpendicular to the grain, and
// the eight permissible stresses (bending, tension parallel, tension
// perpendicular, compression parallel, compression perpendicular, shear,
// shear from transverse force, torsion).
struct GradeValues {
  float g = 0, ePar = 0, ePerp = 0;
  std::array<float, 8> allow{};
};

// The built-in table, rows = old grade numbers 0..8 (row 0 all zero).
const GradeValues& GradeTable(int oldGrade);

// Old grade number 0..8 -> current number; -1 outside.
int NewGradeNumber(int oldGrade);

// The grade file, read once and kept.
class GradeFile {
 public:
  // Reads the text of a grade file; `name` is used in the warnings.
  void Parse(std::string_view text, std::string_view name = kGradeFileName);
  // Reads "MATHOLZ.DAT" of dir (name matched without regard to case) on the
  // first call; later calls keep what the first found.
  void LoadOnce(const std::filesystem::path& dir);

  bool loaded() const { return loaded_; }
  bool present() const { return present_; }
  // The first line of the grade; nullptr when the file has none.
  const GradeValues* Find(int grade) const;
  // Malformed lines that were skipped, each naming the file and the line.
  const std::vector<std::string>& warnings() const { return warnings_; }

  // The file of the process: read from the current directory (the suite
  // folder) on first use.
  static GradeFile& Process();

 private:
  bool loaded_ = false;
  bool present_ = false;
  std::map<int, GradeValues> grades_;
  std::vector<std::string> warnings_;
};

enum class GradeStatus { Ok, GradeNotFound, GradeFileMissing };

const char* GradeStatusText(GradeStatus s);

// Material values of a grade. On GradeNotFound / GradeFileMissing every
// output (factor included) is left as it was.
//   g, gUsed, ePar, ePerp, allow: out (g kept for grade 0)
//   factorApplied: 1 = factor applies; 0 = factor becomes 1.0
//   numbering: 1 = current numbering with the grade file, 0 = old numbering
GradeStatus Pimmat(int grade, float& g, float& gUsed, float& ePar, float& ePerp,
                   float* allow /*[8]*/, std::int32_t factorApplied, float& factor,
                   std::int32_t numbering, const GradeFile& file);

// Grade group (1 solid softwood, 2 glued laminated, 3 hardwood, 4 none), the
// four-character name and the hardwood letter of a grade. For grades 1..11
// the grade list (mask 14 of the list mask file) gives the line that `scratch`
// (80 characters) takes and the name in its characters 32 to 35.
// Returns false with a reason when the grade is outside 0..14 or the grade
// list cannot be read; group, name and letter are blanked first.
bool Pimholz(int grade, std::int32_t& group, char* name4, char& letter, char* scratch80,
             MaskLines& masks, std::string* reason);

}  // namespace vx::timber
