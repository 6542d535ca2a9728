#include "runtime/fformat.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace vx::fmt {
namespace {

using Records = std::vector<std::string>;

struct WriteCase {
  const char* format;
  std::vector<Value> values;
  Records expected;
};

TEST(FormatWrite, RecordsFromFormatAndValues) {
  const float inf = std::numeric_limits<float>::infinity();
  const WriteCase cases[] = {
      // The hand-over line: a literal, three integers and an empty text.
      {"('\\',I4,I4,I4,A)", {12, 3, 0, ""}, {"\\  12   3   0"}},
      {"(F6.2)", {12345.0f}, {"******"}},
      {"(F6.2)", {3.14159f}, {"  3.14"}},
      {"(F4.2)", {0.25f}, {"0.25"}},
      {"(F3.2)", {0.25f}, {".25"}},  // no room for the units zero
      {"(F6.2)", {-0.25f}, {" -0.25"}},
      {"(F5.2)", {-0.001f}, {" 0.00"}},  // rounds to zero: no minus sign
      {"(F5.2)", {0.125}, {" 0.13"}},    // exact half: away from zero
      {"(F5.2)", {-0.125}, {"-0.13"}},
      {"(F5.2)", {2.675f}, {" 2.67"}},   // the float lies below the half
      {"(F4.0)", {0.3f}, {"  0."}},
      {"(F5.1)", {99.96f}, {"100.0"}},   // the carry adds a digit
      {"(F4.1)", {99.96f}, {"****"}},
      {"(F0.2)", {-3.5f}, {"-3.50"}},
      {"(I5)", {-42}, {"  -42"}},
      {"(I3)", {1000}, {"***"}},
      {"(I3)", {-99}, {"-99"}},
      {"(I5.3)", {7}, {"  007"}},
      {"(I4.0)", {0}, {"    "}},
      {"(I)", {5}, {"           5"}},
      {"(I0)", {-2147483647 - 1}, {"-2147483648"}},
      {"(E12.4)", {12345.678}, {"  0.1235E+05"}},
      {"(E10.3)", {-0.000123}, {"-0.123E-03"}},
      {"(E9.3)", {-0.000123}, {"-.123E-03"}},
      {"(E8.3)", {-0.000123}, {"********"}},
      {"(E10.3)", {0.0}, {" 0.000E+00"}},
      {"(E10.3)", {9.9996}, {" 0.100E+02"}},
      {"(E10.3)", {1e-101}, {" 0.100-100"}},
      // G editing with the rules of G15.7.
      {"(G15.7)", {0.1}, {"  0.1000000    "}},
      {"(G15.7)", {1234567.0}, {"   1234567.    "}},
      {"(G15.7)", {12345678.0}, {"  0.1234568E+08"}},
      {"(G15.7)", {9999999.6}, {"  0.1000000E+08"}},
      {"(G15.7)", {0.099999999}, {"  0.1000000    "}},
      {"(G15.7)", {0.01}, {"  0.1000000E-01"}},
      {"(G15.7)", {0.0}, {"   0.000000    "}},
      {"(G15.7)", {-2.5f}, {"  -2.500000    "}},
      {"(G)", {1.5f}, {"   1.500000    "}},
      {"(G6.2)", {0.5f}, {"******"}},
      {"(G8.3)", {7}, {"       7"}},
      {"(G4.1)", {"ab"}, {"  ab"}},
      {"(F8.2)", {inf}, {"Infinity"}},
      {"(F4.1)", {-inf}, {"-Inf"}},
      {"(F3.1)", {std::nanf("")}, {"NaN"}},
      {"(F2.1)", {std::nanf("")}, {"**"}},
      // Texts.
      {"(A3)", {"ABCDE"}, {"ABC"}},
      {"(A5)", {"AB"}, {"   AB"}},
      {"(A,A)", {"AB ", "C"}, {"AB C"}},
      {"('It''s',A)", {"x"}, {"It'sx"}},
      {"(\"a\"\"b\",'\"')", {}, {"a\"b\""}},
      // Positioning, records, groups and reversion.
      {"(I2,3X,I2)", {1, 2}, {" 1    2"}},
      {"(I2,3X)", {1}, {" 1"}},
      {"(I1/I1)", {1, 2}, {"1", "2"}},
      {"(I1//I1)", {1, 2}, {"1", "", "2"}},
      {"(2I3)", {1, 2, 3}, {"  1  2", "  3"}},
      {"(I2,2(I3,'x'))", {1, 2, 3, 4, 5, 6}, {" 1  2x  3x", "  4x  5x", "  6x"}},
      {"(I1,2(I1,'-'),I1)", {1, 2, 3, 4, 5, 6, 7}, {"12-3-4", "5-6-7"}},
      {"(2(I1,'.'),'|')", {1, 2, 3}, {"1.2.|", "3."}},
      {"(3F4.1)", {1.0f, 2.0f}, {" 1.0 2.0"}},
      {"('a',I2,'b')", {}, {"a"}},
      {"('a',I2,'b')", {7}, {"a 7b"}},
      // Formats of the suite's own records and lines.
      {"('dat',I4.4,'.',I3.3)", {12, 16}, {"dat0012.016"}},
      {"(1X,I2.2,':',I2.2,':',I2.2,1X)", {9, 5, 0}, {" 09:05:00"}},
      {"(F6.2,' <',F6.2)", {1.5f, -20.0f}, {"  1.50 <-20.00"}},
      {"(5X,F9.2,4X,F9.2,4X,F9.2)", {1.0f, 2.0f, 3.0f},
       {"          1.00         2.00         3.00"}},
      {"(I3)", {-100}, {"***"}},
      {"('  V',A5)", {"1.07a"}, {"  V1.07a"}},
      {"(4A1,I2)", {"A", "B", "C", "D", 5}, {"ABCD 5"}},
      // The form of the text: no outer parentheses, blanks, small letters,
      // missing commas, and what follows the closing parenthesis.
      {"F6.2", {1.5f}, {"  1.50"}},
      {" ( f 6.2 , 2x ,i3 ) ", {1.5f, 4}, {"  1.50    4"}},
      {"('x'I2/)", {5}, {"x 5", ""}},
      {"(I2) trailing text", {5}, {" 5"}},
  };
  for (const auto& c : cases) {
    const Written w = Write(c.format, c.values);
    EXPECT_TRUE(w.status.ok()) << c.format << ": " << w.status.message();
    EXPECT_EQ(w.records, c.expected) << c.format;
  }
}

struct FaultCase {
  const char* format;
  std::vector<Value> values;
  Code code;
  int item;
  int column;  // in the format text for a bad format
};

TEST(FormatWrite, FaultsGiveAStatus) {
  const FaultCase cases[] = {
      {"(I4", {1}, Code::kBadFormat, 0, 4},
      {"(I4))", {1}, Code::kOk, 0, 0},  // the end: the rest is ignored
      {"(Q4)", {1}, Code::kBadFormat, 0, 2},
      {"(F6)", {1.0f}, Code::kBadFormat, 0, 2},
      {"(E6.0)", {1.0f}, Code::kBadFormat, 0, 2},
      {"(A0)", {"x"}, Code::kBadFormat, 0, 2},
      {"(I4,'abc)", {1}, Code::kBadFormat, 0, 5},
      {"(0I4)", {1}, Code::kBadFormat, 0, 2},
      {"(2BN,I4)", {1}, Code::kBadFormat, 0, 2},
      {"(I99999)", {1}, Code::kBadFormat, 0, 2},
      {"I4)", {1}, Code::kBadFormat, 0, 3},
      {"('x')", {1}, Code::kBadFormat, 1, 6},         // no edit takes the value
      {"(I4,(2X))", {1, 2}, Code::kBadFormat, 2, 10},  // nor after the reversion
      {"(I4)", {1.5f}, Code::kTypeMismatch, 1, 0},
      {"(I4,F6.2)", {1, 2}, Code::kTypeMismatch, 2, 0},
      {"(F6.2)", {"x"}, Code::kTypeMismatch, 1, 0},
      {"(A)", {1}, Code::kTypeMismatch, 1, 0},
  };
  for (const auto& c : cases) {
    const Written w = Write(c.format, c.values);
    EXPECT_EQ(w.status.code, c.code) << c.format;
    EXPECT_EQ(w.status.item, c.item) << c.format;
    if (c.code == Code::kBadFormat) {
      EXPECT_EQ(w.status.column, c.column) << c.format;
    }
  }
}

TEST(FormatWrite, ARunawayFormatStopsWithAStatus) {
  // Neither endless work nor endless output, only a status.
  EXPECT_EQ(Write("(32767(32767(BN)),I4)", {1}).status.code, Code::kTooLong);
  EXPECT_EQ(Write("(32767(32767X,'a'),I4)", {1}).status.code, Code::kTooLong);
  EXPECT_EQ(Write("(32767(32767X),I4)", {1}).status.code, Code::kTooLong);
  EXPECT_EQ(Write("(32767(32767/),I4)", {1}).status.code, Code::kTooLong);
  std::int32_t n = 0;
  EXPECT_EQ(Read("(32767(32767'abc'),I4)", "1", {&n}).code, Code::kTooLong);
  EXPECT_EQ(Read("(32767(32767/),I4)", "1", {&n}).code, Code::kTooLong);
  const Value one[] = {1};
  EXPECT_EQ(Write(Format(), one).status.code, Code::kBadFormat);  // never parsed
}

TEST(FormatWrite, StatusMessageNamesThePlace) {
  const Written w = Write("(I4,F6.2)", {1, 2});
  EXPECT_EQ(w.status.message(), "Wert passt nicht zum Format (Satz 1, Spalte 5, Wert 2)");
}

struct ReadInts {
  const char* format;
  Records records;
  std::vector<std::int32_t> expected;
};

TEST(FormatRead, Integers) {
  const ReadInts cases[] = {
      {"(I5)", {"     "}, {0}},
      {"(I5)", {""}, {0}},
      {"(I5)", {"  -42"}, {-42}},
      {"(I5)", {"+7   "}, {7000}},  // blanks after the digits are zeros
      {"(I5)", {"  1 2"}, {102}},
      {"(BN,I5)", {"  1 2"}, {12}},
      {"(BN,I3,BZ,I3)", {"1 21 2"}, {12, 102}},
      {"(I5)", {"12"}, {12}},  // the record ends: no zeros appended
      {"(I3,I3)", {"  1  2extra"}, {1, 2}},
      {"(2I3)", {"  1  2", "  3"}, {1, 2, 3}},
      {"(I2/I2)", {" 1", " 2"}, {1, 2}},
      {"(I2,3X,I2)", {" 1abc 2"}, {1, 2}},
      {"('ab',I2)", {"xx12"}, {12}},
      {"(I12)", {" -2147483648"}, {-2147483647 - 1}},
      {"(G3.1)", {" 42"}, {42}},
  };
  for (const auto& c : cases) {
    std::vector<std::int32_t> got(c.expected.size(), -1);
    std::vector<Target> targets;
    for (auto& g : got) targets.emplace_back(&g);
    const Status st = Read(c.format, c.records, targets);
    EXPECT_TRUE(st.ok()) << c.format << ": " << st.message();
    EXPECT_EQ(got, c.expected) << c.format;
  }
}

struct ReadReal {
  const char* format;
  const char* record;
  double expected;
};

TEST(FormatRead, Reals) {
  const ReadReal cases[] = {
      {"(F6.2)", "  3.14", 3.14},
      {"(F6.2)", "   314", 3.14},  // no point: two decimals
      {"(F6.2)", "-3    ", -300.0},  // the blanks are zeros: -30000, two decimals
      {"(F6.2)", "      ", 0.0},
      {"(F6.2)", "  -.5 ", -0.5},
      {"(F8.2)", " 1.5E+02", 150.0},
      {"(F7.2)", "1.5e-02", 0.015},
      {"(E10.3)", "   -1.25-3", -0.00125},
      {"(BN,F6.2)", "1.5D2 ", 150.0},
      {"(F6.2)", "1.5D2 ", 1.5e20},  // the blank ends the exponent as a zero
      {"(G10.3)", "  1234.5  ", 1234.5},
      {"(F10.0)", "1E-400", 0.0},
  };
  for (const auto& c : cases) {
    double d = -1;
    float f = -1;
    const Status sd = Read(c.format, c.record, {&d});
    const Status sf = Read(c.format, c.record, {&f});
    EXPECT_TRUE(sd.ok()) << c.format << " '" << c.record << "': " << sd.message();
    EXPECT_TRUE(sf.ok()) << c.format << " '" << c.record << "': " << sf.message();
    EXPECT_DOUBLE_EQ(d, c.expected) << c.format << " '" << c.record << "'";
    // A four-byte real gets the float nearest the decimal text, not a
    // double rounded twice.
    if (std::fabs(c.expected) < 1e30) {
      EXPECT_EQ(f, static_cast<float>(c.expected)) << c.record;
    }
  }
}

TEST(FormatRead, Texts) {
  Text<5> t5;
  std::string s;
  Text<4> name;
  std::int32_t n = 0;
  EXPECT_TRUE(Read("(A3)", "ABCDE", {&t5}));
  EXPECT_EQ(t5.str(), "ABC  ");
  EXPECT_TRUE(Read("(A5)", "ABCDE", {Target(&s, 3)}));
  EXPECT_EQ(s, "CDE");  // a wider field gives its rightmost characters
  EXPECT_TRUE(Read("(A,I2)", "WAND12", {&name, &n}));
  EXPECT_EQ(name.str(), "WAND");
  EXPECT_EQ(n, 12);
  EXPECT_TRUE(Read("(A)", "W1", {Target(&s, 4)}));
  EXPECT_EQ(s, "W1  ");  // beyond the record: blanks
  // Bytes of code page 850 pass unchanged.
  EXPECT_TRUE(Read("(A2)", "\x9A\xE1", {Target(&s, 2)}));
  EXPECT_EQ(s, "\x9A\xE1");
}

struct ReadFault {
  bool real;  // read into doubles, else into integers
  const char* format;
  Records records;
  int items;
  Code code;
  int item;
  int record;
  int column;
};

TEST(FormatRead, FaultsGiveAStatusAndKeepTheTarget) {
  const ReadFault cases[] = {
      {false, "(I3)", {"1x3"}, 1, Code::kNotNumber, 1, 1, 2},
      {false, "(I2,I3)", {"12 -x"}, 2, Code::kNotNumber, 2, 1, 5},
      {false, "(I3)", {" --"}, 1, Code::kNotNumber, 1, 1, 3},
      {false, "(I3)", {"  -"}, 1, Code::kNotNumber, 1, 1, 3},
      {false, "(I3)", {"1\t2"}, 1, Code::kNotNumber, 1, 1, 2},
      {true, "(F6.2)", {" 1.2.3"}, 1, Code::kNotNumber, 1, 1, 5},
      {true, "(F6.2)", {"   .  "}, 1, Code::kOk, 0, 0, 0},  // ".00"
      {true, "(F6.2)", {"   E5 "}, 1, Code::kNotNumber, 1, 1, 4},
      {true, "(F6.2)", {"  1.5E"}, 1, Code::kNotNumber, 1, 1, 6},
      {true, "(F6.2)", {"  abc "}, 1, Code::kNotNumber, 1, 1, 3},
      {false, "(I12)", {"99999999999"}, 1, Code::kOutOfRange, 1, 1, 1},
      {false, "(I12)", {"2147483648"}, 1, Code::kOutOfRange, 1, 1, 1},
      {true, "(F10.0)", {"1E999"}, 1, Code::kOutOfRange, 1, 1, 1},
      {false, "(I2/I2)", {" 1"}, 2, Code::kEndOfRecords, 2, 2, 1},
      {false, "(I2)", {" 1"}, 2, Code::kEndOfRecords, 2, 2, 1},
      {false, "(F4.1)", {" 1.0"}, 1, Code::kTypeMismatch, 1, 1, 1},
      {false, "(A2)", {"ab"}, 1, Code::kTypeMismatch, 1, 1, 1},
      {false, "(I0)", {"1"}, 1, Code::kBadFormat, 1, 1, 1},
      {false, "(I2", {"1"}, 1, Code::kBadFormat, 0, 0, 4},
  };
  for (const auto& c : cases) {
    std::vector<std::int32_t> got(static_cast<std::size_t>(c.items), -1);
    std::vector<double> reals(static_cast<std::size_t>(c.items), -1);
    std::vector<Target> targets;
    for (std::size_t k = 0; k < got.size(); ++k) {
      if (c.real) {
        targets.emplace_back(&reals[k]);
      } else {
        targets.emplace_back(&got[k]);
      }
    }
    const Status st = Read(c.format, c.records, targets);
    if (c.real) {
      for (std::size_t k = 0; k < got.size(); ++k) got[k] = static_cast<std::int32_t>(reals[k]);
    }
    EXPECT_EQ(st.code, c.code) << c.format << " '" << c.records[0] << "'";
    EXPECT_EQ(st.item, c.item) << c.format << " '" << c.records[0] << "'";
    EXPECT_EQ(st.record, c.record) << c.format << " '" << c.records[0] << "'";
    EXPECT_EQ(st.column, c.column) << c.format << " '" << c.records[0] << "'";
    if (c.item > 0) {
      EXPECT_EQ(got[static_cast<std::size_t>(c.item) - 1], -1) << c.format;
    }
  }
  // The float and text targets take the same rules as the integers.
  float f = -1;
  EXPECT_EQ(Read("(F10.0)", "1E50", {&f}).code, Code::kOutOfRange);
  EXPECT_EQ(f, -1.0f);
  EXPECT_EQ(Read("(I3)", "1.5", {&f}).code, Code::kTypeMismatch);
  std::string s = "keep";
  EXPECT_EQ(Read("(F4.1)", "abcd", {Target(&s, 4)}).code, Code::kTypeMismatch);
  EXPECT_EQ(s, "keep");
  // The values before the faulty one are read.
  std::int32_t a = -1, b = -1;
  EXPECT_EQ(Read("(2I2)", " 5 x", {&a, &b}).code, Code::kNotNumber);
  EXPECT_EQ(a, 5);
  EXPECT_EQ(b, -1);
}

TEST(FormatRead, WrittenValuesReadBack) {
  // What a format writes, the same format reads back to the written digits.
  const char* formats[] = {"(F12.4)", "(E14.6)", "(G15.7)", "(F10.0)"};
  const double values[] = {0.0, 1.0, -1.5, 3.14159265, 1234.5678, -0.000123456, 98765.4321,
                           1.0e-7, 6.02e23};
  for (const char* f : formats) {
    for (double v : values) {
      const Written w = Write(f, {v});
      if (w.records[0].find('*') != std::string::npos) continue;
      double back = 0;
      ASSERT_TRUE(Read(f, w.records, {&back})) << f << " " << w.records[0];
      const Written again = Write(f, {back});
      EXPECT_EQ(again.records, w.records) << f << " " << v;
    }
  }
}

struct IntegerLineCase {
  const char* line;
  std::size_t size;
  Code code;
  std::int32_t value;
};

TEST(IntegerLines, ReadUpToTheLastNonBlank) {
  const IntegerLineCase cases[] = {
      {"12", 2, Code::kOk, 12},
      {"-7      ", 8, Code::kOk, -7},  // trailing blanks are not zeros here
      {"3\0\0", 3, Code::kOk, 3},
      {"", 0, Code::kOk, 0},
      {"   ", 3, Code::kOk, 0},
      {"  45", 4, Code::kOk, 45},
      {"1 2 ", 4, Code::kOk, 102},
      {"12x", 3, Code::kNotNumber, 99},
      {"1.5", 3, Code::kNotNumber, 99},
      {"3000000000", 10, Code::kOutOfRange, 99},
  };
  for (const auto& c : cases) {
    std::int32_t v = 99;
    const Status st = ReadIntegerLine(std::string_view(c.line, c.size), v);
    EXPECT_EQ(st.code, c.code) << c.line;
    EXPECT_EQ(v, c.value) << c.line;
  }
  for (std::int32_t v : {0, 7, -12, 2147483647}) {
    std::int32_t back = 1;
    EXPECT_TRUE(ReadIntegerLine(IntegerLine(v) + "   ", back));
    EXPECT_EQ(back, v);
  }
  EXPECT_EQ(IntegerLine(-12), "-12");
}

}  // namespace
}  // namespace vx::fmt
