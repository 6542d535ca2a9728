// Fortran-style formatted editing, interpreted at run time from a format
// text. The mask lines of the suite serve as format statements, so a format
// is a text that is parsed when it is used, e.g. "('\',I4,I4,I4,A)".
//
// Edit descriptors: Iw, Iw.m, Fw.d, Ew.d, Gw.d, A, Aw, nX, "/", quoted
// literals ('..' or "..", a doubled quote stands for one), BN and BZ, repeat
// counts before descriptors and parenthesised groups. I, F, E and G without a
// width stand for I12, F15.7, E15.7 and G15.7; a width of 0 on output writes
// the shortest form. Blanks between the parts of a format are ignored; the
// commas between descriptors may be left out; the outer parentheses may be
// left out; text after the closing parenthesis is ignored.
//
// Output: numbers are rounded halves away from zero on their exact decimal
// value; a value that does not fit its field is w asterisks; a value that
// rounds to zero is written without a minus sign. When the list is longer
// than the format, the record ends and the format starts again at the last
// group of the outer level (with its repeat count), or at its beginning.
// Literals and X after the last item are written up to the next descriptor
// that needs a value.
//
// Input: a field's blanks other than leading ones count as zeros (BZ, the
// rule for the files of these programs; BN switches to ignoring them); an
// all-blank field is 0; where a record is shorter than the format, a text
// field reads blanks and a number field ends with the record (those missing
// characters are no zeros);
// a real field without a decimal point has d decimals. A field that is not a
// number, a number outside the range of its target, and a type that does not
// fit the descriptor give an error status; the targets before the failing one
// keep what was read, the failing one and those after it are unchanged.
// A literal in an input format skips its width.
#pragma once

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "runtime/text.h"

namespace vx::fmt {

enum class Code : int {
  kOk = 0,
  kBadFormat = 1,     // the format text cannot be interpreted
  kNotNumber = 2,     // an input field that is not a number
  kOutOfRange = 3,    // a number too large for its target
  kTypeMismatch = 4,  // a value or target that does not fit its descriptor
  kEndOfRecords = 5,  // an item to be read beyond the last record
  kTooLong = 6,       // the output or the work of a format exceeds the limits
};

struct Status {
  Code code = Code::kOk;
  int item = 0;    // 1-based list item concerned, 0 when none
  int record = 0;  // 1-based record, 0 for a fault of the format text
  int column = 0;  // 1-based column in the record, or in the format text

  bool ok() const { return code == Code::kOk; }
  explicit operator bool() const { return ok(); }
  // German text for messages (UTF-8), e.g.
  // "Keine gültige Zahl (Satz 1, Spalte 3, Wert 2)".
  std::string message() const;
};

// One value of an output list.
class Value {
 public:
  Value(std::int32_t v) : v_(v) {}        // NOLINT: lists are written as {1, 2.5f, "x"}
  Value(float v) : v_(v) {}               // NOLINT
  Value(double v) : v_(v) {}              // NOLINT
  Value(std::string_view v) : v_(v) {}    // NOLINT
  Value(const char* v) : v_(std::string_view(v)) {}  // NOLINT
  Value(const std::string& v) : v_(std::string_view(v)) {}  // NOLINT
  template <std::size_t N>
  Value(const Text<N>& t) : v_(t.view()) {}  // NOLINT

  const std::variant<std::int32_t, float, double, std::string_view>& get() const { return v_; }

 private:
  std::variant<std::int32_t, float, double, std::string_view> v_;
};

// One target of an input list. A text target has a width (its length): the
// std::string is set to exactly that many bytes, a Text<N> keeps its N.
class Target {
 public:
  struct TextRef {
    std::string* str;  // set to width bytes, or
    char* buf;         // width bytes written in place
    std::size_t width;
  };
  Target(std::int32_t* p) : t_(p) {}  // NOLINT
  Target(float* p) : t_(p) {}         // NOLINT
  Target(double* p) : t_(p) {}        // NOLINT
  Target(std::string* s, std::size_t width) : t_(TextRef{s, nullptr, width}) {}
  template <std::size_t N>
  Target(Text<N>* t) : t_(TextRef{nullptr, t->data(), N}) {}  // NOLINT

  const std::variant<std::int32_t*, float*, double*, TextRef>& get() const { return t_; }

 private:
  std::variant<std::int32_t*, float*, double*, TextRef> t_;
};

// A parsed format, for a format text that is used many times.
class Format {
 public:
  enum class Kind : std::uint8_t { kOpen, kClose, kEnd, kI, kF, kE, kG, kA, kX, kSlash, kLit, kBN, kBZ };
  struct Node {
    Kind kind = Kind::kEnd;
    int repeat = 1;  // repeat count; for X the number of columns
    int w = -1;      // width; -1 when none was given
    int d = -1;      // decimals, or the minimum digits m of Iw.m; -1 when none
    int match = -1;  // index of the matching parenthesis
    int column = 0;  // 1-based column in the format text
    std::string lit;
  };

  // Parses text; on a fault the status names its column.
  static Status Parse(std::string_view text, Format& out);

  const std::vector<Node>& nodes() const { return nodes_; }
  int reversion() const { return reversion_; }
  bool hasData() const { return hasData_; }
  bool reversionHasData() const { return reversionHasData_; }

 private:
  std::vector<Node> nodes_;
  int reversion_ = 0;
  bool hasData_ = false;
  bool reversionHasData_ = false;
};

struct Written {
  Status status;
  std::vector<std::string> records;  // a "/" and a reversion start a record
};

Written Write(const Format& format, std::span<const Value> values);
Written Write(std::string_view format, std::span<const Value> values);
Written Write(std::string_view format, std::initializer_list<Value> values);

Status Read(const Format& format, const std::vector<std::string>& records,
            std::span<const Target> targets);
Status Read(std::string_view format, const std::vector<std::string>& records,
            std::span<const Target> targets);
Status Read(std::string_view format, const std::vector<std::string>& records,
            std::initializer_list<Target> targets);
Status Read(std::string_view format, std::string_view record, std::initializer_list<Target> targets);

// The integer lines of the text hand-over files: one integer per line,
// left-aligned. A line is read from its characters up to the last one that
// is neither blank nor NUL (blanks inside count as zeros, an all-blank line
// is 0); a line that is not a number gives an error status.
Status ReadIntegerLine(std::string_view line, std::int32_t& value);
std::string IntegerLine(std::int32_t value);

}  // namespace vx::fmt
