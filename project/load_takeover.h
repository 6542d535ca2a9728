// The take-over of a value from the load list of another position: "L" and
// Enter in a take-over field offer the project's positions that have a load
// list (position data file of kind 007); choosing one offers its loads;
// choosing a load puts its value into the field.
//
// Lmlast builds the lists into a TakeOverList that the field's pull-down
// shows; the mask system copies it into its pull-down record and opens it.
// Files: "nampr.txt" (current directory: the project path), "steuern",
// "POSITN", "PLANN" and "DATPPPP.007" in the project directory, and the
// take-over list "pos_lst" (records of 25 bytes: name 16, number "(I5)",
// the four group bytes) in the work folder.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <span>
#include <string>

#include "runtime/text.h"

namespace vx::project {

inline constexpr std::size_t kTakeOverRows = 10;  // entries per window
inline constexpr std::int32_t kLoadEntryWord = 2008;

struct TakeOverState {
  Text<3> word;    // blank, "L  " (positions offered), "LL" (loads offered)
  Text<3> filter;  // which load lines are offered (blank: all)
  std::array<unsigned char, 4> groupFilter{255, 255, 255, 255};
  std::int32_t listBuilt = 0;  // 0 not built, 1 built, 2 built and counted
  std::int32_t positions = 0;  // records of the take-over list
  std::int32_t chosen = 0;     // the chosen position (0 none)
  std::int32_t lastBackslash = 0;
  Text<125> line;  // the take-over's own line buffer
};
TakeOverState& takeOverState();

// The pull-down the take-over fills.
struct TakeOverList {
  std::array<Text<50>, kTakeOverRows> entries;
  std::array<float, kTakeOverRows> values{};
  std::array<std::int32_t, kTakeOverRows> words{};
  std::int32_t count = 0, width = 0, row = 0, column = 0;
  std::int32_t definedKind = 0, workingKind = 0;
  std::int32_t total = 0, first = 1, cursor = 0, selected = 0;
  bool scrolling = false;
};

// Where the field lies on the 80 x 25 grid.
struct TakeOverField {
  std::int32_t row = 0, column = 0, lastColumn = 0;
};

// Closes the field's open list (the mask system's Lmpula 0) and sounds the
// beep; the mask system installs them.
struct TakeOverHooks {
  std::function<void()> closeList;
  std::function<void()> beep;
};
void SetTakeOverHooks(TakeOverHooks hooks);

// result 0 nothing to offer, 1 a list is prepared (the caller opens it),
// 2 nothing found (after a beep).
void Lmlast(std::span<char> fieldText, TakeOverList& list, const TakeOverField& field, std::int32_t& result);

}  // namespace vx::project
