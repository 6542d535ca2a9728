// The list routines on the list words: next selectable entry, selection by
// number and by text, the marks of a multiple-choice list, disabling, and
// the rectangle saved under a list.
#include "input/draw/pulldown.h"

#include "input/draw/field_editors.h"

#include <gtest/gtest.h>

#include <QImage>

#include <array>
#include <cstring>
#include <string>
#include <vector>

#include "screen/screen_records.h"
#include "screen/tests/grid_fixture.h"
#include "screen/text_grid.h"

namespace vx::input::list {
namespace {

// A single-choice list of `count` entries at column 30, row 5, valued 1.5,
// 2.5, ... and keyed by their first two characters.
void MakeList(std::int32_t count, std::int32_t definedKind, std::int32_t workingKind) {
  Mpull& p = mpull();
  p = Mpull{};
  p.definedKind = definedKind;
  p.workingKind = workingKind;
  p.count = count;
  p.width = 10;
  p.listColumn = 30;
  p.listRow = 5;
  for (std::int32_t n = 1; n <= count; ++n) {
    const std::size_t i = static_cast<std::size_t>(n - 1);
    p.values[i] = static_cast<float>(n) + 0.5f;
    p.cellColumns[i] = 30;
    p.cellRows[i] = 4 + n;
  }
}

TEST(ListNextEntry, EndRulesAndDisabledEntries) {
  struct Case {
    const char* name;
    std::int32_t definedKind, scroll, direction, from;
    std::vector<std::int32_t> disabled;
    std::int32_t result;
  };
  const Case cases[] = {
      {"down", 1, 0, 1, 2, {}, 3},
      {"over a disabled entry", 1, 0, 1, 2, {3}, 4},
      {"past the end of a positive kind leaves", 1, 0, 1, 5, {}, 0},
      {"past the start of a positive kind leaves", 1, 0, -1, 1, {}, 0},
      {"a scrolling list stops at the last", 1, 1, 1, 5, {}, 5},
      {"a scrolling list stops at the first", -1, 1, -1, 1, {}, 1},
      {"a negative kind wraps up", -1, 0, -1, 1, {}, 5},
      {"a negative kind wraps down", -1, 0, 1, 5, {}, 1},
      {"all others disabled, down", -1, 0, 1, 3, {1, 2, 4, 5}, 3},
      {"all others disabled, up", -1, 0, -1, 3, {1, 2, 4, 5}, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    MakeList(5, c.definedKind, 1);
    mpull().scroll = c.scroll;
    for (std::int32_t d : c.disabled) mpull().disabled[static_cast<std::size_t>(d - 1)] = 1;
    std::int32_t result = -9;
    Lmchkt(c.direction, c.from, result);
    EXPECT_EQ(result, c.result);
  }
  MakeList(5, 1, 0);
  std::int32_t result = -9;
  Lmchkt(1, 1, result);
  EXPECT_EQ(result, 0) << "no list";
}

TEST(ListSelection, ByTypedNumber) {
  vx::testing::UseClass(0);
  struct Case {
    const char* typed;
    std::int32_t selectedBefore, selected;
  };
  const Case cases[] = {
      {"2.5009", 0, 2},  // 0.0009 away
      {"2.502", 1, 0},   // 0.002 away: deselects
      {"3.5", 0, 3},
      {"1.x", 2, 0},     // unreadable with a point: deselects
      {"1x", 2, 2},      // unreadable without a point: as it was
      {"9", 2, 5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    MakeList(5, 1, 1);
    for (std::int32_t n = 1; n <= 5; ++n) mpull().values[static_cast<std::size_t>(n - 1)] = static_cast<float>(n) + 0.5f;
    mpull().values[4] = 9;
    mpull().selected = c.selectedBefore;
    mpull().cursor = c.selectedBefore;
    std::string field = c.typed;
    field.resize(6, ' ');
    Lmpuln(std::span<const char>(field.data(), field.size()), static_cast<std::int32_t>(std::strlen(c.typed)));
    EXPECT_EQ(mpull().selected, c.selected);
  }
  // A disabled entry is found but not selected.
  MakeList(5, 1, 1);
  mpull().disabled[2] = 1;
  mpull().selected = 1;
  const std::string typed = "3.5";
  Lmpuln(std::span<const char>(typed.data(), typed.size()), 3);
  EXPECT_EQ(mpull().selected, 0);
}

TEST(ListSelection, ByTypedTextAndKeyLetters) {
  vx::testing::UseClass(0);
  MakeList(3, 1, 1);
  Mpull& p = mpull();
  p.entryTexts[0].assign("Mauerwerk");
  p.entryTexts[1].assign("Wand WE");       // key "WE" at position 6
  p.values[1] = 602;
  p.entryTexts[2].assign("\x8e" "usserer");  // keyed by its capital umlaut
  p.values[2] = 101;
  struct Case {
    const char* typed;
    std::int32_t length, selected;
  };
  const Case cases[] = {
      {"we", 2, 2},
      {"WE", 2, 2},
      {"\x84", 1, 0},           // a small umlaut is not made a capital
      {"\x8e", 1, 3},
      {"mauerwerk ", 10, 1},  // the beginning of the entry text over the field
      {"mauer", 5, 1},       // the beginning over the field's five characters
      {"mauex", 5, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    p.selected = 0;
    std::int32_t match = -1;
    Lmpuls(std::span<const char>(c.typed, std::strlen(c.typed)), c.length, 0, match);
    EXPECT_EQ(p.selected, c.selected);
    EXPECT_EQ(match, c.selected > 0 ? 1 : 0);
  }
  std::int32_t match = -1;
  Lmpuls(std::span<const char>("we", 2), 2, 1, match);
  EXPECT_EQ(match, 0) << "only entry 1 is tested";
  Lmpuls(std::span<const char>("we", 2), 2, 2, match);
  EXPECT_EQ(match, 1);
}

TEST(ListMarks, BitsOverTheWholeListSurviveScrolling) {
  std::vector<unsigned char>& bits = MarkBits();
  std::fill(bits.begin(), bits.end(), 0xff);
  std::array<std::int32_t, 10> flags{};
  flags.fill(0);
  mpull().scrollState = 0;
  Lmpged(1, 2, flags, 10);
  EXPECT_EQ(bits[0], 0);
  EXPECT_EQ(bits[1], 0);
  EXPECT_EQ(bits[2], 0xff) << "10 flags clear exactly two bytes";

  std::fill(bits.begin(), bits.end(), 0);
  // A window of 15 over 50 entries marked at 3, 20 and 48, stored window by
  // window as the list scrolls and read back.
  std::array<std::int32_t, 50> all{};
  all[2] = all[19] = all[47] = 1;
  for (std::int32_t first : {1, 16, 31, 36}) Lmpge1(1, first, std::span(all).subspan(static_cast<std::size_t>(first - 1), 15), 15);
  EXPECT_EQ(bits[0], 0x20) << "entry 3 is the third bit from the top";
  EXPECT_EQ(static_cast<unsigned char>(mpull().multiSelection.data()[0]), 0x20);
  std::array<std::int32_t, 15> window{};
  for (std::int32_t first : {36, 1}) {
    Lmpge1(0, first, window, 15);
    for (std::int32_t i = 0; i < 15; ++i)
      EXPECT_EQ(window[static_cast<std::size_t>(i)], all[static_cast<std::size_t>(first - 1 + i)]) << first + i;
  }
  // Marks beyond entry 1000 have room of their own.
  std::array<std::int32_t, 1> one{1};
  Lmpge1(1, 4321, one, 1);
  one[0] = 0;
  Lmpge1(0, 4321, one, 1);
  EXPECT_EQ(one[0], 1);
  // No store while a scroll is under way.
  mpull().scrollState = 2;
  std::array<std::int32_t, 10> ones{};
  ones.fill(1);
  Lmpged(1, 2, ones, 10);
  EXPECT_EQ(bits[1], 0);
  mpull().scrollState = 0;
}

TEST(ListDisabling, ByBitMask) {
  MakeList(5, 1, 1);
  for (auto& w : mpull().entryWords) w = 7;
  Pulloe('S', 0b10101);
  Pulloe('N', 0b00010);
  const Mpull& p = mpull();
  const std::int32_t disabled[5] = {1, 1, 1, 0, 1};
  for (std::size_t i = 0; i < 5; ++i) EXPECT_EQ(p.disabled[i], disabled[i]) << i;
  EXPECT_EQ(p.values[0], 0);
  EXPECT_EQ(p.values[1], 2.5f);
  EXPECT_EQ(p.entryWords[1], 0);
  EXPECT_EQ(p.entryWords[0], 7);
}

TEST(ListSaveRect, CutToTheWindow) {
  vx::testing::UseClass(0);  // 640 x 350, cells of 8 x 14
  MakeList(5, 1, 1);
  PixelRect r = SaveRect();
  EXPECT_EQ(r.x1, 28 * 8);
  EXPECT_EQ(r.y1, 3 * 14);
  EXPECT_EQ(r.x2, 28 * 8 + 14 * 8);
  EXPECT_EQ(r.y2, 3 * 14 + 9 * 14);
  mpull().listColumn = 75;
  mpull().listRow = 1;
  r = SaveRect();
  EXPECT_EQ(r.x2, 639) << "ends at the window's right edge";
  EXPECT_EQ(r.y1, 0);
}

// Opens a list over a written screen and closes it again.
TEST(ListOpening, SelectsTheCurrentValueAndRestoresTheScreenOnClose) {
  struct Case {
    const char* name;
    std::int32_t definedKind;
    float currentValue;
    std::int32_t takeOver, selected;
    bool restored;
  };
  const Case cases[] = {
      {"within 0.0001", 1, 2.50005f, 0, 2, true},
      {"0.0003 away", 1, 2.5003f, 0, 0, true},
      {"load take-over field", 1, 2.5f, 1, 0, true},
      {"negative kind stays", -1, 3.5f, 0, 3, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    vx::testing::UseClass(0);
    maske()[kBottomRow] = 25;
    for (int row = 1; row <= 24; ++row) Fnw(1, row, 80, std::string(80, static_cast<char>('A' + row % 26)));
    MakeList(5, c.definedKind, 1);
    for (std::int32_t n = 1; n <= 5; ++n) mpull().entryTexts[static_cast<std::size_t>(n - 1)].assign("Entry");
    mpull().currentValue = c.currentValue;
    mpull().takeOver = c.takeOver;
    const PixelRect r = SaveRect();
    const auto region = [&] {
      return console::Current().surface().toImage().copy(r.x1, r.y1, r.x2 - r.x1 + 1, r.y2 - r.y1 + 1);
    };
    const QImage before = region();
    Lmpula(1);
    EXPECT_EQ(mpull().open, 1);
    EXPECT_EQ(mpull().saved, 1);
    EXPECT_EQ(mpull().selected, c.selected);
    const QImage open = region();
    EXPECT_NE(open, before);
    Lmpula(0);
    EXPECT_EQ(mpull().saved, 0);
    EXPECT_EQ(region(), c.restored ? before : open);
  }
}

TEST(ListOpening, KindFiveGetsCellsOnly) {
  vx::testing::UseClass(0);
  MakeList(3, 5, 5);
  for (auto& c : mpull().cellRows) c = 0;
  const vx::testing::Snapshot before = vx::testing::Take();
  Lmpula(1);
  EXPECT_EQ(mpull().cellRows[2], 7);
  EXPECT_EQ(mpull().open, 0);
  EXPECT_TRUE(vx::testing::Take() == before);
}

// A 50-entry multiple-choice list in a window of 15 at column 30, row 5; the
// owner refills the entry texts for each new first entry.
class ScrollingList : public ::testing::Test {
 protected:
  void SetUp() override {
    vx::testing::UseClass(0);
    maske()[kBottomRow] = 25;
    MakeList(15, 4, 4);
    mpull().total = 50;
    mpull().scroll = 1;
    mpull().first = 1;
    std::fill(MarkBits().begin(), MarkBits().end(), 0);
    Refill();
    Lmscrb(0);
  }
  void Refill() {
    Mpull& p = mpull();
    for (std::int32_t n = 1; n <= 15; ++n)
      p.entryTexts[static_cast<std::size_t>(n - 1)].assign("Pos " + std::to_string(p.first + n - 1));
  }
  // A click at a row of the scroll bar, the owner's refill and the second
  // call; returns the step.
  std::int32_t ClickBar(std::int32_t row) {
    Mpull& p = mpull();
    const std::int32_t before = p.first;
    maske()[kTargetRow] = row;
    maske()[kTargetColumn] = 40;
    std::array<char, 10> field{};
    Lmpscr(0, field, 10);
    if (p.scrollState == 1 || p.scrollState == 2) {
      Refill();
      Lmpscr(0, field, 10);
    }
    return p.first - before;
  }
  void Mark(std::int32_t entry) { mpull().entryWords[static_cast<std::size_t>(entry - mpull().first)] = 1; }
};

TEST_F(ScrollingList, TrackArrowsAndTheEndOfTheList) {
  EXPECT_EQ(ClickBar(17), 7) << "a track click scrolls by half the window";
  EXPECT_EQ(mpull().scrollState, 0);
  EXPECT_EQ(ClickBar(19), 1) << "the down arrow scrolls by one";
  EXPECT_EQ(ClickBar(5), -1) << "the up arrow scrolls back by one";
  while (mpull().first < 36) ASSERT_GT(ClickBar(19), 0);
  EXPECT_EQ(mpull().first, 36);
  std::int32_t x1, x2, y1, trackBottom;
  Lmxypi(40, 2, x1, x2, 18, y1, trackBottom);
  // At the last window the thumb ends at the track's end, less the pixel
  // that the truncated offset and length may lose.
  EXPECT_GE(maske()[kThumbBottom], trackBottom - 1);
  EXPECT_LE(maske()[kThumbBottom], trackBottom);
  std::array<char, 10> field{};
  maske()[kTargetRow] = 19;
  Lmpscr(0, field, 10);
  EXPECT_EQ(mpull().scrollState, 999);
  EXPECT_EQ(mpull().first, 36);
  Lmpscr(0, field, 10);
  EXPECT_EQ(mpull().scrollState, 0);
  EXPECT_EQ(mpull().entryTexts[0].view().substr(0, 6), "Pos 36");
}

// During a scroll the thumb's image moves down with the window; the strip
// it uncovers takes the track's colour. Scrolled back by the up arrow, a
// thumb that would move down against the scroll stays where it was.
TEST_F(ScrollingList, ThumbImageMovesWithTheScroll) {
  const Maske& m = maske();
  std::int32_t x1, x2, y1, y2;
  Lmxypi(40, 2, x1, x2, 6, y1, y2);
  const std::int32_t left = x1 + 2, right = x2 - 2;
  auto image = [&](std::int32_t top, std::int32_t bottom) {
    return console::Current().surface().toImage().copy(left, top, right - left + 1, bottom - top + 1);
  };
  const std::int32_t top = m[kThumbTop], bottom = m[kThumbBottom];
  const QImage thumb = image(top, bottom);
  ASSERT_EQ(ClickBar(17), 7);
  const std::int32_t newTop = m[kThumbTop];
  ASSERT_GT(newTop, top);
  EXPECT_EQ(m[kThumbBottom] - newTop, bottom - top) << "same length";
  EXPECT_EQ(image(newTop, m[kThumbBottom]), thumb) << "the thumb's image, moved";
  const auto track = static_cast<std::uint8_t>(SlotColour(9));
  const std::int32_t strip = std::min(bottom, newTop - 1) - top + 1;
  EXPECT_EQ(vx::testing::CountOf(track, left, right, top, std::min(bottom, newTop - 1)), strip * (right - left + 1));

  // A thumb correction that points down while the window moves up: the
  // thumb keeps its place.
  maske()[kThumbTop] = 75;
  maske()[kThumbBottom] = 75 + (bottom - top);
  ASSERT_EQ(ClickBar(5), -1);
  EXPECT_EQ(m[kThumbTop], 75);
}

TEST_F(ScrollingList, MarksOutOfViewSurvive) {
  Mark(3);
  while (mpull().first + 14 < 20) ClickBar(17);
  Mark(20);
  while (mpull().first < 36) ClickBar(17);
  Mark(48);
  while (mpull().first > 1) ClickBar(6);
  const Mpull& p = mpull();
  for (std::int32_t n = 1; n <= 15; ++n) EXPECT_EQ(p.entryWords[static_cast<std::size_t>(n - 1)], n == 3 ? 1 : 0) << n;
  while (mpull().first < 36) ClickBar(17);
  for (std::int32_t n = 1; n <= 15; ++n)
    EXPECT_EQ(p.entryWords[static_cast<std::size_t>(n - 1)], p.first + n - 1 == 48 ? 1 : 0) << p.first + n - 1;
  ClickBar(6);
  ClickBar(6);
  std::array<std::int32_t, 50> all{};
  Lmpge1(1, p.first, std::span<std::int32_t>(mpull().entryWords.data(), 15), 15);
  Lmpge1(0, 1, all, 50);
  for (std::int32_t n = 1; n <= 50; ++n) EXPECT_EQ(all[static_cast<std::size_t>(n - 1)], (n == 3 || n == 20 || n == 48) ? 1 : 0) << n;
}

// The outline of a run of cells: mode 1 exactly around the cells, other
// modes one pixel wider on each side, and those not on the bottom row, not
// for list kinds 3, 4 and above 5, and not while the field's list sits at
// the field's own cell.
TEST(CellOutline, ModesAndWhereNothingIsDrawn) {
  struct Case {
    const char* name;
    std::int32_t row, mode, kind, listRow;
    bool exact, wide;  // outline at the cells' left pixel, one to the left
  };
  const Case cases[] = {
      {"mode 1", 10, 1, 0, 0, true, false},
      {"mode 0", 10, 0, 0, 0, false, true},
      {"mode 1 on a kind-4 list", 10, 1, 4, 3, true, false},
      {"bottom row", 25, 0, 0, 0, false, false},
      {"kind 3", 10, 0, 3, 3, false, false},
      {"kind 4", 10, 0, 4, 3, false, false},
      {"kind 6", 10, 0, 6, 3, false, false},
      {"kind 1 elsewhere", 10, 0, 1, 3, false, true},
      {"kind 1 at the field", 10, 0, 1, 10, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    vx::testing::UseClass(0);
    maske()[kBottomRow] = 25;
    mskcom().firstColumn = 20;
    mskcom().row = c.row;
    mpull().workingKind = c.kind;
    mpull().listColumn = 20;
    mpull().listRow = c.listRow;
    std::int32_t x1, x2, y1, y2;
    Lmxypi(20, 5, x1, x2, c.row, y1, y2);
    Lmeumr(c.row, 20, 5, 13, c.mode);
    const auto slot = static_cast<std::uint8_t>(SlotColour(13));
    const int middle = (y1 + y2) / 2;
    EXPECT_EQ(vx::testing::Px(x1, middle) == slot, c.exact);
    EXPECT_EQ(vx::testing::Px(x1 - 1, middle) == slot, c.wide);
    EXPECT_EQ(vx::testing::Px(x2 + 1, middle) == slot, c.wide);
  }
}

// The reset after a field: the per-field settings apply to one field only.
// A list in use loses its values, value texts and disabled flags (a number
// field also its entry words, after a multiple-choice list has kept them as
// marks); the take-over's list-built state keeps at most "built".
TEST(ListReset, AfterEveryField) {
  struct Case {
    const char* name;
    std::int32_t workingKind, textField, takeOverState;
    std::int32_t entryWord;  // entry 2's word afterwards
    std::int32_t first, takeOverStateAfter;
    unsigned char marks;
  };
  const Case cases[] = {
      {"no list", 0, 0, 2, 1, 4, 1, 0},
      {"number field list", 1, 0, 1, 0, 1, 1, 0},
      {"text field list", 1, 1, 0, 1, 1, 0, 0},
      {"multiple choice", 4, 0, 2, 0, 1, 1, 0x40},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    vx::testing::UseClass(0);
    MakeList(3, c.workingKind, c.workingKind);
    std::fill(MarkBits().begin(), MarkBits().end(), 0);
    Mpull& p = mpull();
    mskcom().textField = c.textField;
    p.first = 1;
    if (c.workingKind == 0) p.first = 4;
    p.entryWords[1] = 1;
    p.disabled[2] = 1;
    p.valueTexts[0].assign("STEEL");
    p.open = 1;
    p.total = 40;
    p.scroll = 1;
    p.yesNo = 1;
    p.freeLayout = 1;
    p.MessageNumber = 12;
    p.HelpPictureNumber = 3;
    p.takeOver = 1;
    p.takeOverMarker.assign("LL");
    p.takeOverState = c.takeOverState;
    maske()[kTakeOverMask1 + 2] = 7;
    Lmpull();
    EXPECT_EQ(p.workingKind, 0);
    EXPECT_EQ(p.yesNo, 0);
    EXPECT_EQ(p.freeLayout, 0);
    EXPECT_EQ(p.MessageNumber, 0);
    EXPECT_EQ(p.HelpPictureNumber, 0);
    EXPECT_EQ(p.takeOver, 0);
    EXPECT_EQ(p.takeOverMarker.view(), "   ");
    EXPECT_EQ(p.takeOverState, c.takeOverStateAfter);
    EXPECT_EQ(maske()[kTakeOverMask1 + 2], 255);
    EXPECT_EQ(p.first, c.first);
    EXPECT_EQ(p.entryWords[1], c.entryWord);
    EXPECT_EQ(MarkBits().front(), c.marks);
    const bool list = c.workingKind > 0;
    EXPECT_EQ(p.disabled[2], list ? 0 : 1);
    EXPECT_EQ(p.values[0], list ? 0.0f : 1.5f);
    EXPECT_EQ(p.valueTexts[0].view().substr(0, 5), list ? "     " : "STEEL");
    EXPECT_EQ(p.open, list ? 0 : 1);
    EXPECT_EQ(p.total, list ? 0 : 40);
  }
}

// A list longer than its window opens with its scroll bar: arrows on its
// first and last rows, the thumb at the top of the track. Opened again with
// a negative first entry, the window starts at that entry and the thumb
// moves there.
TEST(ListOpening, ScrollBarAndANegativeFirstEntry) {
  vx::testing::UseClass(0);
  maske()[kBottomRow] = 25;
  MakeList(15, 1, 1);
  Mpull& p = mpull();
  p.total = 50;
  Lmpula(1);
  EXPECT_EQ(p.scroll, 1);
  const auto face = static_cast<std::uint8_t>(maske()[8]);
  auto faces = [&](std::int32_t row) {
    std::int32_t x1, x2, y1, y2;
    Lmxypi(40, 2, x1, x2, row, y1, y2);
    return vx::testing::CountOf(face, x1 + 3, x2 - 3, y1 + 3, y2 - 3);
  };
  EXPECT_GT(faces(5), 0) << "up arrow";
  EXPECT_GT(faces(19), 0) << "down arrow";
  std::int32_t x1, x2, trackTop, y2;
  Lmxypi(40, 2, x1, x2, 6, trackTop, y2);
  EXPECT_EQ(maske()[kThumbTop], trackTop);
  const std::int32_t length = maske()[kThumbBottom] - maske()[kThumbTop];
  Lmpula(0);

  p.first = -20;
  Lmpula(2);
  EXPECT_EQ(p.first, 20);
  EXPECT_EQ(p.scrollState, 0);
  // (first - 1) / total of the track's 13 rows of 14 pixels.
  EXPECT_EQ(maske()[kThumbTop], trackTop + 19 * 182 / 50);
  EXPECT_EQ(maske()[kThumbBottom] - maske()[kThumbTop], length);
}

TEST(ListMouse, TrackingPressesTheEntryUnderThePointer) {
  vx::testing::UseClass(0);
  maske()[kBottomRow] = 25;
  MakeList(5, 1, 1);
  mpull().currentValue = 2.5f;
  mpull().disabled[3] = 1;
  Lmpula(1);
  ASSERT_EQ(mpull().selected, 2);
  struct Step {
    std::int32_t row, column, open, cursor;
  };
  const Step steps[] = {
      {7, 33, 2, 3},   // over entry 3
      {7, 39, 2, 3},   // still entry 3, last column of the width
      {7, 40, 1, 2},   // off the list: back to the selected entry
      {8, 31, 2, 4},   // a disabled entry is reached but not pressed
      {4, 31, 1, 2},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.row * 100 + s.column);
    maske()[kTargetRow] = s.row;
    maske()[kTargetColumn] = s.column;
    Lmpulb();
    EXPECT_EQ(mpull().open, s.open);
    EXPECT_EQ(mpull().cursor, s.cursor);
  }
  EXPECT_EQ(mpull().selected, 2) << "tracking selects nothing";
}

}  // namespace
}  // namespace vx::input::list
