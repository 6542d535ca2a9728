// Runs of the built masonry input program as a process: headless on a copy of
// the installed suite tree, driven by a script of programs/maswin/tests/
// scripts/, with fixture positions written into the demo project first and
// the saved wall input read back through the dump tool.
#pragma once

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "masonry/input/mwein.h"
#include "platform/console/testing.h"

namespace vx::maswin::testing {

struct ProcessRun {
  int status = -1;
  std::string stderrText;  // the headless run's dialog log among it
  // The lines of the dialog log ("dialog 112 ..." or "message box ...").
  std::vector<std::string> dialogs() const;
  bool hasDialog(const std::string& part) const;
};

class MaswinRun : public ::testing::Test {
 protected:
  static constexpr const char* kProject = "drive-c/vendrix/W1/D1/";

  void SetUp() override;
  void TearDown() override;
  // Wall A, the one wall of a wall system (walls of type 1).
  static void OneSystemWall(masonry::Mwein& rec, float length, float height = 2.75f, float thickness = 0.24f) {
    rec.InputMode() = 1;
    rec.WallCount() = 1;
    rec.WallName(1) = Text<11>("A");
    for (int w = 1; w <= masonry::kWalls; ++w) rec.WallType(w) = 1;
    rec.WallLength(1) = length;
    rec.WallHeight(1) = height;
    rec.WallThickness(1) = thickness;
  }

  // Starts build/bin/maswin with the script and the arguments.
  ProcessRun Run(const std::string& script, const std::vector<std::string>& args = {});

  // A fixture position at number (from 101 on): its record in "PLANN" (the
  // entries before it free), its input file written by Mauers from a record
  // with the defaults of a new position that `change` may alter, and a
  // description line.
  void AddPosition(int number, const std::string& name, const std::string& user,
                   const std::function<void(masonry::Mwein&)>& change = {});

  // "datPPPP.KKK" of the demo project.
  std::filesystem::path DataFile(int number, int kind) const;
  // The entry a new position takes: the first number whose input file and
  // description the demo project does not hold.
  int NewEntry() const;
  // The lines of the dump tool for a wall input file, by element name.
  std::map<std::string, std::string> Dump(const std::filesystem::path& file) const;
  // Value n (from 1) of a dumped line of numbers.
  static std::string Word(const std::string& line, int n);
  // A row of the cells of a dump picture of the script.
  std::string DumpRow(const std::string& name, int row) const;

  std::filesystem::path root() const { return suite_->root(); }

  std::unique_ptr<console::TempSuite> suite_;
  std::filesystem::path dumps_;
};

}  // namespace vx::maswin::testing
