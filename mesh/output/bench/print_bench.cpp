// The process time of zede printing a generated plan of 1,000 storage mats
// from the position menu, with the cutting sketch on against the same plan
// with the sketch off (user and system time of zede itself, the median of
// a few runs each). The ratio is what counts; the absolute times depend on
// the machine.
//   mesh_print_bench [--runs N] [--mats N]
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "mesh/files/position_files.h"
#include "platform/console/testing.h"
#include "project/position_list.h"
#include "runtime/atomic_file.h"
#include "runtime/le.h"
#include "runtime/seqfile.h"

namespace {

namespace fs = std::filesystem;

constexpr std::size_t kHeader = 102;  // words 1 to 13 and plan text 2
constexpr std::size_t kRow = 56;      // ten reals and the designation

std::string Script(const std::vector<std::string>& actions) {
  std::string s;
  for (const std::string& a : actions) s += a + "\n";
  return s;
}

// A storage-mat plan "PBENCH" of one row of Q257A (series 1), saved with
// the cutting sketch on: the template of the generated plan.
std::vector<std::string> TemplateActions() {
  std::vector<std::string> a = {"type 1", "key Enter", "type PBENCH", "key Enter"};
  for (int i = 0; i < 9; ++i) a.push_back("key Enter");
  for (const char* s : {"type 1", "key Enter", "type q257a", "key Enter", "key Enter", "key Enter", "key PgDn",
                        "key Enter", "key Alt+S", "key Enter", "key Esc"})
    a.emplace_back(s);
  return a;
}

double Seconds(const timeval& t) { return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) / 1e6; }

struct Bench {
  std::unique_ptr<vx::console::TempSuite> suite;
  fs::path project;
  int number = 0;

  // zede on a script; the user and system time of zede itself, or -1.
  double Run(const std::vector<std::string>& actions) const {
    const fs::path script = suite->root() / "script.txt";
    if (!vx::WriteFileAtomic(script, Script(actions)).empty()) return -1;
    const fs::path run = suite->root() / "run";
    fs::create_directories(run);
    fs::permissions(run, fs::perms::owner_all, fs::perm_options::replace);
    const std::string exe = (fs::path(VX_BINARY_DIR) / "bin/zede").string();
    const std::string err = (suite->root() / "zede.err").string();
    const pid_t pid = ::fork();
    if (pid < 0) return -1;
    if (pid == 0) {
      ::setenv("VENDRIX_SUITE", suite->suiteFolder().c_str(), 1);
      ::setenv("VENDRIX_SCRIPT", script.c_str(), 1);
      ::setenv("VENDRIX_DUMP_DIR", suite->root().c_str(), 1);
      ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
      ::setenv("XDG_RUNTIME_DIR", run.c_str(), 1);
      const int fd = ::open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
      if (fd >= 0) {
        ::dup2(fd, 1);
        ::dup2(fd, 2);
      }
      if (::chdir(suite->suiteFolder().c_str()) != 0) ::_exit(126);
      char* argv[] = {const_cast<char*>(exe.c_str()), nullptr};
      ::execv(argv[0], argv);
      ::_exit(127);
    }
    int status = 0;
    struct rusage u {};
    if (::wait4(pid, &status, 0, &u) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
      std::string why;
      vx::ReadFile(err, why);
      std::fprintf(stderr, "zede ended with %d\n%s\n", status, why.c_str());
      return -1;
    }
    return Seconds(u.ru_utime) + Seconds(u.ru_stime);
  }
  fs::path PlanFile(int kind) const {
    char name[32];
    std::snprintf(name, sizeof name, "dat%04d.%03d", number, kind);
    return project / name;
  }
};

// The plan's rows: the sum of the quantities is `mats`, at most 200 rows,
// lengths 0.3 to 6.0 m, widths 0.2 to 2.3 m, from a fixed seed (the plan of
// the layout benchmark), on the template row's designation and series
// values (the template's file arb1). Returns the plan's weight, or -1.
double WritePlan(const Bench& b, const std::string& arb1, int mats, bool sketch) {
  const std::string header = arb1.substr(0, kHeader), row = arb1.substr(kHeader);
  const float perSquareMetre = vx::DecodeF32(row.data() + 5 * 4) /
                               (vx::DecodeF32(row.data() + 4) * vx::DecodeF32(row.data() + 12) *
                                vx::DecodeF32(row.data() + 16));
  std::mt19937 rng(4711);
  std::uniform_int_distribution<int> length(300, 6000), width(200, 2300);
  const int rows = std::min(mats, 200);
  std::string out = header;
  vx::EncodeU32(out.data(), sketch ? 1u : 0u);  // word 1: the sketch flag
  vx::EncodeU32(out.data() + 8, static_cast<std::uint32_t>(rows));
  double total = 0;
  for (int i = 0; i < rows; ++i) {
    std::string r = row;
    const float q = static_cast<float>(mats / rows + (i < mats % rows ? 1 : 0));
    const float l = static_cast<float>(length(rng)) / 1000.0f, w = static_cast<float>(width(rng)) / 1000.0f;
    const float weight = std::round(q * l * w * perSquareMetre * 100.0f) / 100.0f;
    total += weight;
    vx::EncodeF32(r.data(), static_cast<float>(i + 1));
    vx::EncodeF32(r.data() + 4, q);
    vx::EncodeF32(r.data() + 12, l);
    vx::EncodeF32(r.data() + 16, w);
    vx::EncodeF32(r.data() + 20, weight);
    out += r;
  }
  if (!vx::WriteFileAtomic(b.PlanFile(1), out).empty()) return -1;
  // The plan record carries the total of the list's footer.
  vx::SeqFileReader reader = vx::SeqFileReader::Open(b.PlanFile(2));
  std::string record;
  vx::mesh::PlanRecord plan;
  if (!reader.read(record).ok() || !vx::mesh::DecodePlanRecord(record, 11, plan)) return -1;
  plan.gew1 = total;
  vx::SeqFileWriter writer;
  if (!writer.write(vx::mesh::EncodePlanRecord(plan, record.size() >= vx::mesh::kPlanRecordLong)).ok() ||
      !writer.save(b.PlanFile(2)).ok())
    return -1;
  return total;
}

