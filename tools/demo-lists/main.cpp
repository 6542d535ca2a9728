// demo-lists: calculates the demo project's positions with the built
// programs, so that the suite comes with their lists: the wall positions
// with mascal, the timber column with timcal, the mat plan printed by zede
// from its position menu ("Ausgabe"). The programs run headless on a copy of
// the suite tree; the position files they wrote or changed (the lists, the
// drawings, the marked position list PLANN) are copied back into the tree's
// project, and nothing else of the tree changes.
//   demo-lists <suite tree> <program directory>
// Exits 1 with the position, the program and its messages when a program
// fails, ends without a list or does not end in time.
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/console/testing.h"
#include "platform/tessera/linux_tessera.h"
#include "platform/tessera/tessera.h"
#include "project/paths.h"
#include "project/records.h"
#include "project/units.h"
#include "runtime/atomic_file.h"
#include "runtime/ini.h"
#include "tools/demo-lists/program_run.h"

namespace fs = std::filesystem;

namespace {

// The calculation of a position by its program code.
struct Calculation {
  const char* code;
  const char* program;
  const char* title;  // of the hand-over; none: the program's own menu is scripted
};
constexpr Calculation kCalculations[] = {
    {"K.734", "mascal", "MAUERWERKSNACHWEIS"},
    {"K.461", "timcal", "HOLZST\x9aTZE MEHRTEIL. GESPREIZT"},
    {"K.513", "zede", nullptr},
};

// A position file of the project: datNNNN.KKK, or the position list.
bool IsPositionFile(const std::string& n) {
  if (n == "PLANN") return true;
  if (n.size() != 11 || (n.rfind("dat", 0) != 0 && n.rfind("DAT", 0) != 0) || n[7] != '.') return false;
  for (std::size_t i : {3u, 4u, 5u, 6u, 8u, 9u, 10u})
    if (n[i] < '0' || n[i] > '9') return false;
  return true;
}

std::string Bytes(const fs::path& p) {
  std::string data;
  vx::ReadFile(p, data);
  return data;
}

int Fail(const std::string& what) {
  std::fprintf(stderr, "demo-lists: %s\n", what.c_str());
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  constexpr const char* kUsage = "usage: demo-lists <suite tree> <program directory>\n";
  if (argc == 2 && std::string(argv[1]) == "--help") {
    std::fputs(kUsage, stdout);
    return 0;
  }
  if (argc != 3) {
    std::fputs(kUsage, stderr);
    return 2;
  }
  const fs::path tree = fs::absolute(argv[1]);
  const fs::path bin = fs::absolute(argv[2]);
  const fs::path project = tree / "drive-c/vendrix/W1/D1";
  std::string plann, why;
  if (!vx::ReadFile(project / "PLANN", plann, &why)) return Fail("cannot open " + (project / "PLANN").string() + ": " + why);
  const std::vector<vx::project::PositionRecord> records = vx::programrun::ReadPositionList(project / "PLANN");
  if (records.empty()) return Fail((project / "PLANN").string() + ": no positions");

  vx::console::TempSuite suite(tree);
  if (!suite.ok()) return Fail(suite.error());
  vx::tessera::LinuxTessera tessera;
  vx::tessera::SetTessera(&tessera);
  vx::project::ResetSharedRecords();
  // The lists go to a PDF file beside the list, never to a printer.
  if (std::string w = vx::IniWriteString(suite.suiteFolder() / "vendrix.ini", "Lister", "Drucker", "PDF"); !w.empty())
    return Fail(w);
  std::int32_t s = 0;
  vx::project::LoadPathTable(vx::project::kGeneralChannel, s, 7, "RECHNEN");
  if (s != 0) return Fail("RECHNEN: status " + std::to_string(s));
  if (std::string w = vx::programrun::SetOutputMode(suite.suiteFolder(), 0); !w.empty()) return Fail(w);
  const fs::path copy = suite.root() / "drive-c/vendrix/W1/D1";
  const fs::path arbi = suite.suiteFolder() / "work/arbi";
  const std::string arbiAsInstalled = Bytes(arbi);

  for (std::size_t i = 0; i < records.size(); ++i) {
    const vx::project::PositionRecord& r = records[i];
    const int number = static_cast<int>(i + 1);
    const std::string name(r.name.trimmed());
    const std::string code(r.code.trimmed());
    if (name.empty() && code.empty()) continue;
    const Calculation* calc = nullptr;
    for (const Calculation& c : kCalculations)
      if (code == c.code) calc = &c;
    char label[64];
    std::snprintf(label, sizeof label, "position %d %s", number, name.c_str());
    if (!calc) return Fail(std::string(label) + ": no program calculates code " + code);

    std::vector<std::string> script;
    if (calc->title) {
      if (std::string w = vx::programrun::HandOver(r, number, calc->program, calc->title); !w.empty())
        return Fail(std::string(label) + ": " + w);
    } else {
      // The mat program from its menu, as it is started: entry 4 "Ausgabe",
      // the plan's name, the output confirmed.
      if (std::string w = vx::WriteFileAtomic(arbi, arbiAsInstalled); !w.empty()) return Fail(w);
      script = {"type 4", "key Enter", "type " + name, "key Enter", "key Enter"};
    }
    vx::programrun::Start start;
    start.exe = bin / calc->program;
    start.suiteFolder = suite.suiteFolder();
    start.script = suite.root() / "demo-lists.script";
    start.errFile = suite.root() / (std::to_string(number) + ".err");
    start.runtimeDir = suite.root() / "run";
    start.seconds = 120;
    start.chainSeconds = 30;
    const vx::programrun::Result res = vx::programrun::Run(start, script);
    const std::string messages = Bytes(start.errFile);
    const std::string who = std::string(label) + ": " + calc->program;
    if (res.stopped) return Fail(who + " did not end within " + std::to_string(start.seconds) + " s\n" + messages);
    if (res.status == 127) return Fail(who + " could not be started (" + start.exe.string() + ")\n" + messages);
    if (res.status != 0)
      return Fail(who + " failed (exit status " + std::to_string(res.status) + ")\n" + messages);
    if (!res.chainEnded)
      return Fail(who + ": the programs it started did not end within " + std::to_string(start.chainSeconds) +
                  " s\n" + messages);
    char list[16];
    std::snprintf(list, sizeof list, "dat%04d.003", number);
    std::error_code ec;
    if (!fs::exists(copy / list, ec) || fs::file_size(copy / list, ec) == 0)
      return Fail(who + " wrote no list " + list + "\n" + messages);
    std::printf("demo-lists: %s: %s\n", label, list);
  }
  vx::project::CloseAllUnits();
  vx::tessera::SetTessera(nullptr);

  // The position files the programs wrote or changed, into the tree.
  std::error_code ec;
  for (const auto& e : fs::directory_iterator(copy, ec)) {
    const std::string n = e.path().filename().string();
    if (!e.is_regular_file() || !IsPositionFile(n)) continue;
    const std::string data = Bytes(e.path());
    if (fs::exists(project / n) && Bytes(project / n) == data) continue;
    if (std::string w = vx::WriteFileAtomic(project / n, data); !w.empty()) return Fail((project / n).string() + ": " + w);
  }
  if (ec) return Fail(copy.string() + ": " + ec.message());
  return 0;
}
