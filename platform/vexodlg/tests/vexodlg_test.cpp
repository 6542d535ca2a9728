// The load-transfer dialog on a small project: positions with load stores,
// answers of the scripted host, and what is written back.
#include "platform/vexodlg/vexodlg.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "platform/tessera/dialog_host.h"
#include "platform/vexostore/vexostore.h"
#include "runtime/atomic_file.h"
#include "runtime/dospath.h"

namespace vx::vexodlg {
namespace {

namespace fs = std::filesystem;
namespace vs = vexostore;
using tessera::Button;
using tessera::DialogResult;

// Each test gets a project of three positions in a directory of its own, mapped as drive P. Only
// the second position has a load store, so the first serves as the current one and the third as
// one without loads.
class LoadDialog : public ::testing::Test {
 protected:
  void SetUp() override {
    root_ = fs::temp_directory_path() / ("vexodlg_" + std::to_string(getpid()));
    fs::remove_all(root_);
    fs::create_directories(root_);
    saved_ = CurrentDriveMap();
    CurrentDriveMap().drives['P'] = root_;
    std::string plann;
    // A record is 400 characters with the name at offset 345. The order of the records matters:
    // the second one, "Decke D1", goes with dat0002.017 and the third with dat0003.017.
    for (const char* name : {"Wand W1", "Decke D1", "Sturz S1"}) {
      std::string rec(400, ' ');
      rec.replace(345, std::string_view(name).size(), name);
      plann += rec;
    }
    ASSERT_EQ(WriteFileAtomic(root_ / "PLANN", plann), "");
    vs::LoadStoreContents c;
    c.positionNumber = 2;
    c.positionName = "Decke D1";
    // The support numbers 1 and 4 leave a gap, so a list index used in place of the stored number
    // would show up in the tests.
    c.supports = {{1, "Wand A"}, {4, "Wand B"}};
    c.loads = {{1, "st\x84ndig"}};
    // The only reaction belongs to support 4 and load 1 and has number 2; "Wand A" therefore
    // exists as a support but has no reaction to choose.
    c.reactions = {{4, 1, 2, 1, 8.5, "Auflager"}};
    ASSERT_EQ(vs::WriteLoadStore("P:\\dat0002.017", c), vs::kOk);
    tessera::SetDialogHost(&host_);
  }
  void TearDown() override {
    tessera::SetDialogHost(nullptr);
    CurrentDriveMap() = saved_;
    fs::remove_all(root_);
  }
  // The three options start with different values, so that a test can tell whether one was changed
  // or swapped.
  struct Values {
    std::int32_t source = 0, support = 0, load = 0, reaction = 0;
    double factor = 1, value = 0;
    std::int32_t o1 = 11, o2 = 22, o3 = 33;
    std::string path = "P:\\", position = "Wand W1";
  };
  // Hands the members over by reference, so after the call the struct holds what the dialog wrote
  // back; the result is 1 for a change and 0 otherwise.
  int Run(Values& v, std::int16_t kind = 1) {
    return DoModalLoadTransferDialog(v.source, kind, v.support, v.load, v.reaction, v.factor, v.value, v.o1,
                                     v.o2, v.o3, v.path, v.position);
  }
  fs::path root_;
  DriveMap saved_;
  tessera::RecordingDialogHost host_;
};

TEST_F(LoadDialog, ATakenOverLoadIsChosenByName) {
  Values v;
  v.source = 0;
  // The answers follow the field order: kind, value, factor, position, support, load, reaction.
  // The factor is typed with a decimal comma and arrives as 0.5.
  host_.ScriptDialogAnswer(DialogResult{Button::kOk, {"L", "0", "0,5", "Decke D1", "Wand B", "st\x84ndig", "Auflager"}});
  ASSERT_EQ(Run(v), 1);
  // The load had no number (0); a taken-over load then gets 1.
  EXPECT_EQ(v.source, 1);
  EXPECT_EQ((std::tuple{v.support, v.load, v.reaction}), (std::tuple{4, 1, 2}));
  EXPECT_EQ(v.factor, 0.5);
  EXPECT_EQ(v.path, "P:\\Decke D1");
  EXPECT_EQ((std::tuple{v.o1, v.o2, v.o3}), (std::tuple{11, 22, 33}));
  // Only positions with a load store are offered, never the current one.
  const auto shown = host_.dialogs();
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0].texts.at(1), "Positionen mit Lasten: Decke D1;");
  // With no load taken over yet, the first offered position is filled in.
  EXPECT_EQ(shown[0].fields.at(3), "Decke D1");
}

