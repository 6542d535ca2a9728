// A suite copy with the listing template file and the print list of
// position 1 open on channel 10, for the tests of the timber lists.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "input/mask_file.h"
#include "project/printlist.h"
#include "project/records.h"
#include "project/tests/fixture.h"
#include "project/units.h"

namespace vx::timber::output::testing {

inline constexpr std::int32_t kPrintUnit = 10;

class ListFixture : public project::testing::SuiteFixture {
 protected:
  void SetUp() override {
    SuiteFixture::SetUp();
    std::filesystem::copy_file(std::filesystem::path(VX_SOURCE_DIR) / "suite/p1w/rupaus.msk",
                               root_ / "p1w/rupaus.msk");
    std::filesystem::create_directories(root_ / "drive-c/VENDRIX/W1/D1");
    project::SetMaskTextSource([](std::int32_t n) { return std::string(input::msktxt(n).view()); });
    OpenList();
  }
  // Opens the print list of position 1 on the print unit, from its start.
  void OpenList() {
    project::comdru().printChannel = kPrintUnit;
    std::int32_t status = 0;
    project::Openan(kPrintUnit, status, 11, "dat0001.003", project::kOpenUnknown, project::kFormatted,
                    project::kSequential, 0, 2);
    std::int32_t r = 0;
    project::Zeilzn(12, 1, r, 0, "");
  }
  void TearDown() override {
    project::SetMaskTextSource({});
    SuiteFixture::TearDown();
  }
  // The list's lines (the unit is closed first when still open).
  std::vector<std::string> ListLines() {
    if (project::UnitOpen(kPrintUnit)) {
      std::int32_t s = 0;
      project::CloseUnit(kPrintUnit, s);
    }
    return ReadLines("drive-c/VENDRIX/W1/D1/dat0001.003");
  }
  static bool Has(const std::vector<std::string>& lines, const std::string& part) {
    for (const auto& l : lines)
      if (l.find(part) != std::string::npos) return true;
    return false;
  }
  static std::string Find(const std::vector<std::string>& lines, const std::string& part) {
    for (const auto& l : lines)
      if (l.find(part) != std::string::npos) return l;
    return {};
  }
};

}  // namespace vx::timber::output::testing
