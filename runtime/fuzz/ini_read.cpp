// Reads any bytes as an ini file and checks what the programs rely on: the
// text comes back byte for byte, every lookup stays in bounds, and setting
// one key changes no other value.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "runtime/dospath.h"
#include "runtime/ini.h"

namespace {

void Check(bool ok) {
  if (!ok) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const vx::IniFile ini = vx::IniFile::FromText(text);
  Check(ini.text() == text);

  const auto sections = ini.sections();
  for (const auto& s : sections) {
    Check(ini.hasSection(s));
    for (const auto& k : ini.keys(s)) {
      const auto v = ini.get(s, k);
      Check(v.has_value());
      Check(ini.getString(s, k, "x", 5).size() <= 5);
      (void)ini.getInt(s, k, -1);
    }
  }

  // A new key in the first section and a new section: every other value
  // reads as before, and the new ones read as written.
  // (A name with a line end or NUL in it is written with a blank instead,
  // so it cannot be the target.)
  std::string first = "Neu";
  for (const auto& s : sections) {
    if (s.find_first_of(std::string_view("\r\n\0", 3)) == std::string::npos) {
      first = s;
      break;
    }
  }
  for (const std::string& target : {first, std::string("FuzzNeu")}) {
    vx::IniFile changed = ini;
    changed.set(target, "FuzzKey", "1 2");
    const vx::IniFile back = vx::IniFile::FromText(changed.text());
    Check(back.get(target, "FuzzKey") == "1 2");
    for (const auto& s : sections) {
      for (const auto& k : ini.keys(s)) {
        if (vx::SameNameNoCase(s, target) && vx::SameNameNoCase(k, "FuzzKey")) continue;
        Check(back.get(s, k) == ini.get(s, k));
      }
    }
  }
  return 0;
}
