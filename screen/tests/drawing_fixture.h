// The fixture of the drawing tests: a temporary suite copy as the current
// directory (its bconf and its ZGRA.DAT), a recording dialog host, and one
// drawing with moves, lines, a box, arcs, texts and a dimension chain.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "platform/console/testing.h"
#include "platform/tessera/dialog_host.h"
#include "project/bconf.h"
#include "project/units.h"
#include "runtime/atomic_file.h"
#include "runtime/textfile.h"
#include "screen/drawing.h"

namespace vx::testing {

inline std::string ReadAll(const std::filesystem::path& p) {
  std::string s;
  ReadFile(p, s);
  return s;
}

class DrawingTest : public ::testing::Test {
 protected:
  void SetUp() override {
    suite_ = std::make_unique<console::TempSuite>(VX_BINARY_DIR "/suite");
    ASSERT_TRUE(suite_->ok()) << suite_->error();
    tessera::SetDialogHost(&host_);
    metcom() = Metcom{};
  }
  void TearDown() override {
    project::CloseAllUnits();
    tessera::SetDialogHost(nullptr);
    suite_.reset();
  }
  // Replaces line n (from 1) of the suite's bconf.
  void SetBconfLine(int n, const std::string& text) {
    std::vector<std::string> lines;
    ASSERT_TRUE(ReadTextFile("bconf", lines).ok());
    if (lines.size() < static_cast<std::size_t>(n)) lines.resize(n);
    lines[n - 1] = text;
    ASSERT_TRUE(WriteTextFile("bconf", lines).ok());
  }
  // The lines of a metafile written by Metini .. Metend.
  std::vector<std::string> Lines(const std::string& name) {
    std::vector<std::string> lines;
    EXPECT_TRUE(ReadTextFile(name, lines).ok());
    return lines;
  }

  std::unique_ptr<console::TempSuite> suite_;
  tessera::RecordingDialogHost host_;
};

// The records from the third line on, as one text of lines joined by "|".
inline std::string Records(const std::vector<std::string>& lines, std::size_t from = 2) {
  std::string s;
  for (std::size_t i = from; i < lines.size(); ++i) s += (i == from ? "" : "|") + lines[i];
  return s;
}

// One drawing of everything the layer draws, after Metini.
inline void DrawFixture() {
  Mpen(2);
  Mbox(20, 20, 80, 50, 0);
  Mbline(20, 20, 100, 70);
  Mltype(2);
  const float xs[3] = {120, 160, 200};
  const float ys[3] = {20, 60, 20};
  Mline(xs, ys, 3);
  Mltype(1);
  Mpen(1);
  Mcirc(10, 160, 120, 20, 20, 0, 6.2831853f, 0);
  Mcirc(5, 60, 120, 25, 12, 0.5f, 2.0f, 0.3f);
  Mcsize(2, 3, 0);
  Mmove(20, 150);
  Mcplot("Wand 1", 6, 0, "", 0);
  Mmove(120, 150);
  Mcplot("", 8, 12.345f, "(F8.2)", 6);
  Mwscal(0, 10, 0, 5, 20, 220, 80, 100, 0);
  Mwline(3, 1, 0, 0, 10, 0);
  const float pieces[3] = {30, 45.5f, 24.5f};
  Mpen(1);
  Mmasli(pieces, 3, 40, 95, 0, 0.01f, 1, 1, 8);
  Msetfa(4);
}

}  // namespace vx::testing
