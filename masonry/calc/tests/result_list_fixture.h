// The helpers of the result list's tests: the masks of the suite's
// "mwaus.msk", a list sink that keeps what the print list would receive,
// result files built word by word or run by the kernel, and the columns of
// the fields of a row format.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "masonry/calc/keyword_writer.h"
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

// The result file of the kernel for a keyword text.
inline std::string KernelFileOfText(const std::string& text) {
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

// The result file of the kernel for the keyword text of a design case.
inline std::string KernelFile(const std::string& keywordFile) {
  std::string text;
  EXPECT_TRUE(ReadFile(kSource + "/masonry/kernel/tests/design_cases/" + keywordFile, text));
  return KernelFileOfText(text);
}

// The result file of the kernel for the keyword text that the calculation
// writes from an input record.
inline std::string KernelFileOf(Mwein rec) {
  std::string data;
  EXPECT_TRUE(ReadFile(kSource + "/suite/p1w/mwaus.msk", data));
  const std::vector<std::string> lines = SplitTextLines(data);
  const KeywordText text =
      WriteKeywordText(rec, KeywordMasks{MaskTextLines(lines, kKeywordMask), MaskTextLines(lines, kWallBlockMask)}, {});
  EXPECT_TRUE(text.ok) << text.message;
  return KernelFileOfText(text.text);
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
    EXPECT_TRUE(w.status.ok()) << format << ": " << w.status.message();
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

// One wall built word by word: the header, the wall block at byte 124 (count
// word 52, entries from word 53), the WallSummary after the entries, and the
// records from word 1000 on, each where its entry points.
class WallFile {
 public:
  WallFile(int segments, int cuts, int m) : n_(segments), k_(cuts), m_(m), f_(12000) {
    f_.Halves(1, 1, static_cast<std::int16_t>(m)).Set(22, 124);
    f_.Halves(52, static_cast<std::int16_t>(n_), static_cast<std::int16_t>(k_));
    f_.Halves(P() + 2, static_cast<std::int16_t>(m), 0);
    // An empty PlateLoadList: the wall was designed.
    f_.Set(static_cast<std::size_t>(P()), 4 * 11000);
  }
  std::int64_t P() const { return 52 + n_ + k_ + 8; }
  std::int64_t G() const { return P() + 26; }
  // The entry e of the block points at word w (the word before the record).
  void Entry(int e, std::int64_t w) { f_.Set(static_cast<std::size_t>(53 + e), static_cast<std::uint32_t>(4 * w)); }
  std::int64_t Alloc(std::int64_t words) {
    const std::int64_t at = next_;
    next_ += words + 1;
    return at;
  }
  // Segment t (from 1): start x, length, support code (stored), strips of
  // width length / strips; every strip table entry -1.
  std::int64_t Segment(int t, float x, float length, int code = 0, int strips = 1) {
    const std::int64_t S = Alloc(8 + 70 * m_ * strips + 30);
    Entry(k_ + 3 + t - 1, S);
    f_.Real(W(S + 1), x).Real(W(S + 2), length).Real(W(S + 3), 2.0f);
    f_.Halves(W(S + 4), static_cast<std::int16_t>(code), static_cast<std::int16_t>(strips));
    f_.Real(W(S + 5), length / static_cast<float>(strips)).Real(W(S + 7), length);
    for (int w = 1; w <= 30; ++w) f_.Halves(W(X(S, strips) + w), -1, -1);
    strips_[t] = strips;
    seg_[t] = S;
    return S;
  }
  std::int64_t X(std::int64_t S, int strips) const { return S + 8 + 70 * m_ * strips; }
  std::int64_t R(int t, int s, int c) const { return seg_[t] + 8 + 70 * ((s - 1) * m_ + (c - 1)); }
  // The strip (from 1) of combination c in the group at offset g of segment t.
  void Strip(int t, int g, int c, int s) {
    const std::size_t w = W(X(seg_[t], strips_[t]) + g + (c + 1) / 2);
    const std::uint32_t old = f_.Get(w), e = static_cast<std::uint16_t>(s - 1);
    f_.Set(w, c % 2 == 1 ? (old & 0xffff0000u) | e : (old & 0xffffu) | (e << 16));
  }
  // The IntervalList: per item its start, length and five values, the same
  // for every combination but the first value times the combination.
  void Intervals(const std::vector<std::array<float, 7>>& items) {
    const std::int64_t L = Alloc(1 + static_cast<std::int64_t>(items.size()) * m_ * 7);
    Entry(k_ + 6 + n_, L);
    f_.Halves(W(L + 1), static_cast<std::int16_t>(items.size()), static_cast<std::int16_t>(items.size()));
    for (std::size_t i = 0; i < items.size(); ++i)
      for (int c = 1; c <= m_; ++c) {
        const std::int64_t Q = L + 1 + static_cast<std::int64_t>(i) * m_ * 7 + (c - 1) * 7;
        for (int v = 0; v < 7; ++v) f_.Real(W(Q + 1 + v), items[i][static_cast<std::size_t>(v)] * (v == 2 ? c : 1));
      }
  }
  // Cut record i (from 1) at a depth: points x with the load at the start
  // and the end of the interval to the next point, the same for every
  // combination.
  std::int64_t Cut(int i, float depth, const std::vector<std::array<float, 3>>& points) {
    const std::int64_t U = Alloc(2 + 13 * static_cast<std::int64_t>(points.size()));
    Entry(i - 1, U);
    const auto c = static_cast<std::int16_t>(points.size());
    f_.Real(W(U + 1), depth).Halves(W(U + 2), c, c);
    for (std::size_t q = 0; q < points.size(); ++q) {
      const std::int64_t at = U + 3 + 13 * static_cast<std::int64_t>(q);
      f_.Real(W(at), points[q][0]);
      for (int j = 0; j < 6; ++j) f_.Real(W(at + 1 + 2 * j), points[q][1]).Real(W(at + 2 + 2 * j), points[q][2]);
    }
    return U;
  }
  // Level record i (1 head, 2 middle, 3 foot): strips start, width, value.
  void Level(int i, float depth, const std::vector<std::array<float, 3>>& strips) {
    const std::int64_t V = Alloc(2 + 8 * static_cast<std::int64_t>(strips.size()));
    Entry(k_ + i - 1, V);
    const auto c = static_cast<std::int16_t>(strips.size());
    f_.Real(W(V + 1), depth).Halves(W(V + 2), c, c);
    for (std::size_t s = 0; s < strips.size(); ++s) {
      const std::int64_t at = V + 3 + 8 * static_cast<std::int64_t>(s);
      f_.Real(W(at), strips[s][0]).Real(W(at + 1), strips[s][1]);
      for (int j = 0; j < 6; ++j) f_.Real(W(at + 2 + j), strips[s][2]);
    }
  }
  Words& words() { return f_; }
  static std::size_t W(std::int64_t w) { return static_cast<std::size_t>(w); }

 private:
  int n_, k_, m_;
  Words f_;
  std::int64_t next_ = 1000;
  std::array<int, 51> strips_{};
  std::array<std::int64_t, 51> seg_{};
};

// The rows of the first table after the line that holds heading (between
// its control records 14 and 15).
inline std::vector<std::string> TableRows(const std::string& list, std::string_view heading) {
  std::vector<std::string> rows;
  const std::size_t at = list.find(heading);
  if (at == std::string::npos) return rows;
  bool in = false;
  for (const std::string& l : SplitTextLines(list.substr(at))) {
    if (l == "#14,0,") in = true;
    else if (l == "#15,0,") break;
    else if (in) rows.push_back(l);
  }
  return rows;
}

// The fields of a row from index from on, as numbers ('*' parts them too).
inline std::vector<double> Numbers(const std::string& row, std::size_t from) {
  std::vector<double> out;
  std::string cur;
  for (std::size_t i = from; i <= row.size(); ++i) {
    const char ch = i < row.size() ? row[i] : ' ';
    if (ch == ' ' || ch == '*') {
      if (!cur.empty()) out.push_back(std::stod(cur));
      cur.clear();
    } else {
      cur += ch;
    }
  }
  return out;
}

inline Mwein OnlySwitches(std::initializer_list<int> on, int walls = 1) {
  Mwein rec = SystemInput(walls);
  rec.SetPrintOption(10, 0);
  for (int k : on) rec.SetPrintOption(k, 1);
  return rec;
}

}  // namespace vx::masonry::list_test
