/*
 * Pictures put into an image store must come back unchanged after something else is drawn over
 * them. The usual path is to draw a page, save it, cover it with a message, restore it and compare
 * Snapshots of the screen. pacopy keeps the whole window, pdcopy a rectangle, and Sarewin, savwin
 * and reswin work on numbered slots. The stores outlive a single test, so the fixture empties the
 * window and rectangle stores before and after each one. PrepareImageHeader is tested on plain
 * byte buffers instead.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <array>
#include <filesystem>
#include <fstream>
#include <vector>

#include "platform/console/console.h"
#include "runtime/le.h"
#include "screen/saved_rects.h"
#include "screen/screen_image.h"
#include "screen/screen_records.h"
#include "screen/screen_state.h"
#include "screen/tests/grid_fixture.h"
#include "screen/text_grid.h"
#include "screen/window_layer.h"

namespace vx {
namespace {

namespace fs = std::filesystem;
using namespace vx::testing;

// Something on the screen to keep, and a message box drawn over it.
void Picture() {
  Lmfill(1, 1, 25, 80, 2);
  Lmphel(3, 5, 4, 30, 0);
  Lmprin(17, 18, 6, 4, 12, "Mauerwerk 12", 1);
  Lmprin(-12, -15, 50, 20, 5, "Wand!", 0);
}
// The frame takes three rows from row on, 10 to 12 by default, with the text on the middle one.
// Different rows make the snapshots of two messages differ.
void Message(int row = 10) {
  Lmphel(row, 20, 3, 40, 0);
  Lmprin(-15, -4, 22, row + 1, 20, "Eingabe unvollstaendig", 1);
}

class ImageStoreTest : public ::testing::Test {
 protected:
  void SetUp() override {
    UseClass(0);
    FreeScreenImage();
    FreeRectImage();
  }
  void TearDown() override {
    // TearDown also runs after a failed ASSERT, so the failure switch cannot stay on and break the
    // saves of later tests.
    SetImageAllocationFailure(false);
    FreeScreenImage();
    FreeRectImage();
  }
};

TEST_F(ImageStoreTest, WindowStoreKeepsTheWholeWindowWithItsHeader) {
  Picture();
  pacopy(0);
  const std::span<const unsigned char> b = ScreenImageBytes();
  ASSERT_GE(b.size(), console::kImageHeaderSize);
  const char* p = reinterpret_cast<const char*>(b.data());
  EXPECT_EQ(std::string(p, 2), "BM");
  EXPECT_EQ(DecodeU32(p + 2), b.size());
  EXPECT_EQ(DecodeU32(p + 6), 0u);
  // The pixels start after 14 bytes of file header, 40 of info header and 256 palette entries of 4
  // bytes: 14 + 40 + 1024 = 1078.
  EXPECT_EQ(DecodeU32(p + 10), 1078u);
  EXPECT_EQ(DecodeU32(p + 14), 40u);
  EXPECT_EQ(DecodeU32(p + 18), 641u);
  EXPECT_EQ(DecodeU32(p + 22), 351u);
  EXPECT_EQ(DecodeU16(p + 26), 1u);
  EXPECT_EQ(DecodeU16(p + 28), 8u);
  // Width times height with no row padding counted: 224991.
  EXPECT_EQ(DecodeU32(p + 34), 641u * 351u);
  // Palette colour 9 (0, 0, 255) as blue, green, red, 0 in entry 9.
  EXPECT_EQ(DecodeU32(p + 54 + 4 * 9), 0x000000FFu);
}

TEST_F(ImageStoreTest, RestoreWithoutSaveChangesNothingAndRepeatsAfterOne) {
  Picture();
  const Snapshot picture = Take();
  pacopy(1);
  EXPECT_TRUE(Take() == picture);
  pacopy(0);
  // Two rounds, with messages at rows 8 and 12, show that a restore leaves the image in the window
  // store; a slot is emptied by its restore.
  for (int i = 0; i < 2; ++i) {
    Message(8 + 4 * i);
    EXPECT_FALSE(Take() == picture);
    pacopy(1);
    EXPECT_TRUE(Take() == picture) << "restore " << i + 1;
  }
}

// The window store holds a good image before the failing save. That image must be dropped, not
// kept, or the later restore would bring back an outdated page.
TEST_F(ImageStoreTest, FailedAllocationLeavesTheStoreEmpty) {
  Picture();
  pacopy(0);
  Message();
  const Snapshot message = Take();
  SetImageAllocationFailure(true);
  pacopy(0);
  pdcopy(0, 100, 100, 200, 200);
  SetImageAllocationFailure(false);
  EXPECT_TRUE(ScreenImageBytes().empty());
  // New text makes the screen differ from both earlier states, so a restore from either store
  // would show.
  Lmprin(-0, -15, 1, 1, 5, "Neues", 1);
  const Snapshot drawn = Take();
  pacopy(1);
  pdcopy(1, 100, 100, 0, 0);
  EXPECT_TRUE(Take() == drawn);
  EXPECT_FALSE(Take() == message);
}

TEST_F(ImageStoreTest, RectangleStorePutsItsImageWhereItIsTold) {
  Picture();
  std::int32_t x1, x2, y1, y2, unused;
  // Two calls are needed: the first gives the top of row 10, the second the bottom of row 12, the
  // rows that Message covers. The save adds one pixel on each side for the frame's outline.
  Lmxypi(20, 40, x1, x2, 10, y1, unused);
  Lmxypi(20, 40, x1, x2, 12, unused, y2);
  pdcopy(0, static_cast<std::int16_t>(x1 - 1), static_cast<std::int16_t>(y1 - 1), static_cast<std::int16_t>(x2 + 1),
         static_cast<std::int16_t>(y2 + 1));
  const Snapshot picture = Take();
  Message();
  pdcopy(1, static_cast<std::int16_t>(x1 - 1), static_cast<std::int16_t>(y1 - 1), 0, 0);
  EXPECT_TRUE(Take() == picture);
  // Put elsewhere: one row lower, the cells with it.
  const console::Cell kept = CellAt(4, 6);
  Lmxypi(1, 1, x1, x2, 4, y1, unused);
  // Pixel lines y1 to y1 + 13 are one text row of 14 lines. Putting them back at y1 + 14 moves row
  // 4 to row 5, so the first letter of "Mauerwerk", at row 4, column 6, must turn up at row 5.
  pdcopy(0, 0, static_cast<std::int16_t>(y1), 639, static_cast<std::int16_t>(y1 + 13));
  pdcopy(1, 0, static_cast<std::int16_t>(y1 + 14), 0, 0);
  EXPECT_EQ(CellAt(5, 6).ch, kept.ch);
  EXPECT_EQ(CellAt(5, 6).fg, kept.fg);
}

// The fake time stands still, so the clock's value is the same before and after. Lmtime alone
// would skip drawing an unchanged value; the save must make it draw again, or the filled-over
// field would end up in the image.
TEST_F(ImageStoreTest, SavingForTheClockMakesItRedraw) {
  console::FakeServices fake;
  fake.setTime({2026, 12, 21, 9, 30, 15, 0});
  console::Current().setServices(&fake);
  Lmtime();
  const std::int32_t shown = maske()[kClockShown];
  Lmfill(25, 1, 1, 20, 6);  // the clock is drawn over
  Lmpaco(0);
  EXPECT_EQ(maske()[kClockShown], shown);
  EXPECT_EQ(console::Current().surface().rowText(25).substr(1, 10), " 09:30:15 ");
  // The console was given a pointer to the local fake, which must be taken out before the fake is
  // destroyed.
  console::Current().setServices(nullptr);
}

TEST_F(ImageStoreTest, ProgramEndFreesTheStores) {
  pacopy(0);
  // Without an image here the checks after Endmsk would pass for nothing.
  ASSERT_FALSE(ScreenImageBytes().empty());
  Endmsk();
  EXPECT_TRUE(ScreenImageBytes().empty());
  const Snapshot before = Take();
  pacopy(1);
  EXPECT_TRUE(Take() == before);
}

TEST(ImageHeaderTest, PlatformValueChoosesTheRewrite) {
  // Every byte starts as 0xAB, so whatever the function leaves alone can be recognised. The 12
  // extra bytes are the pixels of a 4 x 3 image.
  std::vector<unsigned char> buffer(console::kImageHeaderSize + 12, 0xAB);
  PrepareImageHeader(buffer, buffer.size(), 4, 3, 1);
  auto entry = [&](int i) { return DecodeU32(reinterpret_cast<const char*>(buffer.data()) + 54 + 4 * i); };
  EXPECT_EQ(entry(36), 0x00000000u);  // colour 0
  EXPECT_EQ(entry(1), 0x00000080u);   // colour 1, (0, 0, 128): blue byte first
  EXPECT_EQ(entry(255), 0x00FFFFFFu); // colour 15
  EXPECT_EQ(entry(0), 0xABABABABu);
  for (int i = 0; i < 54; ++i) EXPECT_EQ(buffer[static_cast<std::size_t>(i)], 0xAB) << i;

  // The same buffer is used again, now with value 0: the 54 header bytes that the first call left
  // alone are written this time.
  PrepareImageHeader(buffer, buffer.size(), 4, 3, 0);
  const char* p = reinterpret_cast<const char*>(buffer.data());
  EXPECT_EQ(std::string(p, 2), "BM");
  EXPECT_EQ(DecodeU32(p + 2), buffer.size());
  EXPECT_EQ(DecodeU32(p + 18), 4u);
  EXPECT_EQ(DecodeU32(p + 22), 3u);
  EXPECT_EQ(DecodeU32(p + 34), 12u);
  for (int i = 38; i < 54; ++i) EXPECT_EQ(buffer[static_cast<std::size_t>(i)], 0) << i;
  EXPECT_EQ(entry(1), 0x00000080u);
  EXPECT_EQ(entry(16), 0xABABABABu);  // left as the console wrote it
  EXPECT_EQ(buffer.back(), 0xAB);     // pixels untouched

  // 100 bytes cannot hold the header and palette, so nothing at all may be written.
  std::vector<unsigned char> shortBuffer(100, 0xAB);
  PrepareImageHeader(shortBuffer, shortBuffer.size(), 4, 3, 0);
  EXPECT_EQ(shortBuffer, std::vector<unsigned char>(100, 0xAB));
}

// Slots have files with relative names, window1.tmp for slot 1. Each test therefore runs in a
// temporary directory named after the process id, which keeps processes running at the same time
// apart.
class ScreenSlotTest : public ImageStoreTest {
 protected:
  void SetUp() override {
    ImageStoreTest::SetUp();
    dir_ = fs::temp_directory_path() / ("screen_slots_" + std::to_string(::getpid()));
    fs::create_directories(dir_);
    old_ = fs::current_path();
    fs::current_path(dir_);
  }
  void TearDown() override {
    // The process has to leave the directory before it is removed, and later tests need the old
    // one back.
    fs::current_path(old_);
    fs::remove_all(dir_);
    for (int s = 1; s <= 9; ++s) egawinf(2, static_cast<std::int16_t>(s));
    ImageStoreTest::TearDown();
  }
  static void Touch(const char* name) { std::ofstream(name) << "x"; }
  fs::path dir_, old_;
};

TEST_F(ScreenSlotTest, SaveAndRestoreIgnoreTheRectangleAndEmptyTheSlot) {
  Picture();
  const Snapshot picture = Take();
  Sarewin(1, 1, 7, 300);
  Message();
  const Snapshot message = Take();
  Sarewin(2, 1, 0, 0);
  EXPECT_TRUE(Take() == picture);
  Message();
  Sarewin(2, 1, 0, 0);  // the slot is empty now
  EXPECT_TRUE(Take() == message);
}

TEST_F(ScreenSlotTest, RestoreOfAnEmptySlotStillDeletesItsFile) {
  Touch("window1.tmp");
  Touch("window2.tmp");
  Picture();
  const Snapshot picture = Take();
  Sarewin(2, 1, 0, 0);
  EXPECT_TRUE(Take() == picture);
  EXPECT_FALSE(fs::exists("window1.tmp"));
  EXPECT_TRUE(fs::exists("window2.tmp"));
  Sarewin(2, 1, 0, 0);  // no file: nothing to report
}

TEST_F(ScreenSlotTest, SecondSaveReplacesTheFirst) {
  Picture();
  Sarewin(1, 3, 0, 0);
  // The second save includes the message at row 8, so the comparison can tell which of the two
  // saves came back.
  Message(8);
  const Snapshot second = Take();
  Sarewin(1, 3, 0, 0);
  Message(14);
  Sarewin(2, 3, 0, 0);
  EXPECT_TRUE(Take() == second);
}

TEST_F(ScreenSlotTest, SlotsNestAndStayApartFromTheWindowStore) {
  Picture();
  const Snapshot picture = Take();
  // The window store and slot 1 both hold the bare picture, slot 2 the picture with the message at
  // row 5. Restoring 2 and then 1 peels the layers off in reverse order.
  pacopy(0);
  savwin(1, 0, 0, 0, 0);
  Message(5);
  const Snapshot one = Take();
  savwin(2, 0, 0, 0, 0);
  Message(15);
  reswin(2, 0, 0, 0, 0);
  EXPECT_TRUE(Take() == one);
  reswin(1, 0, 0, 0, 0);
  EXPECT_TRUE(Take() == picture);
  Message(9);
  pacopy(1);
  EXPECT_TRUE(Take() == picture);
}

// The file name's digit is a character counted from '0': 10 would give ':' and -1 would give '/'.
// Hence the file window:.tmp, which an unchecked slot 10 would delete.
TEST_F(ScreenSlotTest, SlotsOutsideOneToNineChangeAndDeleteNothing) {
  Touch("window0.tmp");
  Touch("window:.tmp");
  Picture();
  const Snapshot picture = Take();
  for (int slot : {0, 10, -1}) {
    Sarewin(1, slot, 0, 0);
    Message();
    Sarewin(2, slot, 0, 0);
    egawinf(2, static_cast<std::int16_t>(slot));
    Delwin(slot);
  }
  // The messages are still on the screen because no restore took effect.
  EXPECT_FALSE(Take() == picture);
  EXPECT_TRUE(fs::exists("window0.tmp"));
  EXPECT_TRUE(fs::exists("window:.tmp"));
  DeleteWindowTempFile('/');
  DeleteWindowTempFile('*');
  EXPECT_TRUE(fs::exists("window0.tmp"));
}

TEST_F(ScreenSlotTest, FailedSaveLeavesTheSlotEmpty) {
  Picture();
  Sarewin(1, 4, 0, 0);
  // Slot 4 is already full, so this shows that a failed save drops the older image too.
  SetImageAllocationFailure(true);
  Sarewin(1, 4, 0, 0);
  SetImageAllocationFailure(false);
  Message();
  const Snapshot message = Take();
  Sarewin(2, 4, 0, 0);
  EXPECT_TRUE(Take() == message);
}

}  // namespace
}  // namespace vx
