// Records built in the tests and a display that records what a check shows.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "masonry/input/checks.h"
#include "masonry/input/mwein.h"

namespace vx::masonry::testing {

// Mask pages given directly; a page not set cannot be read.
class FixedPages : public MaskPageSource {
 public:
  std::map<int, std::vector<std::string>> pages;
  std::optional<std::vector<std::string>> Lines(int page, std::string* reason) override {
    auto it = pages.find(page);
    if (it == pages.end()) {
      if (reason) *reason = "mwein.msk: page " + std::to_string(page) + " missing";
      return std::nullopt;
    }
    return it->second;
  }
};

// Pages 11, 7 and 99 with line n of page p reading "p.n" and then letters.
inline FixedPages SamplePages() {
  FixedPages p;
  for (int page : {11, 7, 99}) {
    for (int n = 1; n <= 24; ++n)
      p.pages[page].push_back(std::to_string(page) + "." + std::to_string(n) +
                              std::string(80, 'x'));
  }
  return p;
}

// A record after the defaults of a new position.
inline Mwein NewRecord() {
  Mwein rec;
  FixedPages pages = SamplePages();
  Mw_dat(rec, pages);
  return rec;
}

struct Shown {
  std::string kind;  // "msg", "pic", "help", "frames", "fill"
  int a = 0;
  int b = 0;
  std::vector<CheckDisplay::HelpValue> values;
};

class RecordingDisplay : public CheckDisplay {
 public:
  std::vector<Shown> shown;
  void Message(int number) override { shown.push_back({"msg", number, 0, {}}); }
  void MessageWithPicture(int number, int second) override {
    shown.push_back({"pic", number, second, {}});
  }
  void Help(int number, const std::vector<HelpValue>& values) override {
    shown.push_back({"help", number, 0, values});
  }
  void DrawInputFrames(int mode) override { shown.push_back({"frames", mode, 0, {}}); }
  void FillBlock(int row, int column, int rows, int columns, int slot) override {
    shown.push_back({"fill", row, column, {{rows, columns, std::to_string(slot)}}});
  }
  // The first message number shown (0 when none), with its second number.
  int first() const {
    for (const Shown& s : shown)
      if (s.kind == "msg" || s.kind == "pic") return s.a;
    return 0;
  }
  int firstSecond() const {
    for (const Shown& s : shown)
      if (s.kind == "msg" || s.kind == "pic") return s.b;
    return 0;
  }
};

// Wall w of the record: geometry, type and code.
inline void SetWall(Mwein& rec, int w, float length, float height, float thickness, int type,
                    char code) {
  rec.WallLength(w) = length;
  rec.WallHeight(w) = height;
  rec.WallThickness(w) = thickness;
  rec.WallType(w) = type;
  rec.Code(w) = code;
  if (rec.WallCount() < w) rec.WallCount() = w;
}

// Appends an opening row to wall w.
inline void AddOpening(Mwein& rec, int w, float pier, float sill, float width, float height) {
  const int i = ++rec.OpeningCount(w);
  rec.OpeningPier(i, w) = pier;
  rec.OpeningSill(i, w) = sill;
  rec.OpeningWidth(i, w) = width;
  rec.OpeningHeight(i, w) = height;
}

// Appends a cross-wall row of a side to wall w and extends that side's block
// (blocks are kept in the order the rows are added).
inline void AddCrossWall(Mwein& rec, int w, char side, float distance, float thickness,
                         float before = 0, float after = 0) {
  const int r = ++rec.CrossWallCount(w);
  rec.CrossWallSide(r, w) = side;
  rec.CrossWallDistance(r, w) = distance;
  rec.CrossWallThickness(r, w) = thickness;
  rec.CrossWallBefore(r, w) = before;
  rec.CrossWallAfter(r, w) = after;
  auto& f = side == 'L' ? rec.CrossWallRowsLeft(1, w) : rec.CrossWallRowsRight(1, w);
  auto& l = side == 'L' ? rec.CrossWallRowsLeft(2, w) : rec.CrossWallRowsRight(2, w);
  if (f == 0) f = r;
  l = r;
}

}  // namespace vx::masonry::testing
