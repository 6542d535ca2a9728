// Timing of the masonry kernel on generated keyword texts: wall systems of
// 1, 2, 5 and 10 storeys with fixed or searched material, and 100 inputs of
// 1 to 10 separate walls. The generator is seeded, so every run times the
// same walls: openings, cross walls, slabs on every storey and line and
// concentrated loads. The counters give the wall-system passes and the
// walls per input, so that the growth with the number of walls can be read
// as a ratio of times.
#include <benchmark/benchmark.h>

#include <cstdlib>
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

}  // namespace

BENCHMARK_MAIN();
