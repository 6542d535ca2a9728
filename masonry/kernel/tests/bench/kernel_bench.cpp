// Timing of the masonry kernel on generated keyword texts: wall systems of
// 1, 2, 5 and 10 storeys with fixed or searched material, and 100 inputs of
// 1 to 10 separate walls. The generator is seeded, so every run times the
// same walls: openings, cross walls, slabs on every storey and line and
// concentrated loads. The counters give the wall-system passes and the
// walls per input, so that the growth with the number of walls can be read
// as a ratio of times.
//
// BM_KernelProcess starts the masonry-kernel program as a process, as an
// engineer's run does: on a searched ten-storey system (/0) and on a
// project of twenty wall systems, one process each (/1). Its counter
// `ratio` is the process time (user + system) of those runs over the
// process time of a bare start of the same program that ends at once (no
// arguments: the usage message), `bare_ms` that start.
//
// --write-cases=DIR writes the keyword texts of those two cases into DIR
// (system10_searched.txt, project20_NN.txt), e.g. for strace -c.
#include <benchmark/benchmark.h>
#include <spawn.h>
#include <sys/resource.h>
#include <fcntl.h>
#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "masonry/kernel/driver.h"

namespace {

using namespace vx::masonry;
namespace fs = std::filesystem;

std::string F(float v) { return std::to_string(v); }

struct Generator {
  std::mt19937 rng;
  explicit Generator(unsigned seed) : rng(seed) {}
  float Uniform(float a, float b) { return std::uniform_real_distribution<float>(a, b)(rng); }
  int Pick(int a, int b) { return std::uniform_int_distribution<int>(a, b)(rng); }

  // A wall system of n storeys from the top down; `open` leaves the
  // material of every storey to be dimensioned.
  std::string System(int n, bool open) {
    std::string s = "AL\n1 " + std::to_string(n) + " " + std::to_string(n) + "\n";
    std::string order = "LA\n";
    for (int i = 0; i < n; ++i) {
      const float length = Uniform(5.0f, 8.0f);
      const int loads = Pick(0, 2);
      std::string name = "W" + std::to_string(i + 1);
      s += "WA   " + name + "\nGE\n1 " + F(length) + " 2.75 0.24 1 1 1 " + std::to_string(loads) + " 0\n";
      s += "QU\nL " + F(Uniform(0.5f, 1.5f)) + " 0.24 4.0 4.0\n";
      s += "OE\n" + F(Uniform(2.0f, length - 2.0f)) + " 0.5 1.0 1.25 0.2\n";
      s += std::string("AN\n") + (open ? "100 0 100" : "6 0 4") + " 3 60 2.0 2.5 0\n";
      s += "NA\n18.0 0.0 2 25\n";
      if (loads > 0) {
        s += "BE\n";
        for (int l = 0; l < loads; ++l) {
          if (Pick(0, 1) == 0)
            s += "L vG " + F(Uniform(0.2f, length / 2)) + " 0.0 1.0 " + F(Uniform(5, 20)) + " " + F(Uniform(5, 20)) +
                 " 0.0 0.0\n";
          else
            s += "E vG " + F(Uniform(0.5f, length - 0.5f)) + " 0.0 0.2 " + F(Uniform(10, 40)) + " 0.0 " +
                 F(Uniform(0, 10)) + " 0.0\n";
        }
      }
      s += "DE\nL 0.18 25 " + F(Uniform(4, 6)) + " 2.0 S S S S 0.0 " + F(length) + " " + F(Uniform(3.5f, 5.0f)) + "\n";
      name.resize(12, ' ');
      order += name + "0.0 0.0 J N 0.5 0 0 0.0\n";
    }
    return s + order + "EN\n";
  }

