// arb8-dump [--summary] ARB8: prints the records of a masonry result file as
// text, one field per line, in file order; with --summary one line per wall
// (status, material, governing segments). Exit code 0; 1 when a record of
// the file does not decode (the file is damaged; the dump names the record);
// 2 when the file cannot be read.
#include <cstdio>
#include <cstring>
#include <string>

#include "masonry/kernel/arb8_decode.h"
#include "runtime/atomic_file.h"

int main(int argc, char** argv) {
  const bool summary = argc == 3 && std::strcmp(argv[1], "--summary") == 0;
  if (argc != 2 && !summary) {
    std::fprintf(stderr, "usage: arb8-dump [--summary] ARB8\n");
    return 2;
  }
  const char* path = argv[argc - 1];
  std::string data, reason;
  if (!vx::ReadFile(path, data, &reason)) {
    std::fprintf(stderr, "arb8-dump: cannot read %s: %s\n", path, reason.c_str());
    return 2;
  }
  const std::string text =
      summary ? vx::masonry::arb8::SummarizeArb8(data) : vx::masonry::arb8::DumpArb8(data);
  std::fwrite(text.data(), 1, text.size(), stdout);
  if (!summary && text.find(" does not decode at byte ") != std::string::npos) {
    std::fprintf(stderr, "arb8-dump: %s: the file is damaged: a record does not decode\n", path);
    return 1;
  }
  return 0;
}
