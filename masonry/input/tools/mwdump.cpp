// mwdump ARB1: reads a wall input file as the input and calculation programs
// do and prints its version and every stored element, one line each, in file
// order. A file that cannot be opened, a damaged file or an unknown version
// gives a message on stderr and exit status 1 (the elements read are still
// printed when the file was read); a command line not understood status 2.
#include <cstdio>
#include <cstring>
#include <string>

#include "masonry/input/arb1.h"
#include "runtime/atomic_file.h"
#include "runtime/le.h"
#include "runtime/text.h"

namespace {

using vx::masonry::Arb1Field;

std::string Element(const std::string& data, const Arb1Field& f) {
  std::string out;
  const char* p = data.data() + f.offset;
  if (f.kind == Arb1Field::kBytes) {
    std::string bytes(p, f.length);
    for (char& c : bytes)
      if (static_cast<unsigned char>(c) < 32) c = '.';
    return "\"" + vx::Cp850ToUtf8(bytes) + "\"";
  }
  char buf[32];
  for (std::size_t i = 0; i < f.length; i += 4) {
    if (f.kind == Arb1Field::kInt)
      std::snprintf(buf, sizeof buf, "%d", static_cast<int>(vx::DecodeI32(p + i)));
    else
      std::snprintf(buf, sizeof buf, "%.7g", static_cast<double>(vx::DecodeF32(p + i)));
    if (!out.empty()) out += ' ';
    out += buf;
  }
  return out;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 2 && std::strcmp(argv[1], "--help") == 0) {
    std::fputs("usage: mwdump ARB1\n", stdout);
    return 0;
  }
  if (argc != 2) {
    std::fputs("usage: mwdump ARB1\n", stderr);
    return 2;
  }
  std::string bytes, reason;
  if (!vx::ReadFile(argv[1], bytes, &reason)) {
    std::fprintf(stderr, "mwdump: cannot open %s: %s\n", argv[1], reason.c_str());
    return 1;
  }
  vx::masonry::Mwein rec;
  const vx::masonry::Arb1ReadResult r = vx::masonry::Mauerl(rec, std::string_view(bytes));
  if (!r.ok()) std::fprintf(stderr, "mwdump: %s: %s\n", argv[1], vx::masonry::Arb1ResultText(r).c_str());
  if (!r.recordRead) return 1;
  std::printf("version %d\n", r.version);
  for (int record = 2; record <= 3; ++record) {
    const std::string data = vx::masonry::EncodeArb1Record(rec, vx::masonry::kArb1Version, record);
    for (const Arb1Field& f : vx::masonry::Arb1Layout(vx::masonry::kArb1Version, record))
      std::printf("%s: %s\n", f.name, Element(data, f).c_str());
  }
  return r.ok() ? 0 : 1;
}
