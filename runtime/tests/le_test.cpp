/*
 * Checks the little-endian field code in both directions: ByteWriter appends fields to a string,
 * ByteReader takes them off in the same order, and the Put and Get functions work at an offset of
 * a record of fixed size. Expected bytes are written out by hand, so an error made equally in
 * writing and reading still shows. The remaining tests cover what happens when data or space runs
 * out: the call returns false and neither the target variable nor the record changes. A reader
 * keeps its failure for all later reads, while the offset functions judge each call by itself.
 */
#include "runtime/le.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>

namespace {

// Builds the string byte by byte, so zero bytes are kept; a plain literal converted to std::string
// would end at the first one.
std::string Bytes(std::initializer_list<unsigned> b) {
  std::string s;
  for (unsigned c : b) s.push_back(static_cast<char>(c));
  return s;
}

// The byte layouts of the binary records: what other programs and older
// files hold must come out byte for byte, and read back to the same value.
TEST(LittleEndian, FieldLayoutsAndRoundTrip) {
  // write and readBack are plain function pointers, which the lambdas convert to because they
  // capture nothing.
  struct Case {
    const char* what;
    std::string bytes;
    std::string (*write)();
    bool (*readBack)(vx::ByteReader&);
  };
  const Case cases[] = {
      {"i16 -2", Bytes({0xFE, 0xFF}),
       [] { std::string s; vx::ByteWriter(s).i16(-2); return s; },
       [](vx::ByteReader& r) { std::int16_t v = 0; return r.i16(v) && v == -2; }},
      {"i16 0x1234", Bytes({0x34, 0x12}),
       [] { std::string s; vx::ByteWriter(s).i16(0x1234); return s; },
       [](vx::ByteReader& r) { std::int16_t v = 0; return r.i16(v) && v == 0x1234; }},
      {"i32 3 (format version)", Bytes({3, 0, 0, 0}),
       [] { std::string s; vx::ByteWriter(s).i32(3); return s; },
       [](vx::ByteReader& r) { std::int32_t v = 0; return r.i32(v) && v == 3; }},
      {"i32 0x12345678", Bytes({0x78, 0x56, 0x34, 0x12}),
       [] { std::string s; vx::ByteWriter(s).i32(0x12345678); return s; },
       [](vx::ByteReader& r) { std::int32_t v = 0; return r.i32(v) && v == 0x12345678; }},
      {"i32 minimum", Bytes({0, 0, 0, 0x80}),
       [] { std::string s; vx::ByteWriter(s).i32(std::numeric_limits<std::int32_t>::min()); return s; },
       [](vx::ByteReader& r) {
         std::int32_t v = 0;
         return r.i32(v) && v == std::numeric_limits<std::int32_t>::min();
       }},
      {"i32 -1", Bytes({0xFF, 0xFF, 0xFF, 0xFF}),
       [] { std::string s; vx::ByteWriter(s).i32(-1); return s; },
       [](vx::ByteReader& r) { std::int32_t v = 0; return r.i32(v) && v == -1; }},
      {"f32 1.0", Bytes({0, 0, 0x80, 0x3F}),
       [] { std::string s; vx::ByteWriter(s).f32(1.0f); return s; },
       [](vx::ByteReader& r) { float v = 0; return r.f32(v) && v == 1.0f; }},
      {"f32 -2.5", Bytes({0, 0, 0x20, 0xC0}),
       [] { std::string s; vx::ByteWriter(s).f32(-2.5f); return s; },
       [](vx::ByteReader& r) { float v = 0; return r.f32(v) && v == -2.5f; }},
      {"f32 0.1 (not exact)", Bytes({0xCD, 0xCC, 0xCC, 0x3D}),
       [] { std::string s; vx::ByteWriter(s).f32(0.1f); return s; },
       [](vx::ByteReader& r) { float v = 0; return r.f32(v) && v == 0.1f; }},
      {"f64 1.0", Bytes({0, 0, 0, 0, 0, 0, 0xF0, 0x3F}),
       [] { std::string s; vx::ByteWriter(s).f64(1.0); return s; },
       [](vx::ByteReader& r) { double v = 0; return r.f64(v) && v == 1.0; }},
      {"f64 -0.1", Bytes({0x9A, 0x99, 0x99, 0x99, 0x99, 0x99, 0xB9, 0xBF}),
       [] { std::string s; vx::ByteWriter(s).f64(-0.1); return s; },
       [](vx::ByteReader& r) { double v = 0; return r.f64(v) && v == -0.1; }},
      {"text padded", "AB   ",
       [] { std::string s; vx::ByteWriter(s).text("AB", 5); return s; },
       [](vx::ByteReader& r) { std::string v; return r.text(5, v) && v == "AB   "; }},
      {"text cut", "ABC",
       [] { std::string s; vx::ByteWriter(s).text("ABCDEF", 3); return s; },
       [](vx::ByteReader& r) { vx::Text<3> t; return r.text(t) && t.view() == "ABC"; }},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.write(), c.bytes) << c.what;
    // The reader gets the expected bytes, not the written ones, so each direction is tested alone.
    // atEnd then proves that the field used up its exact width.
    vx::ByteReader r(c.bytes);
    EXPECT_TRUE(c.readBack(r)) << c.what;
    EXPECT_TRUE(r.atEnd()) << c.what;
  }
}

