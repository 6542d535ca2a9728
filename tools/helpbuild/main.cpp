// helpbuild OUTDIR SOURCE...: builds "<key>.num" and "<key>.hlp" in OUTDIR
// from each help source "<key>.txt". Exits 1 with the findings on stderr
// when a source is refused; nothing is written for a refused source.
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include "runtime/atomic_file.h"
#include "tools/helpbuild/help_build.h"

int main(int argc, char** argv) {
  if (argc < 3) {
    std::cerr << "usage: helpbuild OUTDIR SOURCE...\n";
    return 2;
  }
  const std::filesystem::path outDir = argv[1];
  int rc = 0;
  for (int i = 2; i < argc; ++i) {
    const std::filesystem::path src = argv[i];
    const std::string key = src.stem().string();
    std::vector<std::string> findings;
    if (key.empty() || key.size() > 9 || key.find(' ') != std::string::npos) {
      findings.push_back(src.string() + ":0: help key must be 1 to 9 characters without a blank");
    }
    std::string data, reason;
    if (findings.empty() && !vx::ReadFile(src, data, &reason))
      findings.push_back(src.string() + ":0: cannot read: " + reason);
    vx::helpbuild::HelpSet set;
    if (findings.empty()) set = vx::helpbuild::BuildHelpSet(data, src.string(), findings);
    if (findings.empty()) {
      std::error_code ec;
      std::filesystem::create_directories(outDir, ec);
      for (const auto& [name, bytes] : {std::pair{key + ".num", &set.index}, std::pair{key + ".hlp", &set.text}}) {
        const std::string err = vx::WriteFileAtomic(outDir / name, *bytes);
        if (!err.empty()) findings.push_back((outDir / name).string() + ":0: cannot write: " + err);
      }
    }
    for (const auto& f : findings) std::cerr << f << '\n';
    if (!findings.empty()) rc = 1;
  }
  return rc;
}
