// Command 120 across the two threads: the load-transfer dialog runs on the
// window thread while the logic thread owns the binding table and goes on
// working on it (the timer ticks through the modal dialog). The binding is
// numbered on the logic thread when the dialog's event arrives. The
// ThreadSanitizer build runs this (scripts/tsan.sh).
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <thread>
#include <vector>

#include "platform/console/console.h"
#include "platform/console/run.h"
#include "platform/tessera/dialog_host.h"
#include "platform/vexodlg/load_services.h"
#include "platform/vexostore/vexostore.h"
#include "project/load_bindings.h"
#include "project/load_transfer.h"
#include "runtime/atomic_file.h"
#include "runtime/dospath.h"
#include "screen/tests/test_support.h"

namespace vx::vexodlg {
namespace {

namespace fs = std::filesystem;
namespace vs = vexostore;

// The dialog host of the run, with a timer tick that arrives while the
// load-transfer dialog is open: the logic thread wakes and works on its
// table while the window thread is still inside command 120.
class TickingHost : public tessera::DialogHost {
 public:
  explicit TickingHost(tessera::DialogHost& inner) : inner_(inner) {}
  tessera::Button MessageBox(const tessera::MessageBoxRequest& r) override { return inner_.MessageBox(r); }
  tessera::DialogResult ModalDialog(const tessera::DialogRequest& r) override {
    tessera::DialogResult a = inner_.ModalDialog(r);
    console::Current().queue().post(console::EventRecord{0, 0, kEventTimer, 0, {}, {}, {}});
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    return a;
  }

 private:
  tessera::DialogHost& inner_;
};

class LoadTransferThreads : public ::testing::Test {
 protected:
  void SetUp() override {
    vx::testing::App();
    root_ = fs::temp_directory_path() / ("vx-lt-threads-" + std::to_string(::getpid()));
    fs::remove_all(root_);
    fs::create_directories(root_);
    saved_ = CurrentDriveMap();
    CurrentDriveMap().drives['P'] = root_;
    std::string plann;
    for (const char* name : {"WandW1", "DeckeD1"}) {
      std::string rec(400, ' ');
      rec.replace(345, std::string_view(name).size(), name);
      plann += rec;
    }
    ASSERT_EQ(WriteFileAtomic(root_ / "PLANN", plann), "");
    vs::LoadStoreContents c;
    c.positionNumber = 2;
    c.positionName = "DeckeD1";
    c.supports = {{1, "A"}};
    c.loads = {{1, "G"}};
    c.reactions = {{1, 1, 1, 1, 8.5, "R"}};
    ASSERT_EQ(vs::WriteLoadStore("P:\\dat0002.017", c), vs::kOk);
    InstallLoadServices();
  }
  void TearDown() override {
    RemoveLoadServices();
    project::FreeBoundLoads();
    CurrentDriveMap() = saved_;
    fs::remove_all(root_);
  }
  fs::path root_;
  DriveMap saved_;
};

TEST_F(LoadTransferThreads, Command120NumbersTheBindingOnTheLogicThread) {
  // Two cells: two own values fill the own numbers, so the third own value
  // is refused; a taken-over load still gets its number.
  const std::string script =
      "menu 120\nanswer 150 ok 1=E 2=3 3=1\n"
      "menu 120\nanswer 150 ok 1=E 2=4 3=1\n"
      "menu 120\nanswer 150 ok 1=E 2=5 3=1\nanswer box ok\n"
      "menu 120\nanswer 150 ok 1=L 3=0.5 4=DeckeD1 5=A 6=G 7=R\n";
  struct Seen {
    int kind;
    std::int32_t number;
  };
  std::vector<Seen> seen;
  std::vector<std::int32_t> cells;
  const console::ScriptedResult r = console::RunScripted(script, [&] {
    vx::testing::InstallProcedures();
    static TickingHost* host = nullptr;
    delete host;
    host = new TickingHost(tessera::CurrentDialogHost());
    tessera::SetDialogHost(host);
    project::SetBoundLoadDimensions(1, 1, 2);
    project::Loadbind(1, "P:\\none.016");
    project::LoadTransferValues w;
    w.v.kind = 1;
    w.v.factor = 1;
    w.v.sourcePath = "P:\\";
    w.v.positionName = "WandW1";
    project::SetWindowLoadValues(w);
    project::BoundLoadTable& t = project::boundLoads();
    std::size_t next = 0;
    char text[81] = {};
    for (;;) {
      std::int32_t scan = 0, character = 0, kind = 0;
      const std::int32_t got = WaitForEvent(scan, character, kind, text);
      // The logic thread works on its table whatever woke it.
      for (auto& rec : t.records) rec.unused28 += 1;
      if (got == 0 || (kind != kEventOwnLoad && kind != kEventTakenLoad)) continue;
      const std::int32_t number = project::WindowSourceNumber();
      seen.push_back({kind, number});
      // The field takes the binding, as Loadmenu does when it is left.
      if (next < t.records.size()) t.records[next++].source = number;
    }
    return 0;
  });
  EXPECT_EQ(r.status, console::kScriptUsedUp) << r.reason;
  ASSERT_EQ(seen.size(), 3u);
  EXPECT_EQ((std::vector<int>{seen[0].kind, seen[1].kind, seen[2].kind}),
            (std::vector<int>{kEventOwnLoad, kEventOwnLoad, kEventTakenLoad}));
  EXPECT_EQ((std::vector<std::int32_t>{seen[0].number, seen[1].number, seen[2].number}),
            (std::vector<std::int32_t>{-1, -2, 1}));
  // The refusal was told, and took the dialog's answer back.
  int boxes = 0;
  for (const auto& d : r.dialogs)
    if (d.resource == 0) {
      ++boxes;
      ASSERT_FALSE(d.texts.empty());
      EXPECT_NE(d.texts[0].find("Alle Nummern sind vergeben"), std::string::npos) << d.texts[0];
    }
  EXPECT_EQ(boxes, 1);
  tessera::SetDialogHost(nullptr);
}

}  // namespace
}  // namespace vx::vexodlg
