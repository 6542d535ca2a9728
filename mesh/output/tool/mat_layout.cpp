// mat-layout FIXTURE: lays out the pieces of a layout fixture on its stock
// mats as the cutting sketch does and prints the sheet plan.
#include <cstdio>
#include <string>

#include "mesh/output/layout.h"
#include "runtime/atomic_file.h"

int main(int argc, char** argv) {
  if (argc != 2 || std::string(argv[1]) == "--help") {
    std::fprintf(stderr, "Aufruf: mat-layout DATEI\n  legt die Stücke der Datei auf die Lagermatten und gibt den Schneideplan aus\n");
    return argc == 2 ? 0 : 2;
  }
  std::string text;
  std::string reason;
  if (!vx::ReadFile(argv[1], text, &reason)) {
    std::fprintf(stderr, "mat-layout: %s kann nicht gelesen werden: %s\n", argv[1], reason.c_str());
    return 1;
  }
  vx::mesh::LayoutFixture f;
  std::string error;
  if (!vx::mesh::ParseLayoutFixture(text, f, error)) {
    std::fprintf(stderr, "mat-layout: %s: %s\n", argv[1], error.c_str());
    return 1;
  }
  std::fputs(vx::mesh::DumpSheetPlan(vx::mesh::LayOutSheets(f.series, f.pieces, f.specialLengths)).c_str(), stdout);
  return 0;
}
