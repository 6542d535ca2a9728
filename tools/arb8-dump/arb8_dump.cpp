// arb8-dump [--summary] ARB8: prints the records of a masonry result file as
// text, one field per line, in file order; with --summary one line per wall
// (status, material, governing segments). Exit status 0; 1 when the file
// cannot be opened or a record of it does not decode (what decodes is still
// printed); 2 for a command line that is not understood.
#include <cstdio>
#include <cstring>
#include <string>

#include "masonry/kernel/arb8_decode.h"
#include "runtime/atomic_file.h"

namespace {

constexpr const char* kUsage = "usage: arb8-dump [--summary] ARB8\n";

// The first line of the dump that names a record which does not decode.
std::string FirstProblem(const std::string& dump) {
  const std::size_t at = dump.find(" does not decode at byte ");
  if (at == std::string::npos) return {};
  const std::size_t from = dump.rfind('\n', at);
  const std::size_t begin = from == std::string::npos ? 0 : from + 1;
  return dump.substr(begin, dump.find('\n', at) - begin);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 2 && std::strcmp(argv[1], "--help") == 0) {
    std::fputs(kUsage, stdout);
    return 0;
  }
  const bool summary = argc == 3 && std::strcmp(argv[1], "--summary") == 0;
  if (argc != 2 && !summary) {
    std::fputs(kUsage, stderr);
    return 2;
  }
  const char* path = argv[argc - 1];
  std::string data, reason;
  if (!vx::ReadFile(path, data, &reason)) {
    std::fprintf(stderr, "arb8-dump: cannot open %s: %s\n", path, reason.c_str());
    return 1;
  }
  const std::string dump = vx::masonry::arb8::DumpArb8(data);
  const std::string text = summary ? vx::masonry::arb8::SummarizeArb8(data) : dump;
  std::fwrite(text.data(), 1, text.size(), stdout);
  if (const std::string problem = FirstProblem(dump); !problem.empty()) {
    std::fprintf(stderr, "arb8-dump: %s: damaged: %s\n", path, problem.c_str());
    return 1;
  }
  return 0;
}
