// The refusals of the load and fastener pages, run in this process: the
// message of each refused value or page, the beep of a value that is not
// in its list, and nothing saved when the input is then left.
#include "programs/timwin/tests/timwin_run.h"

namespace vx::timber::input::testing {
namespace {

std::string Script(const std::string& name) {
  std::string text;
  ReadFile(fs::path(VX_SOURCE_DIR) / "programs/timwin/tests/scripts" / name, text);
  return text;
}

TEST_F(TimwinRun, NailPageRefusals) {
  ColumnRecord rec = Column('D');
  rec.N(6) = 3;
  AddColumn(101, "STUETZE", rec);
  const std::string before = Bytes(DataFile(101, 1));
  console::ScriptedResult r;
  const std::vector<std::int32_t> shown = Messages([&] { r = InProcess(Script("refused_nails.txt"), {"STUETZE"}); });
  EXPECT_EQ(r.status, 0) << r.reason;
  EXPECT_EQ(shown, (std::vector<std::int32_t>{-17, -17, -27}));
  // One beep with each message, one for the nail not in the table.
  EXPECT_EQ(r.beeps, 4);
  EXPECT_EQ(Bytes(DataFile(101, 1)), before);
}

}  // namespace
}  // namespace vx::timber::input::testing
