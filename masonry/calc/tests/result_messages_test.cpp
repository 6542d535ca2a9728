// The result array's word access and the kernel's message of a wall in the
// result list, on result files built word by word.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "masonry/calc/keyword_writer.h"
#include "masonry/calc/kernel_messages.h"
#include "masonry/calc/result_array.h"
#include "masonry/calc/result_list.h"
#include "masonry/calc/tests/fixtures/positions.h"
#include "runtime/atomic_file.h"
#include "runtime/textfile.h"

namespace vx::masonry {
namespace {

// A result file of words (1-based as in the list's word access).
class Words {
 public:
  // Words that a test never sets stay 0, so a file states only the entries it depends on.
  explicit Words(std::size_t n) : w_(n, 0) {}
  Words& Set(std::size_t i, std::uint32_t v) {
    // The index is 1-based; at() throws for 0 (i - 1 wraps to a huge value) and for an index past
    // the end, so a mistyped word number fails the test.
    w_.at(i - 1) = v;
    return *this;
  }
  Words& Halves(std::size_t i, std::int16_t low, std::int16_t high) {
    // Each half passes through uint16_t first, because a negative low half would otherwise
    // sign-extend over the high one. Halves(2, -1, 1001) gives 0x03E9FFFF.
    return Set(i, static_cast<std::uint16_t>(low) | (static_cast<std::uint32_t>(static_cast<std::uint16_t>(high)) << 16));
  }
  Words& Real(std::size_t i, float f) {
    std::uint32_t v = 0;
    // Copies the bit pattern, not the value: 2.5f is stored as 0x40200000.
    std::memcpy(&v, &f, 4);
    return Set(i, v);
  }
  // Writes the low byte first whatever the host's byte order. The extra zero bytes form an
  // incomplete last word.
  std::string Bytes(std::size_t extra = 0) const {
    std::string out;
    for (std::uint32_t v : w_)
      for (int b = 0; b < 4; ++b) out.push_back(static_cast<char>((v >> (8 * b)) & 0xff));
    out.append(extra, '\0');
    return out;
  }

