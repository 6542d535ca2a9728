/*
 * Empties, presets and packs the wall input record. Construction runs Clear; Mw_dat later writes
 * the defaults of a new position over whatever the record holds, without calling Clear, and ends
 * by fetching label texts through the page source. The accessors for print options and percentages
 * address single bytes inside larger elements, so a write must leave the neighbouring bytes alone.
 */
#include "masonry/input/mwein.h"

#include <cstring>

#include "runtime/le.h"

namespace vx::masonry {

// The constructor and TakeTexts use a text's own index here, so an entry added or moved must be
// matched in kCount and in the line ranges that Mw_dat asks for.
const std::array<int, InputTexts::kCount>& InputTexts::Widths() {
  static const std::array<int, kCount> widths = {
      5, 5, 8, 6, 7, 7, 6, 8, 9, 7, 6, 11, 11, 11, 4, 6, 10, 10, 10, 7, 8, 29, 12, 14,  // page 11
      13, 14, 8, 72, 35};                                                             // page 7
  return widths;
}

InputTexts::InputTexts() {
  for (int i = 0; i < kCount; ++i)
    text[static_cast<std::size_t>(i)] = std::string(static_cast<std::size_t>(Widths()[i]), ' ');
}

// Code characters become blanks, but ExtraWords and WallPercentPair become zero bytes because they
// carry binary numbers. A character element added to the record needs its line here: its own
// initialiser gives zero bytes, not blanks.
void Mwein::Clear() {
  HeaderWords.fill(0);
  ExtraWords.fill(0);
  WallName.fill(Text<11>());
  WallType.fill(0);
  WallLength.fill(0);
  WallHeight.fill(0);
  WallThickness.fill(0);
  UnitStrengthClass.fill(0);
  MortarGroup.fill(0);
  UnitType.fill(0);
  SpreadAngle.fill(0);
  WallCode.fill(' ');
  WallSpare.fill(' ');
  MasonryClassText.fill(Text<5>());
  ClassTextFlag.fill(0);
  EarthAngle.fill(0);
  WallPercentPair.fill(0);
  EarthSwitch.fill(0);
  EarthSideValue.fill(0);
  GroundLoad.fill(0);
  FillHeight.fill(0);
  WallWord22.fill(0);
  WallWord23.fill(0);
  WallWord24.fill(0);
  LoadCode.fill(Text<2>());
  LoadKind.fill(' ');
  LoadCount.fill(0);
  for (auto* g : {&LoadPosition, &LoadDepth, &LoadWidth, &LoadValue4, &LoadValue5, &LoadValue6,
                  &LoadValue7})
    g->fill(0);
  CrossWallSide.fill(' ');
  CrossWallCount.fill(0);
  for (auto* g : {&CrossWallDistance, &CrossWallThickness, &CrossWallAfter, &CrossWallBefore})
    g->fill(0);
  CrossWallRowsLeft.fill(0);
  CrossWallRowsRight.fill(0);
  OpeningCount.fill(0);
  for (auto* g : {&OpeningPier, &OpeningSill, &OpeningWidth, &OpeningHeight, &LintelBearing})
    g->fill(0);
  OpeningCode.fill(' ');
  SupportSide.fill(' ');
  SupportCodes.fill(' ');
  SupportCount.fill(0);
  for (auto* g : {&SupportValue1, &SupportValue2, &SupportValue3, &SupportStart, &SupportLength,
                  &SupportValue6})
    g->fill(0);
  SupportValue7.fill(0);
  SystemRowName.fill(Text<11>());
  SystemRowWall.fill(0);
  SystemRowFlag1.fill(0);
  SystemRowFlag2.fill(0);
  SystemRowValue4.fill(0);
  NeighbourCodeA.fill(' ');
  NeighbourCodeB.fill(' ');
  NeighbourClass.fill(0);
  NeighbourGroup.fill(0);
  NeighbourPercent.fill(0);
  for (auto* g : {&NeighbourValue4, &NeighbourValue5, &NeighbourValue6, &NeighbourValue7,
                  &NeighbourValue8, &NeighbourValue9, &NeighbourHeight, &CeilingThickness,
                  &NeighbourThickness, &NeighbourValue13, &NeighbourValue14, &LoadOffset})
    g->fill(0);
  NeighbourClassText.fill(Text<5>());
  SystemRowValue5.fill(0);
  SystemRowInt6.fill(0);
  SystemRowInt7.fill(0);
  SystemRowValue8.fill(0);
  inputTexts = InputTexts();
  ScratchLine = Text<80>();
}

// Four flags share a word, the lowest byte first. Flag 8 is word 42 shifted by 24, flag 13 is word
// 44 unshifted, and flag 17 is the lowest byte of word 45.
int Mwein::PrintOption(int k) const {
  if (k < 1 || k > 17) throw std::out_of_range("print option");
  const auto word = static_cast<std::uint32_t>(HeaderWords(41 + (k - 1) / 4));
  return static_cast<int>((word >> (8 * ((k - 1) % 4))) & 0xFFu);
}

void Mwein::SetPrintOption(int k, int value) {
  if (k < 1 || k > 17) throw std::out_of_range("print option");
  std::int32_t& w = HeaderWords(41 + (k - 1) / 4);
  const int shift = 8 * ((k - 1) % 4);
  // The work is done unsigned because flags 4, 8, 12 and 16 reach the sign bit. Only the addressed
  // byte is cleared first, so the other three flags of the word survive; a value is cut to its low
  // eight bits, 256 becoming 0.
  auto u = static_cast<std::uint32_t>(w);
  u = (u & ~(0xFFu << shift)) | ((static_cast<std::uint32_t>(value) & 0xFFu) << shift);
  w = static_cast<std::int32_t>(u);
}

float Mwein::ExtraReal() const { return DecodeF32(ExtraWords.v.data()); }
void Mwein::SetExtraReal(float v) { EncodeF32(ExtraWords.v.data(), v); }
// Going through unsigned char brings 128 to 255 back as positive numbers where char is signed. The
// wall must be 1 to 10: wall 0 would address byte 4, the last byte of ExtraReal.
int Mwein::WallPercent(int w) const { return static_cast<unsigned char>(ExtraWords(w + 4)); }
void Mwein::SetWallPercent(int w, int v) { ExtraWords(w + 4) = static_cast<char>(v); }

void ClearLoadRow(Mwein& rec, int i, int w, int mode) {
  rec.LoadKind(i, w) = 'L';
  rec.LoadCode(i, w) = "vG";
  rec.LoadPosition(i, w) = 0;
  rec.LoadDepth(i, w) = 0;
  if (mode != 1) {
    rec.LoadWidth(i, w) = 0;
    rec.LoadValue4(i, w) = 0;
    rec.LoadValue5(i, w) = 0;
    rec.LoadValue6(i, w) = 0;
    rec.LoadValue7(i, w) = 0;
  }
}

bool WallNameBlank(const Mwein& rec) {
  const int w = rec.CurrentWall();
  // Tested before the name is fetched, since WallName throws outside 1 to 10. With no current
  // wall, as after Clear, the answer is true.
  if (w < 1 || w > kWalls) return true;
  const Text<11>& name = rec.WallName(w);
  for (std::size_t i = 0; i < 10; ++i)
    if (name[i] != ' ') return false;
  return true;
}

namespace {

// Takes lines first..first+count-1 of the texts from a page's lines.
bool TakeTexts(Mwein& rec, MaskPageSource& masks, int page, int first, int count,
               std::string* reason) {
  std::string why;
  auto lines = masks.Lines(page, &why);
  // On failure no text is touched, so earlier labels stay as they were.
  if (!lines) {
    if (reason) *reason = why;
    return false;
  }
  for (int n = 1; n <= count; ++n) {
    const auto idx = static_cast<std::size_t>(first + n - 2);
    const auto width = static_cast<std::size_t>(InputTexts::Widths()[idx]);
    // A page with fewer lines than asked for gives blank texts for the rest and is no failure.
    std::string line = static_cast<std::size_t>(n) <= lines->size() ? (*lines)[n - 1] : "";
    rec.inputTexts.text[idx] = Padded(line, width);
  }
  return true;
}

}  // namespace

bool Mw_dat(Mwein& rec, MaskPageSource& masks, std::string* reason) {
  rec.ScratchLine = Text<80>();

  // Pairs of header word and default. Words 8, 9, 12, 19, 20 and 24 are among those left out and
  // keep their values. Word 15 has to be set before the wall loop, which passes it to ClearLoadRow
  // as the mode.
  const std::pair<int, int> words[] = {{1, 0},  {2, 1},  {3, 0},  {4, 0},  {5, 23}, {6, 1},
                                       {7, 0},  {10, 1}, {11, 0}, {13, 1}, {14, 2}, {15, 0},
                                       {16, 3}, {17, 4}, {18, 0}, {21, 5}, {22, 6}, {23, 7},
                                       {25, 1}, {26, 1}, {27, 0}, {28, 0}, {29, 0}, {30, 0},
                                       {31, 0}};
  for (auto [word, value] : words) rec.HeaderWords(word) = value;
  // Flags 1 and 8 to 12 start at 1, flag 13 at 2 and the rest at 0. Flag 14 is therefore off, and
  // the input report draws no wall sketches until it is set to 1.
  for (int k = 1; k <= 17; ++k) {
    int flag = 0;
    if (k == 1 || (k >= 8 && k <= 12)) flag = 1;
    if (k == 13) flag = 2;
    rec.SetPrintOption(k, flag);
  }

  rec.SetExtraReal(2.1f);
  for (int w = 1; w <= kWalls; ++w) rec.SetWallPercent(w, 25);

  for (int w = 1; w <= kWalls; ++w) {
    rec.WallName(w) = Text<11>();
    rec.WallLength(w) = rec.WallHeight(w) = rec.WallThickness(w) = 0;
    // The input report takes its simplified branches for type -1, so a new wall starts as a
    // simplified one.
    rec.WallType(w) = -1;
    rec.CrossWallCount(w) = 0;
    rec.OpeningCount(w) = 0;
    for (int k = 1; k <= 2; ++k) rec.CrossWallRowsLeft(k, w) = rec.CrossWallRowsRight(k, w) = 0;

    for (int r = 1; r <= kCrossWallRows; ++r) {
      rec.CrossWallSide(r, w) = 'L';
      rec.CrossWallDistance(r, w) = rec.CrossWallThickness(r, w) = 0;
      rec.CrossWallBefore(r, w) = rec.CrossWallAfter(r, w) = 0;
    }
    for (int r = 1; r <= kOpeningRows; ++r) {
      rec.OpeningPier(r, w) = rec.OpeningSill(r, w) = 0;
      rec.OpeningWidth(r, w) = rec.OpeningHeight(r, w) = 0;
      rec.LintelBearing(r, w) = 0.12f;
      rec.OpeningCode(r, w) = 'J';
    }

    rec.EarthSwitch(w) = 0;
    rec.LoadCount(w) = 0;
    rec.SupportCount(w) = 0;
    rec.WallWord22(w) = 18.0f;
    rec.WallWord23(w) = 0;
    rec.WallWord24(w) = 2;
    rec.UnitStrengthClass(w) = 8;
    rec.MortarGroup(w) = 2;
    rec.UnitType(w) = 1;
    rec.SpreadAngle(w) = 60;
    rec.Code(w) = 'I';
    rec.MasonryClassText(w) = "M  5 ";
    rec.ClassTextFlag(w) = 0;
    rec.EarthSideValue(w) = 19.0f;
    rec.EarthAngle(w) = 30.0f;
    // Wall 10 uses bytes 19 and 20; the bytes from 21 on are not written.
    rec.WallPercentPair(2 * w - 1) = 0;
    rec.WallPercentPair(2 * w) = 0;
    rec.GroundLoad(w) = 5.0f;
    rec.FillHeight(w) = 0;

    for (int k = 1; k <= 2; ++k) {
      for (auto* g : {&rec.NeighbourValue7, &rec.NeighbourValue4, &rec.NeighbourValue5,
                      &rec.NeighbourValue6, &rec.NeighbourValue8, &rec.NeighbourValue9,
                      &rec.NeighbourHeight, &rec.CeilingThickness, &rec.NeighbourThickness,
                      &rec.NeighbourValue13, &rec.NeighbourValue14, &rec.LoadOffset})
        (*g)(k, w) = 0;
      rec.NeighbourClass(k, w) = 8;
      rec.NeighbourGroup(k, w) = 2;
      rec.NeighbourClassText(k, w) = "M  5 ";
      rec.NeighbourPercent(k, w) = 25;
      rec.NeighbourCodeA(k, w) = 'S';
      rec.NeighbourCodeB(k, w) = 'S';
    }

    // Word 15 was set to 0 above, so the width and load values are cleared along with the position
    // and depth.
    for (int i = 1; i <= kLoadRows; ++i) ClearLoadRow(rec, i, w, rec.HeaderWords(15));

    for (int r = 1; r <= kSupportRows; ++r) {
      rec.SupportSide(r, w) = 'L';
      for (int m = 1; m <= 4; ++m) rec.SupportCodes(m, r, w) = 'S';
      rec.SupportValue7(r, w) = 25;
      for (auto* g : {&rec.SupportValue1, &rec.SupportValue2, &rec.SupportValue3,
                      &rec.SupportStart, &rec.SupportLength, &rec.SupportValue6})
        (*g)(r, w) = 0;
    }
  }

  for (int r = 1; r <= kSystemRows; ++r) {
    rec.SystemRowName(r) = Text<11>();
    rec.SystemRowValue5(r) = 0.5f;
    rec.SystemRowInt6(r) = rec.SystemRowInt7(r) = 0;
    rec.SystemRowValue4(r) = rec.SystemRowValue8(r) = 0;
    rec.SystemRowWall(r) = 0;
    rec.SystemRowFlag1(r) = rec.SystemRowFlag2(r) = 1;
  }

  bool ok = TakeTexts(rec, masks, 11, 1, 24, reason);
  // The call stands left of the && so that page 7 is still read when page 11 failed. The reason is
  // passed on only while nothing has failed, which keeps the message of the first failure.
  ok = TakeTexts(rec, masks, 7, 25, 5, ok ? reason : nullptr) && ok;
  std::string why;
  // The lines of page 99 are not used; only whether the page can be read counts in the result.
  if (!masks.Lines(99, &why)) {
    if (ok && reason) *reason = why;
    ok = false;
  }
  return ok;
}

}  // namespace vx::masonry