TEST_F(LoadDialog, BadInputIsShownAgainAndCancelChangesNothing) {
  Values v;
  v.source = -2;
  v.value = 3;
  // Three answers fail at different checks: "drei" is no number, "Sturz S1" is not among the
  // offered positions, and "Wand A" has no reaction for this load. Each one brings the dialog up
  // again, and the fourth showing is cancelled.
  host_.ScriptDialogAnswer(DialogResult{Button::kOk, {"E", "drei", "1"}});
  host_.ScriptDialogAnswer(DialogResult{Button::kOk, {"L", "0", "1", "Sturz S1", "", "", ""}});
  host_.ScriptDialogAnswer(DialogResult{Button::kOk, {"L", "0", "1", "Decke D1", "Wand A", "st\x84ndig", "Auflager"}});
  host_.ScriptDialogAnswer(DialogResult{Button::kCancel, {}});
  EXPECT_EQ(Run(v), 0);
  EXPECT_EQ(host_.messages().size(), 3u);  // not a number, no store, no such reaction
  EXPECT_EQ(host_.dialogs().at(3).fields.at(3), "Decke D1");  // what was typed stays
  EXPECT_EQ(v.source, -2);
  EXPECT_EQ(v.value, 3);
  EXPECT_EQ(v.path, "P:\\");
}

TEST_F(LoadDialog, AnOwnValueKeepsItsNumberAndReportsOnlyAChange) {
  Values v;
  v.source = -3;
  v.value = 2;
  v.factor = 1;
  // Value 2 and factor 1 equal what is already set, so OK alone does not count as a change.
  host_.ScriptDialogAnswer(DialogResult{Button::kOk, {"E", "2", "1"}});
  EXPECT_EQ(Run(v), 0);
  host_.ScriptDialogAnswer(DialogResult{Button::kOk, {"E", "12,5", "0.8"}});
  EXPECT_EQ(Run(v), 1);
  EXPECT_EQ(v.source, -3);
  EXPECT_EQ(v.value, 12.5);
  EXPECT_EQ(v.factor, 0.8);
  // A taken-over load turned into an own value gets a negative number.
  Values t;
  // A positive source stands for a taken-over load. Switching to "E" has to clear the support and
  // cut the position name off the path as well.
  t.source = 4;
  t.support = 4;
  t.path = "P:\\Decke D1";
  host_.ScriptDialogAnswer(DialogResult{Button::kOk, {"E", "1", "1"}});
  EXPECT_EQ(Run(t), 1);
  EXPECT_LT(t.source, 0);
  EXPECT_EQ(t.support, 0);
  EXPECT_EQ(t.path, "P:\\");
}

TEST_F(LoadDialog, AStoreThatCannotBeReadIsOfferedWithItsReason) {
  // Gives the third position a store that fails to load. It must stay in the list with its reason,
  // unlike a position that has no store at all.
  ASSERT_EQ(WriteFileAtomic(root_ / "dat0003.017", "VXL1\r\nSUPPORT x\r\n"), "");
  Values v;
  host_.ScriptDialogAnswer(DialogResult{Button::kOk, {"L", "0", "1", "Sturz S1", "A", "G", "R"}});
  host_.ScriptDialogAnswer(DialogResult{Button::kCancel, {}});
  EXPECT_EQ(Run(v), 0);
  const auto shown = host_.dialogs();
  ASSERT_EQ(shown.size(), 2u);
  EXPECT_EQ(shown[0].texts.at(1),
            "Positionen mit Lasten: Decke D1; Sturz S1 (dat0003.017: Lastdatei besch\x84" "digt oder alte Fassung);");
  ASSERT_EQ(host_.messages().size(), 1u);
  EXPECT_NE(host_.messages()[0].text.find("Sturz S1\" k\x94nnen nicht gelesen werden:\ndat0003.017"),
            std::string::npos)
      << host_.messages()[0].text;
  EXPECT_EQ(ShownLoadTransferChoices(), nullptr);  // only while the dialog is open
}

}  // namespace
}  // namespace vx::vexodlg
