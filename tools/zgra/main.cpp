// zgra GLYPHS OUT: writes the stroke font file OUT from the glyph source.
#include <cstdio>
#include <filesystem>
#include <string>

#include "runtime/atomic_file.h"
#include "tools/zgra/glyph_source.h"

// Reads the glyph source, builds the tables and writes the font, stopping at the first failure, so
// a source that does not build leaves OUT untouched. Wrong usage exits with 2, later failures with
// 1.
int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: zgra GLYPHS OUT\n");
    return 2;
  }
  std::string source, reason;
  if (!vx::ReadFile(argv[1], source, &reason)) {
    std::fprintf(stderr, "zgra: %s: %s\n", argv[1], reason.c_str());
    return 1;
  }
  vx::zgra::FontTables t;
  std::string error;
  if (!vx::zgra::BuildFont(source, t, &error)) {
    std::fprintf(stderr, "zgra: %s: %s\n", argv[1], error.c_str());
    return 1;
  }
  const std::filesystem::path out = argv[2];
  std::error_code ec;
  // A bare file name has no parent to create. The error_code overload reports through ec instead
  // of throwing; the write's result decides the exit code.
  if (out.has_parent_path()) std::filesystem::create_directories(out.parent_path(), ec);
  if (std::string why = vx::WriteFileAtomic(out, vx::zgra::FontFileBytes(t)); !why.empty()) {
    std::fprintf(stderr, "zgra: %s: %s\n", argv[2], why.c_str());
    return 1;
  }
  return 0;
}