// The plan without its list, so that the position menu's output prints it.
bool ClearList(const Bench& b) {
  std::string plann;
  if (!vx::ReadFile(b.project / "PLANN", plann)) return false;
  const std::size_t at = static_cast<std::size_t>(b.number - 1) * vx::project::kPositionRecordLength +
                         vx::project::record::kFlags + 2;
  if (plann.size() <= at) return false;
  plann[at] = '0';
  std::error_code ec;
  fs::remove(b.PlanFile(3), ec);
  for (int page = 101; fs::remove(b.PlanFile(page), ec); ++page) {
  }
  return vx::WriteFileAtomic(b.project / "PLANN", plann).empty();
}

double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v.empty() ? 0 : v[v.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
  int runs = 3, mats = 1000;
  for (int i = 1; i + 1 < argc; ++i) {
    if (std::strcmp(argv[i], "--runs") == 0) runs = std::max(1, std::atoi(argv[++i]));
    else if (std::strcmp(argv[i], "--mats") == 0) mats = std::max(1, std::atoi(argv[++i]));
  }
  Bench b;
  b.suite = std::make_unique<vx::console::TempSuite>(fs::path(VX_BINARY_DIR) / "suite");
  if (!b.suite->ok()) {
    std::fprintf(stderr, "%s\n", b.suite->error().c_str());
    return 1;
  }
  b.project = b.suite->root() / "drive-c/vendrix/W1/D1";
  for (b.number = 1; fs::exists(b.PlanFile(1)); ++b.number) {
  }
  if (b.Run(TemplateActions()) < 0) return 1;
  std::string arb1;
  if (!vx::ReadFile(b.PlanFile(1), arb1) || arb1.size() != kHeader + kRow) {
    std::fprintf(stderr, "%s: %zu bytes, not a plan of one row\n", b.PlanFile(1).c_str(), arb1.size());
    return 1;
  }
  const std::vector<std::string> print = {"type 4", "key Enter", "type PBENCH", "key Enter"};
  double times[2] = {0, 0};
  int pages = 0, sheets = 0;
  for (const bool sketch : {true, false}) {
    std::vector<double> t;
    for (int i = 0; i < runs; ++i) {
      if (WritePlan(b, arb1, mats, sketch) < 0 || !ClearList(b)) {
        std::fprintf(stderr, "the generated plan could not be written\n");
        return 1;
      }
      const double s = b.Run(print);
      if (s < 0) return 1;
      t.push_back(s);
    }
    times[sketch ? 0 : 1] = Median(t);
    if (sketch) {
      for (int page = 101; fs::exists(b.PlanFile(page)); ++page) pages = page - 100;
      // The stock mats of the weight summary: the lines after its heading.
      std::string list;
      vx::ReadFile(b.PlanFile(3), list);
      const std::size_t at = list.find("GESAMTGEWICHT NACH SCHNEIDESKIZZE");
      for (std::size_t p = list.find("Q257A", at); at != std::string::npos && p != std::string::npos;
           p = list.find("Q257A", p + 1)) {
        const std::size_t line = list.rfind('\n', p) + 1;
        if (p - line == 9) sheets += std::atoi(list.substr(line, 6).c_str());
      }
    }
  }
  std::printf("zede, print of a plan of %d mats from the position menu (median of %d runs, user + system)\n", mats,
              runs);
  std::printf("  sketch on : %8.3f s  (%d stock mats on %d drawing pages)\n", times[0], sheets, pages);
  std::printf("  sketch off: %8.3f s\n", times[1]);
  std::printf("  ratio on/off: %.2f\n", times[1] > 0 ? times[0] / times[1] : 0.0);
  return 0;
}
