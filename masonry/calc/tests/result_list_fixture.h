// The helpers of the result list's tests: the masks of the suite's
// "mwaus.msk", a list sink that keeps what the print list would receive,
// result files built word by word or run by the kernel, and the columns of
// the fields of a row format.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "masonry/calc/result_array.h"
#include "masonry/calc/result_tables.h"
#include "masonry/kernel/driver.h"
#include "runtime/atomic_file.h"
#include "runtime/fformat.h"
#include "runtime/text.h"
#include "runtime/textfile.h"

namespace vx::masonry::list_test {

namespace fs = std::filesystem;

inline const std::string kSource = VX_SOURCE_DIR;

inline ResultMaskSource Masks() {
  static const std::vector<std::string> lines = [] {
    std::string data;
    EXPECT_TRUE(ReadFile(kSource + "/suite/p1w/mwaus.msk", data));
    return SplitTextLines(data);
  }();
  return MaskFileMasks(lines);
}

// The list as the print list would receive it: lines right-trimmed, control
// records as "#code,value,text".
struct Captured {
  std::vector<std::string> lines;
  ListSink Sink() {
    ListSink s;
    s.line = [this](std::string_view l) { lines.emplace_back(Trimmed(l)); };
    s.control = [this](int code, int value, std::string_view text) {
      lines.push_back("#" + std::to_string(code) + "," + std::to_string(value) + "," + std::string(Trimmed(text)));
    };
    return s;
  }
  std::string Text() const {
    std::string out;
    for (const auto& l : lines) out += l + "\n";
    return out;
  }
  std::vector<std::string> Controls() const {
    std::vector<std::string> out;
    for (const auto& l : lines)
      if (!l.empty() && l[0] == '#') out.push_back(l.substr(0, l.find(',')));
    return out;
  }
  int Count(std::string_view needle) const {
    int n = 0;
    for (const auto& l : lines) n += l.find(needle) != std::string::npos;
    return n;
  }
};

// A result file of words (numbered from 1 as the list reads them).
class Words {
 public:
  explicit Words(std::size_t n) : w_(n, 0) {}
  Words& Set(std::size_t i, std::uint32_t v) {
    w_.at(i - 1) = v;
    return *this;
  }
  Words& Halves(std::size_t i, std::int16_t low, std::int16_t high) {
    return Set(i, static_cast<std::uint16_t>(low) | (static_cast<std::uint32_t>(static_cast<std::uint16_t>(high)) << 16));
  }
  Words& Real(std::size_t i, float f) {
    std::uint32_t v = 0;
    std::memcpy(&v, &f, 4);
    return Set(i, v);
  }
  std::uint32_t Get(std::size_t i) const { return w_.at(i - 1); }
  std::string Bytes() const {
    std::string out;
    for (std::uint32_t v : w_)
      for (int b = 0; b < 4; ++b) out.push_back(static_cast<char>((v >> (8 * b)) & 0xff));
    return out;
  }

 private:
  std::vector<std::uint32_t> w_;
};

inline Mwein SystemInput(int walls) {
  Mwein rec;
  rec.InputMode() = 1;
  rec.WallCount() = walls;
  for (int w = 1; w <= walls; ++w) {
    rec.WallName(w).assign("W" + std::to_string(w));
    rec.WallHeight(w) = 2.5f;
    rec.SystemRowWall(w) = w;
    rec.SystemRowFlag1(w) = 1;
  }
  rec.SetPrintOption(8, 1);
  rec.SetPrintOption(10, 1);
  return rec;
}

// The result file of the kernel for the keyword text of a design case.
inline std::string KernelFile(const std::string& keywordFile) {
  std::string text;
  EXPECT_TRUE(ReadFile(kSource + "/masonry/kernel/tests/design_cases/" + keywordFile, text));
  std::string tmpl = (fs::temp_directory_path() / "mwaus-test-XXXXXX").string();
  EXPECT_NE(::mkdtemp(tmpl.data()), nullptr);
  const fs::path dir = tmpl;
  EXPECT_EQ(WriteFileAtomic(dir / "arb1", text), "");
  KernelRun run;
  EXPECT_EQ(run_kernel(run, dir), 0);
  std::string arb8;
  EXPECT_TRUE(ReadFile(dir / "arb8", arb8));
  std::error_code ec;
  fs::remove_all(dir, ec);
  return arb8;
}

inline std::string List(const Mwein& rec, const std::string& file) {
  RARRAY().Assign(file);
  Captured c;
  ResultListWriter(rec, Masks(), c.Sink()).Write();
  return c.Text();
}

// The columns of each field of a row format: where the row changes when only
// that field's value changes between an empty-looking and two full values.
inline std::vector<std::pair<int, int>> FieldSpans(std::string_view format, const std::vector<fmt::Value>& base,
                                            const std::vector<std::pair<fmt::Value, fmt::Value>>& full) {
  auto row = [&](const std::vector<fmt::Value>& v) {
    const fmt::Written w = fmt::Write(format, std::span<const fmt::Value>(v));
    EXPECT_TRUE(w.status.ok()) << format;
    std::string r = w.records.empty() ? std::string() : w.records.front();
    EXPECT_LE(r.size(), 80u) << format;
    r.resize(80, ' ');
    return r;
  };
  const std::string r0 = row(base);
  std::vector<std::pair<int, int>> spans;
  for (std::size_t i = 0; i < base.size(); ++i) {
    int lo = 81, hi = 0;
    for (const fmt::Value& v : {full[i].first, full[i].second}) {
      std::vector<fmt::Value> vs = base;
      vs[i] = v;
      const std::string r = row(vs);
      for (int c = 1; c <= 80; ++c)
        if (r[static_cast<std::size_t>(c - 1)] != r0[static_cast<std::size_t>(c - 1)]) lo = std::min(lo, c), hi = std::max(hi, c);
    }
    spans.emplace_back(lo, hi);
  }
  return spans;
}

}  // namespace vx::masonry::list_test
