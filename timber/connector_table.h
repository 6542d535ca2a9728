// The connector table of the connector joints: 25 rows (0..24), each with
// the connector letter, the bolt text and its dimensions and load.
#pragma once

#include <array>

namespace vx::timber {

struct ConnectorRow {
  char letter;
  const char* bolt;  // 4 characters, e.g. "M 12"
  float dd;          // size (mm)
  float hd;          // height (mm)
  float t3, r1;      // groove depth terms (mm)
  float r2, r5;      // groove area per face (cm2)
  float e1, t1;      // least member width and thickness, class 1 (cm)
  float e2, t2;      // the same, class 2 (cm)
  float sp;          // spacing along the grain (cm)
  float p;           // permissible load of one connector (kN)
};

inline constexpr int kConnectorRows = 25;
const std::array<ConnectorRow, kConnectorRows>& ConnectorTable();

// The first row whose letter is `letter` and whose size differs from `size`
// by less than 1e-5; -1 when there is none.
int FindConnectorRow(char letter, float size);

}  // namespace vx::timber
