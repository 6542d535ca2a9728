/*
 * Reads the bars of the current plan, prints them by section and ends the list. Ruausg gathers the
 * bars and passes them to WriteRoundBarSections, which goes over the whole set once per section,
 * prints the bar lines and adds up length and weight per designation on the way. Those sums then
 * give the summary lines and the section total.
 */
#include "mesh/output/round_bar_list.h"

#include <cmath>

#include "mesh/files/position_files.h"
#include "mesh/output/list_frame.h"
#include "mesh/output/mat_list.h"
#include "mesh/quantities.h"
#include "mesh/record.h"
#include "project/printlist.h"
#include "project/records.h"
#include "runtime/fformat.h"

namespace vx::mesh {

namespace {

void Control(std::int32_t code, std::int32_t value) {
  std::int32_t r = 0;
  project::Zeilzn(code, value, r, 1, " ");
}

std::string Written(std::string_view format, std::initializer_list<fmt::Value> values) {
  const auto w = fmt::Write(format, values);
  return w.records.empty() ? std::string() : w.records.front();
}

void Line(std::string s) {
  s.resize(66, ' ');
  Fnwz6(66, s);
}

std::int32_t Nint(double v) { return static_cast<std::int32_t>(std::lround(v)); }

int SectionOf(const RoundBar& b) {
  const std::int32_t g = Nint(b.c[2]);
  return g == 2 || g == 3 ? g : 1;
}

struct Entry {
  Text<12> designation;
  float order = 0;
  float length = 0;
  double weight = 0;
};

}  // namespace

// An odd rest puts the extra blank on the right: "ABCD" leaves 7, so 3 blanks go before it and 4
// after. A designation of 12 characters loses its last.
std::string RoundBarDesignation(std::string_view designation) {
  std::string d(Trimmed(designation.substr(0, std::min<std::size_t>(designation.size(), 12))));
  if (d.size() >= 11) return d.substr(0, 11);
  const std::size_t left = (11 - d.size()) / 2;
  return std::string(left, ' ') + d + std::string(11 - left - d.size(), ' ');
}

void WriteRoundBarSections(const std::vector<RoundBar>& bars, const std::array<std::string, 3>& grades,
                           float executions) {
  std::array<int, 3> counts{};
  for (const RoundBar& b : bars) ++counts[static_cast<std::size_t>(SectionOf(b) - 1)];
  bool written = false;
  for (int g = 1; g <= 3; ++g) {
    if (counts[static_cast<std::size_t>(g - 1)] == 0) continue;
    // The gap comes before each section after the first printed one, so a plan that uses only
    // section 3 starts without it.
    if (written) {
      Fnwz6(1, " ");
      Fnwz6(1, " ");
      Control(9, 6);
    }
    written = true;
    // As many entries as a plan has bars.
    std::vector<Entry> entries;
    std::int32_t status = 0;
    PrintSteelGradeLine(ListText(214, "RUNDSTAHLLISTE", 17), grades[static_cast<std::size_t>(g - 1)], status);
    Control(13, 0);
    Line(ListText(212, "Pos.     St\x81" "ck  Durchmesser     L\x84nge Ges.-L\x84nge           Gewicht", 66));
    Line(ListText(215, "                (Zeichen/mm)     (m)       (m)   (kg/m)       (kg)", 66));
    Fnwz6(1, " ");
    Control(14, 0);
    for (const RoundBar& b : bars) {
      if (!(b.c[1] >= 0.9f) || b.designation.blank() || Nint(b.c[2]) != g) continue;
      const float length = b.c[1] * b.c[3];
      // push_back may move the entries, so the pointer is looked up anew for each bar and taken
      // again after an insert.
      Entry* e = nullptr;
      for (Entry& x : entries)
        if (x.designation == b.designation) e = &x;
      if (!e) {
        entries.push_back(Entry{b.designation, b.c[6], 0, 0});
        e = &entries.back();
      }
      // Ten bars of 2.5 m at 0.888 kg/m give a length of 25 m and a product of 22.2 kg. The bar
      // line and the sums use the same w.
      const double w = Stafun(b.c[4] * length, 2);
      // A bar with a position below 1 gets no line, yet it still counts in the sums below.
      if (b.c[0] >= 1 && b.c[1] >= 1) {
        const std::string d = RoundBarDesignation(b.designation.view());
        // Both formats give the position eight characters, so the columns after it line up for
        // whole and fractional positions.
        if (IsWhole(b.c[0]))
          Line(Written("(I4,4X,I6,2X,A11,1X,F9.2,1X,F9.2,1X,F7.3,1X,F10.2)",
                       {Nint(b.c[0]), Nint(b.c[1]), std::string_view(d), b.c[3], length, b.c[4], w}));
        else
          Line(Written("(F7.2,1X,I6,2X,A11,1X,F9.2,1X,F9.2,1X,F7.3,1X,F10.2)",
                       {b.c[0], Nint(b.c[1]), std::string_view(d), b.c[3], length, b.c[4], w}));
      }
      e->length += length;
      e->weight += w;
    }
    Control(15, 1);
    Fnwz6(1, " ");
    Fnwz6(1, " ");
    Control(9, 3);
    Control(13, 0);
    Line(ListText(213, "Durchmesser (mm)        Gesamtl\x84nge (m)         Gesamtgewicht (kg)", 66));
    Fnwz6(1, " ");
    Control(14, 0);
    // Neighbours swap only when strictly out of order, so equal order numbers keep the order in
    // which they were met; 12, 8, 10 becomes 8, 10, 12 in the first pass.
    for (std::size_t pass = 1; pass < entries.size(); ++pass)
      for (std::size_t k = 0; k + 1 < entries.size(); ++k)
        if (entries[k + 1].order < entries[k].order) std::swap(entries[k], entries[k + 1]);
    double total = 0;
    for (const Entry& e : entries) {
      if (e.length == 0) continue;
      Line(Written("(A12,12X,F15.2,12X,F15.2)", {e.designation.view(), e.length, e.weight}));
      total += e.weight;
    }
    Control(15, 1);
    // The lines above are for one execution; the executions enter only here.
    PrintTotalWeight(total * executions, status);
  }
}

void Ruausg() {
  Stahlco& r = SharedRecord();
  PlanRecord plan;
  std::int32_t status = 0;
  Plansl(1, status, plan);
  r.Executions = plan.ausf < 1.0f ? 1.0f : plan.ausf;
  std::vector<RoundBar> bars;
  if (status == 0) {
    // The table is held column by column: value c of bar i is at c * kMaxRoundBars + i.
    std::vector<float> table(static_cast<std::size_t>(kMaxRoundBars) * kRoundBarColumns, 0.0f);
    std::array<Text<12>, kMaxRoundBars> names;
    int count = plan.ianz;
    float extra = 0;
    Text<50> text;
    int s = 0;
    Rundlo(s, extra, count, kMaxRoundBars, table.data(), names.data(), text);
    if (s == 0) {
      for (int i = 0; i < count && i < kMaxRoundBars; ++i) {
        RoundBar b;
        for (int c = 0; c < kRoundBarColumns; ++c)
          b.c[static_cast<std::size_t>(c)] = table[static_cast<std::size_t>(c) * kMaxRoundBars + i];
        b.designation = names[static_cast<std::size_t>(i)];
        bars.push_back(b);
      }
    }
  }
  std::int32_t s = 0;
  Rumad(s, 0);
  // After a failed read bars is empty: no section is printed, but the list still ends through
  // EndList.
  WriteRoundBarSections(bars, {plan.str[0].str(), plan.str[1].str(), plan.str[2].str()}, r.Executions);
  Control(2, 0);
  EndList(0, 0);
}

}  // namespace vx::mesh
