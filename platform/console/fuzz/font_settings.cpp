// The font settings of the suite ini: the text font "Font_32" of each
// resolution class's section, as the window set-up reads it, taken apart by
// the font description's parser.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "platform/console/surface.h"
#include "runtime/ini.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const vx::IniFile ini = vx::IniFile::FromText(std::string(reinterpret_cast<const char*>(data), size));
  for (const char* section : {"EGAFont", "VGAFont", "SVGAFont", "XRESFont", "ZRESFont"}) {
    const std::string font = ini.getString(section, "Font_32", "t'Terminal'h8w8b", 20);
    vx::console::FontSpec spec;
    if (vx::console::ParseFontSpec(font, spec) && (spec.height <= 0 || spec.width < 0)) std::abort();
  }
  return 0;
}
