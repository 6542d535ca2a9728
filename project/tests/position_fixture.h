// A project with a position list for the tests of the positions: drive C
// with project W1, "PLANN" built from records, data files of the positions,
// and common services that really copy files (recording every call).
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "project/position_list.h"
#include "project/tests/fixture.h"

namespace vx::project::testing {

// Records every call like the recording services, but copies files as the
// suite does; a copy whose target contains failCopyTo fails with status 6.
class FileTessera : public tessera::RecordingTessera {
 public:
  void copyf(std::string_view source, std::string_view target, std::int32_t& status) override;
  std::string failCopyTo;
  // Called before each copy (the two-process test meets there).
  std::function<void()> beforeCopy;
};

class PositionFixture : public SuiteFixture {
 public:
  static constexpr const char* kProject = "drive-c/VENDRIX/W1/D1/";
  static constexpr const char* kDate = "03/04/2021 10:11:12";

  // A used record: flags, name, code, a given user, valid dates.
  static PositionRecord Record(const std::string& name, const std::string& code, const std::string& flags,
                               const std::string& user = "");

 protected:
  void SetUp() override;
  void TearDown() override;
  void WriteList(const std::vector<PositionRecord>& records);
  std::vector<PositionRecord> ReadList() const;
  std::string ProjectFile(const std::string& name) const { return std::string(kProject) + name; }

  FileTessera files_;
};

}  // namespace vx::project::testing
