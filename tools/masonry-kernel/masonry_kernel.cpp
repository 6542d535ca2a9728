// masonry-kernel KEYWORDS ARB8: the command-line test driver of the masonry
// kernel. Runs the kernel on the keyword text KEYWORDS in a fresh temporary
// work directory and writes the result file to ARB8. Exit code 0 for kernel
// status 0; 1 for status -1 (input the kernel refuses) and for a file that
// cannot be opened or written; 2 for a command line not understood. Prints
// the kernel's status texts, its error record (with the message of a keyword
// error) and every wall's status record that is not all zero.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

#include "masonry/kernel/arb8_decode.h"
#include "masonry/kernel/driver.h"
#include "runtime/atomic_file.h"
#include "runtime/text.h"

namespace fs = std::filesystem;
using namespace vx::masonry;

namespace {

constexpr const char* kUsage = "usage: masonry-kernel KEYWORDS ARB8\n";

int Fail(const std::string& message) {
  std::fprintf(stderr, "masonry-kernel: %s\n", message.c_str());
  return 1;
}

// A fresh directory below the system's temporary directory.
bool MakeWorkDir(fs::path& dir, std::string& reason) {
  std::string tmpl = (fs::temp_directory_path() / "masonry-kernel-XXXXXX").string();
  if (!::mkdtemp(tmpl.data())) {
    reason = std::error_code(errno, std::generic_category()).message();
    return false;
  }
  dir = tmpl;
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 2 && std::string(argv[1]) == "--help") {
    std::fputs(kUsage, stdout);
    return 0;
  }
  if (argc != 3) {
    std::fputs(kUsage, stderr);
    return 2;
  }
  const fs::path keywords = argv[1];
  const fs::path result = argv[2];
  std::string text, reason;
  if (!vx::ReadFile(keywords, text, &reason)) return Fail("cannot open " + keywords.string() + ": " + reason);
  fs::path dir;
  if (!MakeWorkDir(dir, reason)) return Fail("cannot make a work directory: " + reason);
  struct Cleanup {
    fs::path dir;
    ~Cleanup() {
      std::error_code ec;
      fs::remove_all(dir, ec);
    }
  } cleanup{dir};
  if (const std::string why = vx::WriteFileAtomic(dir / "arb1", text); !why.empty())
    return Fail("cannot write " + (dir / "arb1").string() + ": " + why);

  KernelRun run;
  run.status = [](const StatusText& first, const StatusText& second) {
    std::printf("status: %s | %s\n", vx::Cp850ToUtf8(first.view()).c_str(),
                vx::Cp850ToUtf8(second.view()).c_str());
  };
  // The design reports the materials it tries through the same sink.
  run.steps = production_steps(run.status);
  const std::int16_t status = run_kernel(run, dir);
  std::printf("kernel status: %d\n", status);
  std::printf("error record: %d %d %d %d\n", run.error.error_class, run.error.check_number,
              run.error.error_detail, run.error.extra_value);
  if (run.error.check_number == 1)
    std::printf("message: %s\n", vx::Cp850ToUtf8(input_error_text(run.error)).c_str());
  std::string arb8;
  if (!vx::ReadFile(work_file(dir, "arb8"), arb8, &reason))
    return Fail("the kernel left no arb8: " + reason);
  // The walls whose status record holds a finding or an error.
  arb8::FileHeader header;
  if (arb8.size() >= static_cast<std::size_t>(arb8::kHeaderSize) && arb8::DecodeAt(arb8, 0, header)) {
    for (int i = 0; i < header.wall_count && i < arb8::kMaxWalls; ++i) {
      const arb8::WallStatusRecord& w = header.status[static_cast<std::size_t>(i)];
      if (w == arb8::WallStatusRecord{}) continue;
      std::printf("wall %d status record: %d %d %d %d\n", i + 1, w.result_code, w.error_class, w.error_group,
                  w.error_detail);
    }
  }
  if (const std::string why = vx::WriteFileAtomic(result, arb8); !why.empty())
    return Fail("cannot write " + result.string() + ": " + why);
  return status == 0 ? 0 : 1;
}
