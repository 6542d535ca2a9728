// maskcheck FILE...: checks mask files and reports each fault as
// "file:line: message". Exit status 0 when all files are clean, 1 when a
// rule is broken or a file cannot be opened, 2 for a command line that is
// not understood.
#include <cstdio>
#include <cstring>
#include <string>

#include "runtime/atomic_file.h"
#include "tools/maskcheck/mask_check.h"

namespace {
constexpr const char* kUsage = "usage: maskcheck FILE...\n";
// A mask file holds a few hundred lines of at most 80 characters.
constexpr std::size_t kMaxMaskFile = std::size_t{1} << 20;
}  // namespace

int main(int argc, char** argv) {
  if (argc == 2 && std::strcmp(argv[1], "--help") == 0) {
    std::fputs(kUsage, stdout);
    return 0;
  }
  if (argc < 2) {
    std::fputs(kUsage, stderr);
    return 2;
  }
  int status = 0;
  int faults = 0;
  for (int a = 1; a < argc; ++a) {
    std::string content, reason;
    if (!vx::ReadFile(argv[a], content, &reason, kMaxMaskFile)) {
      std::fprintf(stderr, "maskcheck: cannot open %s: %s\n", argv[a], reason.c_str());
      status = 1;
      continue;
    }
    for (const auto& f : vx::maskcheck::CheckMaskText(content)) {
      std::printf("%s:%d: %s\n", argv[a], f.line, f.message.c_str());
      ++faults;
    }
  }
  if (faults > 0) status = 1;
  std::printf("maskcheck: %d file(s), %d fault(s)\n", argc - 1, faults);
  return status;
}
