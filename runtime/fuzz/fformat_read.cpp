// Formatted input from a format text and records that come from outside
// (mask lines, hand-over and position files). Input layout: one byte that
// chooses the targets, the format text up to the first line feed, then the
// records, one per line. What was read is written back with the same format.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/fformat.h"
#include "runtime/text.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 1) return 0;
  const unsigned choice = data[0];
  std::string_view rest(reinterpret_cast<const char*>(data) + 1, size - 1);
  const std::size_t nl = rest.find('\n');
  const std::string_view format = rest.substr(0, nl);
  std::vector<std::string> records;
  if (nl != std::string_view::npos) {
    std::string_view body = rest.substr(nl + 1);
    for (;;) {
      const std::size_t e = body.find('\n');
      records.emplace_back(body.substr(0, e));
      if (e == std::string_view::npos) break;
      body = body.substr(e + 1);
    }
  }

  // Up to 8 targets; two bits of the choice byte pick each one's type.
  const std::size_t count = (choice & 7u) + 1;
  std::int32_t ints[8] = {};
  float floats[8] = {};
  double doubles[8] = {};
  vx::Text<8> texts[8];
  std::vector<vx::fmt::Target> targets;
  for (std::size_t k = 0; k < count; ++k) {
    switch ((choice >> (k % 3 * 2 + 2)) & 3u) {
      case 0: targets.emplace_back(&ints[k]); break;
      case 1: targets.emplace_back(&floats[k]); break;
      case 2: targets.emplace_back(&doubles[k]); break;
      default: targets.emplace_back(&texts[k]); break;
    }
  }
  vx::fmt::Format f;
  if (!vx::fmt::Format::Parse(format, f)) return 0;
  const vx::fmt::Status st = vx::fmt::Read(f, records, targets);
  (void)st.message();

  std::vector<vx::fmt::Value> values;
  for (std::size_t k = 0; k < count; ++k) {
    switch ((choice >> (k % 3 * 2 + 2)) & 3u) {
      case 0: values.emplace_back(ints[k]); break;
      case 1: values.emplace_back(floats[k]); break;
      case 2: values.emplace_back(doubles[k]); break;
      default: values.emplace_back(texts[k]); break;
    }
  }
  (void)vx::fmt::Write(f, values);

  std::int32_t line = 0;
  if (!records.empty()) (void)vx::fmt::ReadIntegerLine(records[0], line);
  return 0;
}
