// arb8-dump ARB8: prints the records of a masonry result file as text, one
// field per line, in file order. Exit code 0, or 2 when the file cannot be read.
#include <cstdio>
#include <string>

#include "masonry/kernel/arb8_decode.h"
#include "runtime/atomic_file.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: arb8-dump ARB8\n");
    return 2;
  }
  std::string data, reason;
  if (!vx::ReadFile(argv[1], data, &reason)) {
    std::fprintf(stderr, "arb8-dump: cannot read %s: %s\n", argv[1], reason.c_str());
    return 2;
  }
  const std::string text = vx::masonry::arb8::DumpArb8(data);
  std::fwrite(text.data(), 1, text.size(), stdout);
  return 0;
}
