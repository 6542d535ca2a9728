// The mat program's own fields driven by scripted keys on the headless console.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>

#include "input/draw/page_end.h"
#include "mesh/screen/input_helpers.h"
#include "mesh/screen/stamsk.h"
#include "platform/console/run.h"
#include "platform/tessera/recording_tessera.h"
#include "platform/tessera/tessera.h"
#include "runtime/text.h"
#include "screen/screen_records.h"
#include "screen/tests/grid_fixture.h"
#include "screen/tests/test_support.h"
#include "screen/text_grid.h"

namespace vx::mesh {
namespace {

namespace fs = std::filesystem;

// Installs a recording tessera and a dump directory named after the process id, so parallel test
// processes do not share dumps. TearDown unhooks the tessera before the member it points to is
// destroyed.
class ScriptedFieldTest : public ::testing::Test {
 protected:
  void SetUp() override {
    tessera_.SetDecimalSeparator(',');
    tessera::SetTessera(&tessera_);
    dumps_ = fs::temp_directory_path() / ("mesh-screen-" + std::to_string(::getpid()));
    fs::create_directories(dumps_);
  }
  void TearDown() override {
    tessera::SetTessera(nullptr);
    fs::remove_all(dumps_);
  }
  // Plays the script against logic on the headless console. The class, the mask settings and the
  // procedures are set up inside the callback because they need the console to be running already;
  // logic comes last and finds them in place.
  console::ScriptedResult Run(const std::string& script, const std::function<void()>& logic) {
    console::ScriptedOptions o;
    o.dumpDir = dumps_;
    return console::RunScripted(
        script,
        [&] {
          vx::testing::UseClassOnRunningConsole(0);
          Maske& m = maske();
          vx::testing::InstallProcedures();
          m[kMouseFlag] = 1;
          m[kInputState] = 1;
          logic();
          return 0;
        },
        o);
  }
  // Reads back the screen that a "dump name" line of the script wrote. A file that cannot be
  // opened gives an empty string, not an error.
  std::string Dump(const char* name) const {
    std::ifstream in(dumps_ / (std::string(name) + ".txt"), std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }

  tessera::RecordingTessera tessera_;
  fs::path dumps_;
};

TEST_F(ScriptedFieldTest, RangeCheckedFieldShowsItsMessageAndEditsAgain) {
  std::int32_t code = -1;
  float result = -1;
  std::int32_t formatLength = 2;
  // The 0 lies below the range 1 to 99, so the first Enter brings up the message box and the
  // second one closes it. The 99 typed then is the upper limit itself and is accepted.
  const auto r = Run("type 0\nkey Enter\ndump box\nkey Enter\ndump after\ntype 99\nkey Enter", [&] {
    Numei1(10, 5, formatLength, "I4", 12, 12, code, 0, result, 1, 99);
  });
  ASSERT_EQ(r.status, 0) << r.reason;
  EXPECT_EQ(code, 0);
  EXPECT_FLOAT_EQ(result, 99);
  EXPECT_EQ(formatLength, 4);  // "I4" edited as "F4.0"
  // The box shows the violated limit 1 next to the rejected entry 0.
  const std::string box = Dump("box");
  EXPECT_NE(box.find("Wert  MIN =    1 >    0"), std::string::npos) << box;
  EXPECT_EQ(Dump("after").find("MIN ="), std::string::npos);  // the box is gone again
}

TEST_F(ScriptedFieldTest, YesNoAsksUntilTakenOrLeft) {
  struct Case { const char* script; std::int32_t code; };
  // Up and Enter take the answer yes with code 0. Esc leaves with code 3, and the result is then
  // not checked.
  const Case cases[] = {{"key Up\nkey Enter", 0}, {"key Esc", 3}};
  for (const auto& c : cases) {
    std::int32_t code = -1, result = -1;
    const auto r = Run(std::string(c.script) + "\ndump done", [&] {
      // The escape \x84 is one byte, so the text counts 14 characters.
      StamskYesNo(5, 8, 14, "Sonderl\x84ngen ?", 1.0f, code, result);
    });
    ASSERT_EQ(r.status, 0) << r.reason;
    EXPECT_EQ(code, c.code) << c.script;
    if (c.code == 0) {
      EXPECT_EQ(result, 1);
    }
  }
}

TEST_F(ScriptedFieldTest, ListChoiceTakesTheTypedEntry) {
  struct Case { const char* script; std::int32_t choice; std::int32_t status; };
  const Case cases[] = {{"type 2\nkey Enter", 2, 0}, {"key Esc", 1, 3}};
  for (const auto& c : cases) {
    std::int32_t choice = -1, status = -1;
    const auto r = Run(c.script, [&] {
      // Rumapd takes the list from the shared record and not from its arguments, so the record is
      // filled before the call.
      Mpull& p = mpull();
      p.count = 3;
      p.width = 10;
      p.listRow = 6;
      p.listColumn = 30;
      for (int i = 0; i < 3; ++i) p.entryTexts[static_cast<std::size_t>(i)].assign("Reihe " + std::to_string(i + 1));
      Rumapd(60, 0, choice, status);
    });
    ASSERT_EQ(r.status, 0) << r.reason;
    EXPECT_EQ(choice, c.choice) << c.script;
    EXPECT_EQ(status, c.status) << c.script;
  }
}

}  // namespace
}  // namespace vx::mesh
