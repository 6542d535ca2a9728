// timber-column: developer tool for the column input record and the
// calculation kernel of the timber column programs.
//
//   timber-column make DESCRIPTION ARB1     build ARB1 from "word=value" lines
//                                           over the defaults of a new position
//   timber-column show ARB1                 write ARB1 as such lines (the words
//                                           that differ from the defaults)
//   timber-column calc ARB1 [--bound FILE]  check, convert units, calculate and
//                                           print the result record
//   option --suite DIR: the suite folder with the mask files and MATHOLZ.DAT
//   (default $VENDRIX_SUITE, else the suite folder of the source tree).
//
// Bound-load file: one line "list row column value" per bound cell, "none"
// in place of the value for a load that cannot be obtained; "#" comments.
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "runtime/atomic_file.h"
#include "runtime/text.h"
#include "runtime/textfile.h"
#include "timber/calc/kernel.h"
#include "timber/column_record.h"
#include "tools/timber-column/column_words.h"
#include "tools/timber-column/bound_loads.h"

namespace fs = std::filesystem;
using namespace vx::timber;

namespace {

// Without a precision, to_chars writes the shortest text that reads back as the same float, so a
// finite value printed by show is restored exactly by make: 0.1f comes out as "0.1".
std::string Real(float v) {
  char buf[64];
  auto r = std::to_chars(buf, buf + sizeof buf, v);
  return std::string(buf, r.ptr);
}

// Takes off the padding at the end only; leading blanks are part of the text and stay.
std::string Trim(std::string_view s) {
  while (!s.empty() && (s.back() == ' ' || s.back() == '\0')) s.remove_suffix(1);
  return std::string(s);
}

// The whole text fields of the character array; other positions are single.
const std::vector<std::pair<int, int>>& TextFields() {
  // First and last position, both inclusive and counted from 1: {84, 93} is a field of ten
  // characters.
  static const std::vector<std::pair<int, int>> f = {
      {1, 80}, {84, 93}, {106, 111}, {112, 118}, {119, 131}, {183, 186}, {187, 190}};
  return f;
}

// A description or a bound-load file is a short text.
constexpr std::size_t kMaxTextInput = std::size_t{1} << 20;

// On failure `text` holds the message in place of the contents, and the callers hand it straight
// to Fail. ARB1 files are read through here too, so the same limit of 1048576 bytes is passed for
// them.
bool ReadText(const fs::path& p, std::string& text) {
  std::string reason;
  if (vx::ReadFile(p, text, &reason, kMaxTextInput)) return true;
  text = "cannot open " + p.string() + ": " + reason;
  return false;
}

std::vector<std::string> Lines(const std::string& text) { return vx::SplitTextLines(text); }

// Built once in main and shared by whichever command runs. The grade file is loaded here, but its
// warnings are printed by Defaults, so they appear for make and show and not for calc.
struct Suite {
  fs::path dir;
  MaskFileLines masks;
  GradeFile grades;
  explicit Suite(fs::path d) : dir(d), masks(d) { grades.LoadOnce(d); }
  RecordContext ctx() { return {masks, grades}; }
};

fs::path DefaultSuite() {
  // A variable that is set but empty counts as not set.
  if (const char* env = std::getenv("VENDRIX_SUITE"); env && *env) return env;
  return fs::path(VX_SUITE_SOURCE) / "p1w";
}

// The notice goes to standard error, so that the result lines on standard output stay free of it.
struct QuietNotice : OldRecordNotice {
  int Show() override {
    std::cerr << "timber-column: record of the old grade numbering converted\n";
    return 0;
  }
};

// Exit status 1: a file that cannot be opened or written, or input that is
// damaged; 2 is a command line not understood, 3 a record that cannot be
// calculated, 4 a calculation that failed.
int Fail(const std::string& msg, int code = 1) {
  std::cerr << "timber-column: " << msg << "\n";
  return code;
}

// Problems with labels or grades are only reported: the record is returned all the same, and make
// and show carry on with what it holds.
ColumnRecord Defaults(Suite& suite) {
  ColumnRecord rec;
  const DefaultsResult d = Rup_dat(rec, suite.ctx());
  if (!d.labelsRead) std::cerr << "timber-column: " << d.reason << "\n";
  if (d.grade1 != GradeStatus::Ok)
    std::cerr << "timber-column: grade 3: " << GradeStatusText(d.grade1) << " (" << suite.dir.string() << ")\n";
  for (const auto& w : suite.grades.warnings()) std::cerr << "timber-column: " << w << "\n";
  return rec;
}

// Applies the lines in order over the defaults, so a word given twice keeps its later value. ARB1
// is written after the last line has been accepted; an error in the description leaves an existing
// file alone.
int Make(const fs::path& desc, const fs::path& arb1, Suite& suite) {
  std::string text;
  if (!ReadText(desc, text)) return Fail(text);
  ColumnRecord rec = Defaults(suite);
  const auto lines = Lines(text);
  for (std::size_t k = 0; k < lines.size(); ++k) {
    const std::string& line = lines[k];
    // Here "#" must stand in the first column, and a line of blanks alone is not passed over but
    // refused for its missing "=".
    if (line.empty() || line[0] == '#') continue;
    // Splits at the first "=", so the value may contain more of them. Nothing is trimmed: "N(12)
    // =3" fails because the name no longer ends in a bracket, and blanks after "=" belong to a
    // text value.
    const auto eq = line.find('=');
    const std::string where = desc.string() + ", line " + std::to_string(k + 1) + ": ";
    if (eq == std::string::npos) return Fail(where + "no \"word=value\"");
    const std::string name = line.substr(0, eq);
    const std::string err = SetColumnWord(rec, name, line.substr(eq + 1));
    if (!err.empty()) return Fail(where + name + ": " + err);
  }
  std::string why;
  if (Kolb_s(arb1, rec, &why) != RecordStatus::Ok) return Fail(why);
  return 0;
}

// Reads ARB1 exactly as stored (no conversion, no labels).
int ReadRaw(const fs::path& arb1, ColumnRecord& rec) {
  std::string bytes;
  if (!ReadText(arb1, bytes)) return Fail(bytes);
  std::string why;
  const RecordStatus s = DecodeArb1(bytes, rec, &why);
  if (s != RecordStatus::Ok) return Fail(arb1.string() + ": " + RecordStatusText(s) + ": " + why);
  return 0;
}

// Prints each differing word under the name SetColumnWord accepts, so the output can serve as a
// description for make. The comparison is with the defaults of the suite in use; another suite
// folder may give other lines for the same file.
int Show(const fs::path& arb1, Suite& suite) {
  ColumnRecord rec;
  if (int rc = ReadRaw(arb1, rec)) return rc;
  const ColumnRecord def = Defaults(suite);
  auto idx = [](int i) { return "(" + std::to_string(i) + ")"; };
  auto idx2 = [](int i, int k) { return "(" + std::to_string(i) + "," + std::to_string(k) + ")"; };
  // Compares bits, not values: a NaN equals the same NaN and is not listed for ever, while -0
  // against 0 is a difference that would otherwise be lost.
  auto differs = [](float a, float b) { return std::memcmp(&a, &b, sizeof a) != 0; };
  for (int i = 1; i <= 100; ++i)
    if (rec.N(i) != def.N(i)) std::cout << "N" << idx(i) << "=" << rec.N(i) << "\n";
  for (int i = 1; i <= 50; ++i)
    if (differs(rec.R(i), def.R(i))) std::cout << "R" << idx(i) << "=" << Real(rec.R(i)) << "\n";
  // One element more than there are positions, so that positions 1 to 200 index it directly.
  std::vector<bool> inField(201, false);
  std::map<int, int> fieldAt;
  for (auto [a, b] : TextFields()) {
    fieldAt[a] = b;
    for (int p = a; p <= b; ++p) inField[static_cast<std::size_t>(p)] = true;
  }
  // A field is compared and printed whole at its first position, its other positions are skipped,
  // and a position outside the fields is compared alone. So 84 may print "C(84..93)=...", 85 to 93
  // print nothing, and 94 may print "C(94)=...".
  for (int p = 1; p <= 200; ++p) {
    if (auto f = fieldAt.find(p); f != fieldAt.end()) {
      if (rec.C(p, f->second) != def.C(p, f->second))
        std::cout << "C(" << p << ".." << f->second << ")=" << vx::Cp850ToUtf8(Trim(rec.C(p, f->second))) << "\n";
    } else if (!inField[static_cast<std::size_t>(p)] && rec.C(p) != def.C(p)) {
      std::cout << "C" << idx(p) << "=" << vx::Cp850ToUtf8(std::string(1, rec.C(p))) << "\n";
    }
  }
  for (int k = 1; k <= 3; ++k)
    for (int r = 1; r <= 16; ++r)
      if (differs(rec.Z(r, k), def.Z(r, k))) std::cout << "Z" << idx2(r, k) << "=" << Real(rec.Z(r, k)) << "\n";
  // Serves both lists, which have the same shape of ten names, ten rows by five columns and five
  // sums; the accessors passed in choose the arrays. Cells come out column by column.
  auto list = [&](const char* nam, const char* val, const char* sum, auto name, auto cell, auto total) {
    for (int i = 1; i <= 10; ++i)
      if (name(rec, i).view() != name(def, i).view())
        std::cout << nam << idx(i) << "=" << vx::Cp850ToUtf8(Trim(name(rec, i).view())) << "\n";
    for (int k = 1; k <= 5; ++k)
      for (int i = 1; i <= 10; ++i)
        if (differs(cell(rec, i, k), cell(def, i, k)))
          std::cout << val << idx2(i, k) << "=" << Real(cell(rec, i, k)) << "\n";
    for (int i = 1; i <= 5; ++i)
      if (differs(total(rec, i), total(def, i))) std::cout << sum << idx(i) << "=" << Real(total(rec, i)) << "\n";
  };
  list("NamH", "H", "SH", [](const ColumnRecord& r, int i) -> const vx::Text<25>& { return r.NamH(i); },
       [](const ColumnRecord& r, int i, int k) { return r.H(i, k); },
       [](const ColumnRecord& r, int i) { return r.SH(i); });
  list("NamZ", "HZ", "SZ", [](const ColumnRecord& r, int i) -> const vx::Text<25>& { return r.NamZ(i); },
       [](const ColumnRecord& r, int i, int k) { return r.HZ(i, k); },
       [](const ColumnRecord& r, int i) { return r.SZ(i); });
  return 0;
}

// Answers the kernel from a map that ReadBound fills before the calculation starts, which is why
// the read and free calls have nothing to do. A cell the file does not list is a load of 0, and
// without --bound that holds for all of them; a "none" cell returns kLoadNotObtainable.
class FileBoundLoads : public BoundLoads {
 public:
  std::map<std::tuple<int, int, int>, double> values;
  void ReadBoundLoads(int, int, int, int) override {}
  double GetBoundLoadValue(int list, int row, int col) override {
    auto it = values.find({list, row, col});
    return it == values.end() ? 0.0 : it->second;
  }
  void FreeBoundLoads() override {}
};

int ReadBound(const fs::path& p, FileBoundLoads& loads) {
  std::string text;
  if (!ReadText(p, text)) return Fail(text);
  std::string error;
  if (!ParseBoundLoads(text, p.string(), loads.values, error)) return Fail(error);
  return 0;
}

// Both files are read before anything is calculated. Unlike show, which decodes the stored bytes
// as they are, this loads through Kolb_l, so a record of the old grade numbering is converted
// first.
int Calc(const fs::path& arb1, const std::optional<fs::path>& bound, Suite& suite) {
  FileBoundLoads loads;
  if (bound)
    if (int rc = ReadBound(*bound, loads)) return rc;
  std::string bytes;
  if (!ReadText(arb1, bytes)) return Fail(bytes);
  ColumnRecord rec;
  QuietNotice notice;
  const LoadResult lr = Kolb_l(std::string_view(bytes), rec, 0, notice, suite.ctx());
  if (lr.status != RecordStatus::Ok) return Fail(std::string(RecordStatusText(lr.status)) + ": " + lr.reason);
  // The load can succeed while a grade does not; either grade failing ends the run with status 1,
  // before the check that gives status 3.
  for (GradeStatus g : {lr.conversion.grade1, lr.conversion.grade2})
    if (g != GradeStatus::Ok) return Fail(arb1.string() + ": " + GradeStatusText(g));
  if (const CheckResult check = CheckColumnRecord(rec); !check)
    return Fail(arb1.string() + ": not calculable: " + check.word + ": " + check.reason, 3);
  // Changes the record in place, so it must run exactly once: after the check, which sees the
  // values as loaded, and before the kernel.
  NailUnitsToMetres(rec);
  ColumnCalculation calc;
  const KernelOutputs out = calc.Rupkern(rec, loads);
  calc.result().ForEachField([](const std::string& name, float v) {
    // These three are whole numbers carried in float fields; the cast drops any fraction.
    if (name == "ConnectorIndex" || name == "ShearPlanes" || name == "FastenerError")
      std::cout << name << "=" << static_cast<int>(v) << "\n";
    else
      std::cout << name << "=" << Real(v) << "\n";
  });
  // The results are printed before the status is looked at, so a failed calculation still shows
  // what the kernel returned, followed by the message and exit status 4.
  std::cout << "thinner=" << out.thinner << "\n" << "flag2=" << out.flag2 << "\n";
  // The index is 0 and 1 in the arrays but printed as 1 and 2.
  for (int lc = 0; lc < 2; ++lc) std::cout << "compression[" << lc + 1 << "]=" << Real(out.compression[lc]) << "\n";
  for (int lc = 0; lc < 2; ++lc) std::cout << "bending[" << lc + 1 << "]=" << Real(out.bending[lc]) << "\n";
  std::cout << "status=" << KernelStatusText(out.status) << "\n";
  if (out.status != KernelStatus::Ok)
    return Fail(arb1.string() + ": " + KernelStatusText(out.status) + (out.word.empty() ? "" : ": " + out.word) +
                    ": " + out.reason,
                4);
  return 0;
}

constexpr const char* kUsage =
    "usage: timber-column make DESCRIPTION ARB1 [--suite DIR]\n"
    "       timber-column show ARB1 [--suite DIR]\n"
    "       timber-column calc ARB1 [--bound FILE] [--suite DIR]\n";

int Usage() {
  std::cerr << kUsage;
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> args;
  std::optional<fs::path> bound;
  fs::path suiteDir = DefaultSuite();
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    if (a == "--help") {
      std::cout << kUsage;
      return 0;
    }
    // Options may stand anywhere, and a repeated one keeps its last value. An option without a
    // value, as in "calc A --bound", falls through to the plain arguments, makes their number
    // wrong and so ends in the usage text.
    if ((a == "--bound" || a == "--suite") && i + 1 < argc) {
      if (a == "--bound") bound = argv[++i];
      else suiteDir = argv[++i];
    } else {
      args.push_back(a);
    }
  }
  if (args.empty()) return Usage();
  // Built after the loop, so that --suite has taken effect wherever it stood.
  Suite suite(suiteDir);
  if (args[0] == "make" && args.size() == 3) return Make(args[1], args[2], suite);
  if (args[0] == "show" && args.size() == 2) return Show(args[1], suite);
  if (args[0] == "calc" && args.size() == 2) return Calc(args[1], bound, suite);
  return Usage();
}
