// The process times of mascal: a ten-wall system position against a bare
// program start (maswin, which starts up at its position menu and is ended
// there by Esc), and a batch of 100 positions against one of 10.
// The ratios are what counts; the absolute times depend on the machine.
//   mascal_bench [--smoke]   (--smoke: one run each and small batches)
#include <sys/resource.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "masonry/calc/tests/fixtures/positions.h"
#include "programs/mascal/tests/suite_project.h"
#include "project/batch_list.h"
#include "runtime/atomic_file.h"

namespace {

using vx::mascal::testing::SuiteProject;
namespace fs = std::filesystem;

double Seconds(const timeval& t) { return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) / 1e6; }

struct Times {
  double cpu = 0;   // user and system of the program itself
  double wall = 0;  // until the program and what it chained to had ended
};

Times Run(SuiteProject& p, const std::string& program, const std::vector<std::string>& script = {}) {
  struct rusage u {};
  const auto start = std::chrono::steady_clock::now();
  const int status = p.RunProgram(program, script, &u);
  const auto end = std::chrono::steady_clock::now();
  if (status != 0) std::fprintf(stderr, "%s ended with %d\n%s\n", program.c_str(), status, p.stderrText().c_str());
  return {Seconds(u.ru_utime) + Seconds(u.ru_stime), std::chrono::duration<double>(end - start).count()};
}

// Every output switch of the result list on, all combinations printed.
vx::masonry::Mwein FullList(vx::masonry::Mwein r) {
  for (int k = 1; k <= 17; ++k) r.SetPrintOption(k, 1);
  r.SetPrintOption(8, 2);
  return r;
}

// Ten storeys of one wall each, every one checked and dimensioned.
vx::masonry::Mwein TenWalls() {
  vx::masonry::Mwein r = vx::masonry::fixtures::WallSystem();
  r.WallCount() = 10;
  r.SystemRowCount() = 10;
  for (int w = 4; w <= 10; ++w) {
    const std::string name = "G" + std::to_string(w);
    r.WallName(w) = vx::Text<11>(name);
    r.WallType(w) = 1;
    r.WallLength(w) = 6.0f;
    r.WallHeight(w) = 2.75f;
    r.WallThickness(w) = 0.365f;
    r.MortarGroup(w) = -1;
    r.WallWord22(w) = 18.0f;
    r.WallWord24(w) = 2;
    r.SetWallPercent(w, 25);
    r.SupportCount(w) = 1;
    r.SupportSide(1, w) = 'L';
    r.SupportValue3(1, w) = 0.18f;
    r.SupportValue7(1, w) = 25;
    r.SupportValue1(1, w) = 5.0f;
    r.SupportValue2(1, w) = 2.0f;
    for (int m = 1; m <= 4; ++m) r.SupportCodes(m, 1, w) = m % 2 ? 'G' : 'N';
    r.SupportLength(1, w) = 6.0f;
    r.SupportValue6(1, w) = 4.5f;
    r.SystemRowName(w) = vx::Text<11>(name);
    r.SystemRowWall(w) = w;
    r.SystemRowFlag1(w) = 1;
    r.SystemRowValue5(w) = 0.5f;
  }
  return r;
}

// Runs the batch driver over the positions first .. first + count - 1.
double Batch(SuiteProject& p, int first, int count) {
  std::string stap;
  for (int n = 0; n < vx::project::kBatchListEntries; ++n) {
    vx::project::BatchEntry e;
    if (n < count) {
      e.name = vx::Text<16>("P" + std::to_string(first + n));
      e.code = vx::Text<5>("K.734");
      e.number = first + n;
      e.status = vx::Text<4>("");
    }
    stap += vx::project::EncodeBatchEntry(e);
  }
  vx::WriteFileAtomic(p.Work("STAP"), stap);
  fs::remove(p.Work("STAPEL.LOG"));
  return Run(p, "stapel").wall;
}

}  // namespace

int main(int argc, char** argv) {
  const bool smoke = argc > 1 && std::strcmp(argv[1], "--smoke") == 0;
  const int repeats = smoke ? 1 : 5;
  SuiteProject p;
  if (std::string why = p.Open(fs::path(VX_BINARY_DIR) / "suite"); !why.empty()) {
    std::fprintf(stderr, "suite: %s\n", why.c_str());
    return 1;
  }
  const int big = smoke ? 4 : 100, small = smoke ? 2 : 10;
  p.AddPosition(101 + big, "SYSTEM10", FullList(TenWalls()));
  for (int n = 0; n < big; ++n)
    p.AddPosition(101 + n, "P" + std::to_string(101 + n), FullList(vx::masonry::fixtures::SeparateWalls()));
  p.SetOutputMode(2);  // no viewer: the run hands back to the batch driver, which finds nothing to do

  Times bare, calc;
  for (int i = 0; i < repeats; ++i) {
    const Times b = Run(p, "maswin", {"key Esc"});
    p.HandOver(101 + big);
    const Times c = Run(p, "mascal");
    bare.cpu += b.cpu / repeats;
    bare.wall += b.wall / repeats;
    calc.cpu += c.cpu / repeats;
    calc.wall += c.wall / repeats;
  }
  // The batch list holds 60 entries: 100 positions run as two lists of 50.
  double hundred = 0;
  for (int first = 101; first < 101 + big; first += big / 2) hundred += Batch(p, first, big / 2);
  const double ten = Batch(p, 101, small);
  std::printf("mascal ten-wall system / bare start: cpu %.2f, wall %.2f\n", calc.cpu / bare.cpu, calc.wall / bare.wall);
  std::printf("batch of %d / batch of %d: wall %.2f\n", big, small, hundred / ten);
  std::printf("(absolute: bare %.3f s cpu %.3f s wall; mascal %.3f s cpu %.3f s wall; batches %.3f s and %.3f s)\n",
              bare.cpu, bare.wall, calc.cpu, calc.wall, hundred, ten);
  p.Close();
  return 0;
}
