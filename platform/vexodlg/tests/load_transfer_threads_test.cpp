// Command 120 across the two threads: the load-transfer dialog runs on the
// window thread while the logic thread owns the binding table and goes on
// working on it (the timer ticks through the modal dialog). The binding is
// numbered on the logic thread when the dialog's event arrives. The
// ThreadSanitizer build runs this (scripts/tsan.sh); the scripted front end
// would not show a race, as it runs the window side only while the logic
// waits for it.
#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <filesystem>
#include <thread>
#include <vector>

#include "platform/console/console.h"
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

class LoadTransferThreads : public ::testing::Test {
 protected:
  void SetUp() override {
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

// The frame's command 120 is given on this thread, the window thread; the
// logic thread waits for events and works on its table whenever it wakes,
// and a third thread is the window's timer, whose ticks wake it while the
// dialog is open.
TEST_F(LoadTransferThreads, Command120NumbersTheBindingOnTheLogicThread) {
  using tessera::Button;
  using tessera::DialogResult;
  tessera::RecordingDialogHost host;
  tessera::SetDialogHost(&host);
  console::Console& con = console::Current();
  con.reset();
  vx::testing::InstallProcedures();
  // Two cells: two own values use up the own numbers, so the third own value
  // is refused; a taken-over load still gets its number.
  project::SetBoundLoadDimensions(1, 1, 2);
  project::Loadbind(1, "P:\\none.016");
  project::LoadTransferValues values;
  values.v.kind = 1;
  values.v.factor = 1;
  values.v.sourcePath = "P:\\";
  values.v.positionName = "WandW1";
  project::SetWindowLoadValues(values);

  struct Seen {
    int kind;
    std::int32_t number;
  };
  std::vector<Seen> seen;  // the logic thread's; read after it ended
  std::atomic<int> numbered{0};
  std::atomic<bool> stop{false};
  std::thread logic([&] {
    project::BoundLoadTable& t = project::boundLoads();
    std::size_t next = 0;
    char text[81] = {};
    while (!stop) {
      std::int32_t scan = 0, character = 0, kind = 0;
      const std::int32_t got = WaitForEvent(scan, character, kind, text);
      // The logic thread works on its table for a while whatever woke it
      // (the input pages read and write their cells).
      const auto busy = std::chrono::steady_clock::now() + std::chrono::microseconds(800);
      while (std::chrono::steady_clock::now() < busy)
        for (auto& rec : t.records) {
          const std::int32_t source = rec.source;
          *static_cast<volatile std::int32_t*>(&rec.source) = source;
        }
      if (got == 0 || (kind != kEventOwnLoad && kind != kEventTakenLoad)) continue;
      seen.push_back({kind, project::WindowSourceNumber()});
      // The field takes the binding, as Loadmenu does when it is left.
      if (next < t.records.size()) t.records[next++].source = seen.back().number;
      ++numbered;
    }
  });
  std::thread timer([&] {
    while (!stop) {
      con.queue().post(console::EventRecord{0, 0, kEventTimer, 0, {}, {}, {}});
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
  });

  const std::vector<std::vector<std::string>> answers = {
      {"E", "3", "1"}, {"E", "4", "1"}, {"E", "5", "1"}, {"L", "0", "0,5", "DeckeD1", "A", "G", "R"}};
  const auto until = [](const std::function<bool()>& done) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!done() && std::chrono::steady_clock::now() < deadline)
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    return done();
  };
  for (std::size_t n = 0; n < answers.size(); ++n) {
    SCOPED_TRACE(n);
    const int before = numbered;
    const std::size_t boxes = host.messages().size();
    host.ScriptDialogAnswer(DialogResult{Button::kOk, answers[n]});
    console::WindowMessage m;
    m.type = console::WindowMessage::kCommand;
    m.command = kCmdLoadTransfer;
    con.deliver(m);
    EXPECT_TRUE(until([&] { return numbered > before || host.messages().size() > boxes; }));
  }
  stop = true;
  timer.join();
  con.queue().post(console::EventRecord{0, 0, kEventTimer, 0, {}, {}, {}});  // wakes the logic to stop
  logic.join();
  con.reset();

  ASSERT_EQ(seen.size(), 3u);
  EXPECT_EQ((std::vector<int>{seen[0].kind, seen[1].kind, seen[2].kind}),
            (std::vector<int>{kEventOwnLoad, kEventOwnLoad, kEventTakenLoad}));
  EXPECT_EQ((std::vector<std::int32_t>{seen[0].number, seen[1].number, seen[2].number}),
            (std::vector<std::int32_t>{-1, -2, 1}));
  // The refusal is told, and the dialog's answer taken back.
  ASSERT_EQ(host.messages().size(), 1u);
  EXPECT_NE(host.messages()[0].text.find("Alle Nummern sind vergeben"), std::string::npos);
  EXPECT_EQ(host.dialogs().size(), 4u);
  tessera::SetDialogHost(nullptr);
}

}  // namespace
}  // namespace vx::vexodlg