TEST(LittleEndian, SequenceOfFieldsKeepsOrderAndWidth) {
  std::string rec;
  vx::ByteWriter w(rec);
  // Widths 4 + 4 + 4 + 2 + 2 give the 16 bytes checked below. Text shorter than its field is
  // padded with blanks; without a width argument the Text type sets it, so "xyz" is cut to "xy".
  w.i32(7).f32(1.5f).text(vx::Text<4>("W1"), 4).i16(-1).text(vx::Text<2>("xyz"));
  ASSERT_EQ(rec.size(), 16u);
  EXPECT_EQ(rec.substr(8, 4), "W1  ");
  EXPECT_EQ(rec.substr(14), "xy");

  vx::ByteReader r(rec);
  std::int32_t n = 0;
  float x = 0;
  vx::Text<4> name;
  std::int16_t m = 0;
  ASSERT_TRUE(r.i32(n) && r.f32(x) && r.text(name) && r.i16(m));
  EXPECT_EQ(n, 7);
  EXPECT_EQ(x, 1.5f);
  EXPECT_EQ(name.view(), "W1  ");
  EXPECT_EQ(m, -1);
  // The last text field was not read: its 2 bytes are what remains.
  EXPECT_EQ(r.remaining(), 2u);
}

// Short data: the field that does not fit is not read, its target keeps its
// value, and the reader stays failed even for a field that would fit.
TEST(LittleEndian, ReaderReportsShortDataAndStaysFailed) {
  // Seven bytes: the first i32 takes 4 and leaves 3, too few for a second one. The i16 further
  // down would fit into those 3, so its refusal shows that the failure sticks, and the position
  // stays at 4.
  const std::string data = Bytes({1, 0, 0, 0, 9, 9, 9});
  vx::ByteReader r(data);
  std::int32_t a = 0, b = 42;
  EXPECT_TRUE(r.i32(a));
  EXPECT_FALSE(r.i32(b));
  EXPECT_EQ(b, 42);
  EXPECT_FALSE(r.ok());
  std::int16_t c = 5;
  EXPECT_FALSE(r.i16(c));
  EXPECT_EQ(c, 5);
  EXPECT_EQ(r.position(), 4u);

  vx::ByteReader empty("");
  double d = 3;
  EXPECT_FALSE(empty.f64(d));
  EXPECT_EQ(d, 3);
  vx::ByteReader skipper(data);
  // Skipping 8 of 7 bytes fails like a read and marks the reader as failed.
  EXPECT_FALSE(skipper.skip(8));
  EXPECT_FALSE(skipper.ok());
}

// Fields at an offset of a fixed record: a field that would reach past the
// record's end (also by an offset so large that offset + width wraps) is
// refused and the record stays unchanged.
TEST(LittleEndian, FieldsAtOffsetStayInsideTheRecord) {
  std::string rec(10, '.');
  // Offset 6 plus 4 bytes ends exactly at the record's size of 10, the last place where an i32
  // fits.
  EXPECT_TRUE(vx::PutI32(rec, 6, 0x01020304));
  EXPECT_EQ(rec, std::string("......") + Bytes({4, 3, 2, 1}));
  EXPECT_TRUE(vx::PutText(rec, 0, "ab", 4));
  EXPECT_EQ(rec.substr(0, 6), "ab  ..");

  const std::string before = rec;
  // With this offset a check of the form offset + width <= size would pass: adding 2 wraps to 0
  // and adding 4 wraps to 2.
  const std::size_t huge = std::numeric_limits<std::size_t>::max() - 1;
  // Each of the three refused fields with a small offset would end at byte 11, one past the
  // record: 7 + 4, 3 + 8 and 8 + 3.
  EXPECT_FALSE(vx::PutI32(rec, 7, 1));
  EXPECT_FALSE(vx::PutF64(rec, 3, 1.0));
  EXPECT_FALSE(vx::PutI16(rec, huge, 1));
  EXPECT_FALSE(vx::PutText(rec, 8, "abc", 3));
  EXPECT_EQ(rec, before);

  std::int32_t v = 0;
  EXPECT_TRUE(vx::GetI32(rec, 6, v));
  EXPECT_EQ(v, 0x01020304);
  v = 77;
  EXPECT_FALSE(vx::GetI32(rec, 7, v));
  EXPECT_FALSE(vx::GetI32(rec, huge, v));
  EXPECT_EQ(v, 77);
  float f = 0;
  // The float covers bytes 2 to 5, so "ab" in bytes 0 and 1 is still there for the text read at
  // the end.
  EXPECT_TRUE(vx::PutF32(rec, 2, -2.5f));
  EXPECT_TRUE(vx::GetF32(rec, 2, f));
  EXPECT_EQ(f, -2.5f);
  vx::Text<3> t("zzz");
  EXPECT_FALSE(vx::GetText(rec, 8, t));
  EXPECT_EQ(t.view(), "zzz");
  std::string s;
  EXPECT_TRUE(vx::GetText(rec, 0, 2, s));
  EXPECT_EQ(s, "ab");
}

}  // namespace
