// maskcheck FILE...: checks mask files and reports each fault as
// "file:line: message". Exit status 0 when all files are clean, 1 when a
// rule is broken, 2 when a file cannot be read.
#include <cstdio>
#include <string>

#include "runtime/atomic_file.h"
#include "tools/maskcheck/mask_check.h"

namespace {
// A mask file holds a few hundred lines of at most 80 characters.
constexpr std::size_t kMaxMaskFile = std::size_t{1} << 20;
}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: maskcheck FILE...\n");
    return 2;
  }
  int status = 0;
  int faults = 0;
  for (int a = 1; a < argc; ++a) {
    std::string content, reason;
    if (!vx::ReadFile(argv[a], content, &reason, kMaxMaskFile)) {
      std::fprintf(stderr, "%s: cannot be read: %s\n", argv[a], reason.c_str());
      status = 2;
      continue;
    }
    for (const auto& f : vx::maskcheck::CheckMaskText(content)) {
      std::printf("%s:%d: %s\n", argv[a], f.line, f.message.c_str());
      ++faults;
    }
  }
  if (status == 0 && faults > 0) status = 1;
  std::printf("maskcheck: %d file(s), %d fault(s)\n", argc - 1, faults);
  return status;
}