 private:
  std::vector<std::uint32_t> w_;
};

const MessageMasks& Masks() {
  // Read once and shared by the tests. The check is an EXPECT because ASSERT cannot be used in a
  // lambda that returns a value.
  static const MessageMasks masks = [] {
    std::string data;
    EXPECT_TRUE(ReadFile(std::string(VX_SOURCE_DIR) + "/suite/p1w/mwaus.msk", data));
    const std::vector<std::string> lines = SplitTextLines(data);
    return MessageMasks{MaskTextLines(lines, 100), MaskTextLines(lines, 101)};
  }();
  return masks;
}

std::string Trim(const std::string& s) { return std::string(Trimmed(s)); }

struct Listed {
  int result = -1;
  std::vector<std::string> lines;
};

// Replaces the contents of the shared result array. failureState() is shared as well, so it must
// be checked before the next call; the returned lines are copies and stay valid.
Listed Message(const Words& file, int wall, int mode = 1) {
  RARRAY().Assign(file.Bytes());
  Listed l;
  l.result = Mw_aerr(wall, mode, Masks(), [&](std::string_view line) { l.lines.emplace_back(line); });
  return l;
}

TEST(ResultArray, WordsHalvesAndRounding) {
  Words f(3);
  f.Halves(1, 7, -1).Real(2, 2.5f).Set(3, 0x80000000u);
  RARRAY().Assign(f.Bytes(2));  // two bytes of a last word are dropped
  EXPECT_EQ(RARRAY().size(), 3);
  EXPECT_EQ(ResultWord(1, 1), 7);
  EXPECT_EQ(ResultWord(1, 2), -1);
  EXPECT_FLOAT_EQ(ResultReal(2), 2.5f);
  EXPECT_EQ(ResultWord(3), INT32_MIN);
  // Has to come before the two reads below: words 4 and 0 lie outside the file, yield 0 and set
  // the flag.
  EXPECT_FALSE(RARRAY().readBeyond());
  EXPECT_EQ(ResultWord(4), 0);
  EXPECT_EQ(ResultWord(0, 1), 0);
  EXPECT_TRUE(RARRAY().readBeyond());

  // Both values are rounded to n decimals, and the result is 1 only if the first is then larger.
  // 3.5 against 3.49 compares 4 with 3, while 1.234 against 1.23 compares 123 with 123.
  struct Case {
    float a, b;
    int n, want;
  } cases[] = {{2.49f, 2.5f, 0, 0}, {3.5f, 3.49f, 0, 1}, {-2.5f, -2.6f, 0, 0}, {1.234f, 1.23f, 2, 0},
               {1.236f, 1.23f, 2, 1}, {0, 0, 0, 0}};
  for (const Case& c : cases) EXPECT_EQ(Mwread(c.a, c.b, c.n), c.want) << c.a << " " << c.b;
  std::int64_t ra = 0, rb = 0;
  Mwread(-2.5f, -2.6f, 0, &ra, &rb);
  // Halves round away from zero, so -2.5 becomes -3.
  EXPECT_EQ(ra, -3);
  EXPECT_EQ(rb, -3);
  EXPECT_EQ(PowerOfTen(0), 1);
  EXPECT_EQ(PowerOfTen(-2), 1);
  EXPECT_EQ(PowerOfTen(3), 1000);
  // Mode 0 drops the first ten columns and mode 1 keeps them. The result is padded to 80 columns,
  // even when the text is shorter than ten.
  EXPECT_EQ(Mwkurz("0123456789ABC", 0).substr(0, 3), "ABC");
  EXPECT_EQ(Mwkurz("0123456789ABC", 1).substr(0, 3), "012");
  EXPECT_EQ(Mwkurz("x", 0).size(), 80u);
}

TEST(KernelMessages, ClassTable) {
  // The class depends on the pair, not on the check alone: 46 leads to 2, 6 or 100 depending on
  // sub. Pairs without a class give 0.
  struct Case {
    int check, sub, cls;
  } cases[] = {{44, 2, 1}, {46, 1, 2}, {46, 5, 6}, {46, 10, 100}, {472, 1, 7}, {4, 1, 8}, {44, 4, 9},
               {41, 3, 10}, {3, 10, 100}, {2, 5, 0}, {1, 4, 0}, {44, 1, 0}, {46, 6, 0}, {4, 2, 0}, {0, 0, 0}};
  for (const Case& c : cases) EXPECT_EQ(ClassifyKernelMessage(c.check, c.sub), c.cls) << c.check << "/" << c.sub;
}

TEST(KernelMessages, MessagesOfTheClasses) {
  // Wall 1 with its block at byte 124 (word 32): failure record in words 32 to 37.
  auto file = [](std::int16_t check, std::int16_t sub) {
    Words f(40);
    // Word 22 holds the wall's offset in bytes: 124 / 4 = 31 words precede the block, so it starts
    // at word 32.
    f.Halves(1, 1, 6).Halves(2, -1, 1001).Halves(3, check, sub).Set(22, 124);
    f.Halves(32, 4, 1).Halves(33, 0, 7).Real(34, 31.5f).Real(35, 25.0f);
    return f;
  };
  {
    const Listed l = Message(file(46, 10), 1);
    EXPECT_EQ(l.result, 1);
    EXPECT_EQ(failureState().failureClass, 100);
    ASSERT_EQ(l.lines.size(), 4u);
    EXPECT_EQ(l.lines[1], Trim(Masks().mask100.at(5)));
    EXPECT_EQ(l.lines[3], Trim(Masks().mask101.at(9)));
  }
  {
    // A pair without a class still gets a message, which carries the raw numbers from the file.
    const Listed l = Message(file(2, 5), 1);
    EXPECT_EQ(l.result, 1);
    EXPECT_EQ(failureState().failureClass, 0);
    ASSERT_EQ(l.lines.size(), 4u);
    for (const char* n : {"1", "-1", "1001", "2", "5"}) EXPECT_NE(l.lines[3].find(n), std::string::npos) << n;
    EXPECT_EQ(l.lines[3].rfind(" Wand  1:", 0), 0u) << l.lines[3];
  }
  {
    const Listed l = Message(file(4, 1), 1);
    EXPECT_EQ(l.result, 0);  // the tables follow
    EXPECT_EQ(failureState().failureClass, 8);
    // The record stores 4 in word 32, yet this class reports no single segment.
    EXPECT_EQ(failureState().segment, 0);  // every segment is listed
    EXPECT_EQ(failureState().combination, 0);
    ASSERT_EQ(l.lines.size(), 5u);
    EXPECT_EQ(l.lines[0], "");
    // Here n counts mask lines from 1, while at() counts from 0: n = 3 compares lines[1] with
    // at(2).
    for (int n = 3; n <= 6; ++n) EXPECT_EQ(l.lines[static_cast<std::size_t>(n - 2)], Trim(Masks().mask101.at(n - 1)));
  }
  {
    const Listed l = Message(file(46, 2), 1);
    EXPECT_EQ(l.result, 0);
    EXPECT_EQ(failureState().failureClass, 3);
    // Segment, strip and combination are stored from 0 and reported from 1: 4, 1, 0 become 5, 2,
    // 1. The table kind 7 is taken unchanged.
    EXPECT_EQ(failureState().segment, 5);
    EXPECT_EQ(failureState().strip, 2);
    EXPECT_EQ(failureState().combination, 1);
    EXPECT_EQ(failureState().tableKind, 7);
    EXPECT_FLOAT_EQ(failureState().values[0], 31.5f);
    EXPECT_TRUE(l.lines.empty());
  }
  for (int mode = 0; mode <= 1; ++mode) {
    const Listed l = Message(file(472, 1), 1, mode);
    EXPECT_EQ(l.result, 1);
    ASSERT_EQ(l.lines.size(), 5u);
    EXPECT_NE(l.lines[3].find("31.50"), std::string::npos) << l.lines[3];
    EXPECT_NE(l.lines[3].find("Abschnitt  5"), std::string::npos) << l.lines[3];
    // Checks both directions: the line starts with the segment in mode 0 and must have something
    // before it in mode 1.
    EXPECT_EQ(l.lines[3].rfind("Abschnitt", 0) == 0, mode == 0) << l.lines[3];
    EXPECT_NE(l.lines[4].find("25.00"), std::string::npos) << l.lines[4];
  }
  {
    const Listed l = Message(file(44, 4), 1);
    ASSERT_EQ(l.lines.size(), 5u);
    EXPECT_EQ(l.lines[3], Trim(Masks().mask101.at(6)));
    EXPECT_EQ(l.lines[4], Trim(Masks().mask101.at(7)));
    EXPECT_EQ(Message(file(41, 3), 1).lines.back(), Trim(Masks().mask101.at(8)));
  }
  // Result code 0 with leftover words: nothing.
  Words ok(40);
  // The pair 46, 2 gave class 3 above; the 0 in the low half of word 2 is what suppresses it here.
  // Class 0 also shows that the state of the previous call does not linger.
  ok.Halves(2, 0, 1001).Halves(3, 46, 2);
  const Listed l = Message(ok, 1);
  EXPECT_EQ(l.result, 0);
  EXPECT_EQ(failureState().failureClass, 0);
  EXPECT_TRUE(l.lines.empty());
}

TEST(KernelMessages, InputErrorFileShowsAtWallOneOnly) {
  // The 14-byte file of a keyword-text error: zeros, -1, 1001, 1, the reason
  // and the line number.
  Words f(3);
  f.Halves(2, -1, 1001).Halves(3, 1, 4);
  // Three words and two bytes make the 14 bytes. The last two hold the line number and are dropped
  // as an incomplete word.
  RARRAY().Assign(f.Bytes(2));
  std::vector<std::string> lines;
  const ListLineSink out = [&](std::string_view line) { lines.emplace_back(line); };
  Mwein separate = fixtures::SeparateWalls();
  EXPECT_EQ(ListKernelMessages(separate, Masks(), out), 1);
  ASSERT_EQ(lines.size(), 4u);
  EXPECT_NE(lines[3].find("-1"), std::string::npos);
  EXPECT_NE(lines[3].find("1001"), std::string::npos);
  EXPECT_EQ(lines[3].rfind(" Wand  1:", 0), 0u) << lines[3];
  // The file ends long before word 22, so the wall's offset must not be looked up for this
  // message.
  EXPECT_FALSE(RARRAY().readBeyond());
  lines.clear();
  Mwein system = fixtures::WallSystem();
  // The array still holds the same file; only the input record differs.
  EXPECT_EQ(ListKernelMessages(system, Masks(), out), 0);
  EXPECT_TRUE(lines.empty());
}

}  // namespace
}  // namespace vx::masonry
