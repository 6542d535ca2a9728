// The cutting-sketch layout on generated plans of 10, 100 and 1,000 mats:
// time per mat, and as counters the sheets used, the area lower bound and
// their ratio.
#include <benchmark/benchmark.h>

#include <random>
#include <string>
#include <vector>

#include "mesh/output/layout.h"

namespace {

using vx::mesh::LayoutPiece;
using vx::mesh::StockRow;

// Up to 200 storage rows (the quantities add up to the plan's mats), one
// designation of series 1, lengths 0.3 to 6.0 m, widths 0.2 to 2.3 m.
void Plan(int mats, std::vector<StockRow>& series, std::vector<LayoutPiece>& pieces) {
  std::mt19937 rng(4711);
  std::string d = "Q257A";
  d.resize(16, ' ');
  series = {{d, true, 6000, 2300, 0, 2.57f, 2.57f}};
  pieces.clear();
  std::uniform_int_distribution<int> length(300, 6000), width(200, 2300);
  const int rows = mats < 200 ? mats : 200;
  for (int i = 0; i < rows; ++i) {
    LayoutPiece p;
    p.designation = d;
    p.position = static_cast<float>(i + 1);
    p.quantity = static_cast<float>(mats / rows + (i < mats % rows ? 1 : 0));
    p.length = static_cast<float>(length(rng));
    p.width = static_cast<float>(width(rng));
    pieces.push_back(p);
  }
}

void BM_LayOut(benchmark::State& state) {
  const int mats = static_cast<int>(state.range(0));
  std::vector<StockRow> series;
  std::vector<LayoutPiece> pieces;
  Plan(mats, series, pieces);
  std::int64_t sheets = 0;
  for (auto _ : state) {
    const auto plan = vx::mesh::LayOutSheets(series, pieces, false);
    sheets = 0;
    for (const auto& s : plan.sheets) sheets += s.count;
    benchmark::DoNotOptimize(sheets);
  }
  const auto bound = vx::mesh::AreaLowerBound(series, pieces);
  state.counters["mats"] = mats;
  state.counters["sheets"] = static_cast<double>(sheets);
  state.counters["area_bound"] = static_cast<double>(bound);
  state.counters["sheets_per_bound"] = bound > 0 ? static_cast<double>(sheets) / bound : 0;
  state.counters["per_mat"] = benchmark::Counter(mats, benchmark::Counter::kIsIterationInvariantRate |
                                                           benchmark::Counter::kInvert);
}
BENCHMARK(BM_LayOut)->Arg(10)->Arg(100)->Arg(1000);

}  // namespace

BENCHMARK_MAIN();
