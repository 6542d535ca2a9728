// maskcheck FILE...: checks mask files and reports each fault as
// "file:line: message". Exit status 0 when all files are clean, 1 when a
// rule is broken, 2 when a file cannot be read.
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>

#include "tools/maskcheck/mask_check.h"

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: maskcheck FILE...\n");
    return 2;
  }
  int status = 0;
  int faults = 0;
  for (int a = 1; a < argc; ++a) {
    std::ifstream in(argv[a], std::ios::binary);
    if (!in) {
      std::fprintf(stderr, "%s: cannot be read\n", argv[a]);
      status = 2;
      continue;
    }
    const std::string content((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    for (const auto& f : vx::maskcheck::CheckMaskText(content)) {
      std::printf("%s:%d: %s\n", argv[a], f.line, f.message.c_str());
      ++faults;
    }
  }
  if (status == 0 && faults > 0) status = 1;
  std::printf("maskcheck: %d file(s), %d fault(s)\n", argc - 1, faults);
  return status;
}