  // n separate walls with slabs above and below and a load on the head.
  std::string Separate(int n) {
    std::string s = "AL\n0 " + std::to_string(n) + " 0\n";
    for (int i = 0; i < n; ++i) {
      const bool open = Pick(0, 1) == 1;
      s += "WA   W" + std::to_string(i + 1) + "\nGE\n" + std::to_string(Pick(0, 1)) + " " + F(Uniform(3, 6)) +
           " 2.5 0.24 0 0 0 1 2\nAN\n" + (open ? "100 0 100" : "5 0 4") + " 3 60 2.0 2.5 0\n";
      s += "OB\n3 0 2 25 " + F(Uniform(20, 150)) + " " + F(Uniform(10, 20)) +
           " 0.0 S S 2.5 0.24 0.16\n4.8 4.0 5.0 2.0 5.0 2.0\n";
      s += "NA\n18.0 0.0 2 100 0\nUN\n3 0 2 25 0.0 0.0 0.0 S S 2.5 0.24 0.16\n4.8 4.0 5.0 2.0 5.0 2.0\n";
      s += "BE\nE vG 1.5 0.0 0.2 " + F(Uniform(10, 40)) + " 0.0 " + F(Uniform(0, 10)) + " 0.0\n";
    }
    return s + "EN\n";
  }
};

struct WorkDir {
  fs::path path;
  WorkDir() {
    std::string t = (fs::temp_directory_path() / "vx-kernel-bench-XXXXXX").string();
    if (::mkdtemp(t.data()) == nullptr) std::abort();
    path = t;
  }
  ~WorkDir() {
    std::error_code ec;
    fs::remove_all(path, ec);
  }
};

void Write(const fs::path& p, const std::string& text) {
  std::ofstream out(p, std::ios::binary | std::ios::trunc);
  out << text;
}

void BM_WallSystem(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  const bool open = state.range(1) != 0;
  WorkDir dir;
  Write(dir.path / "arb1", Generator(1234u + static_cast<unsigned>(n)).System(n, open));
  int passes = 0, status = 0;
  for (auto _ : state) {
    KernelRun run;
    status = run_kernel(run, dir.path);
    passes = run.passes;
  }
  state.counters["walls"] = n;
  state.counters["passes"] = passes;
  state.counters["status"] = status;
}
BENCHMARK(BM_WallSystem)->ArgsProduct({{1, 2, 5, 10}, {0, 1}})->Unit(benchmark::kMillisecond);

void BM_SeparateInputs(benchmark::State& state) {
  const int inputs = static_cast<int>(state.range(0));
  Generator g(99u);
  std::vector<std::string> texts;
  int walls = 0;
  for (int i = 0; i < inputs; ++i) {
    const int n = g.Pick(1, 10);
    walls += n;
    texts.push_back(g.Separate(n));
  }
  WorkDir dir;
  for (auto _ : state) {
    for (const std::string& t : texts) {
      Write(dir.path / "arb1", t);
      benchmark::DoNotOptimize(run_kernel(dir.path, StatusSink{}));
    }
  }
  state.counters["walls"] = walls;
  state.counters["per_wall"] =
      benchmark::Counter(static_cast<double>(walls), benchmark::Counter::kIsIterationInvariantRate |
                                                         benchmark::Counter::kInvert);
}
BENCHMARK(BM_SeparateInputs)->Arg(1)->Arg(100)->Unit(benchmark::kMillisecond);

// The keyword texts of the process cases: the searched ten-storey system,
// and twenty systems of 2 to 6 storeys, half of them searched.
std::string SearchedTenStoreys() { return Generator(1244u).System(10, true); }
std::vector<std::string> TwentySystems() {
  Generator g(2026u);
  std::vector<std::string> out;
  for (int i = 0; i < 20; ++i) out.push_back(g.System(g.Pick(2, 6), i % 2 == 1));
  return out;
}

extern "C" char** environ;

// The process time (user + system, s) of one run of the program.
double ProcessSeconds(const std::vector<std::string>& args) {
  std::vector<char*> argv;
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  pid_t pid = 0;
  const int err = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (err != 0) {
    std::fprintf(stderr, "cannot start %s: %s\n", argv[0], std::strerror(err));
    std::abort();
  }
  int status = 0;
  rusage usage{};
  if (wait4(pid, &status, 0, &usage) != pid) std::abort();
  auto seconds = [](const timeval& t) { return static_cast<double>(t.tv_sec) + 1e-6 * static_cast<double>(t.tv_usec); };
  return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

const std::string kKernel = VX_MASONRY_KERNEL;

// The mean process time of a bare start of the program.
double BareStartSeconds() {
  static const double bare = [] {
    double sum = 0;
    constexpr int kRuns = 50;
    for (int i = 0; i < kRuns; ++i) sum += ProcessSeconds({kKernel});
    return sum / kRuns;
  }();
  return bare;
}

void BM_KernelProcess(benchmark::State& state) {
  const std::vector<std::string> texts =
      state.range(0) == 0 ? std::vector<std::string>{SearchedTenStoreys()} : TwentySystems();
  WorkDir dir;
  std::vector<std::string> files;
  for (std::size_t i = 0; i < texts.size(); ++i) {
    files.push_back((dir.path / ("case" + std::to_string(i) + ".txt")).string());
    Write(files.back(), texts[i]);
  }
  const std::string result = (dir.path / "arb8").string();
  const double bare = BareStartSeconds();
  double total = 0;
  std::int64_t runs = 0;
  for (auto _ : state) {
    double t = 0;
    for (const std::string& f : files) t += ProcessSeconds({kKernel, f, result});
    state.SetIterationTime(t);
    total += t;
    ++runs;
  }
  const double mean = runs > 0 ? total / static_cast<double>(runs) : 0;
  state.counters["processes"] = static_cast<double>(files.size());
  state.counters["bare_ms"] = 1000 * bare;
  state.counters["ratio"] = bare > 0 ? mean / bare : 0;
}
BENCHMARK(BM_KernelProcess)->Arg(0)->Arg(1)->UseManualTime()->Unit(benchmark::kMillisecond);

// --write-cases=DIR: the keyword texts of the process cases.
bool WriteCases(int& argc, char** argv) {
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    if (a.rfind("--write-cases=", 0) != 0) continue;
    const fs::path dir = a.substr(14);
    fs::create_directories(dir);
    Write(dir / "system10_searched.txt", SearchedTenStoreys());
    const std::vector<std::string> systems = TwentySystems();
    for (std::size_t k = 0; k < systems.size(); ++k) {
      char name[48];
      std::snprintf(name, sizeof name, "project20_%02zu.txt", k + 1);
      Write(dir / name, systems[k]);
    }
    return true;
  }
  return false;
}

}  // namespace

int main(int argc, char** argv) {
  if (WriteCases(argc, argv)) return 0;
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
