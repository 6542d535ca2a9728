/*
 * Moves words and numbers in and out of fixed-length character buffers. Lmwbco and Lmrbco work on
 * a 1-based cursor that the caller holds, so repeated calls walk along one line. Lengths and
 * positions out of range are clamped before a character is touched.
 */
#include "input/mask_text.h"

#include <algorithm>
#include <string>

#include "runtime/fformat.h"
#include "runtime/text.h"

namespace vx::input {

void Lmspr2(std::int32_t, std::int32_t, std::int32_t length, std::string_view source, std::span<char> target) {
  const std::size_t n =
      std::min({static_cast<std::size_t>(std::max(length, 0)), source.size(), target.size()});
  std::copy_n(source.data(), n, target.data());
}

void Lmwbco(std::span<char> text, std::int32_t& position, std::int32_t value) {
  const auto w = fmt::Write("(I4)", {value});
  std::string digits = w.records.empty() ? std::string() : w.records[0];
  // A value too wide for four columns arrives here as asterisks, which this step leaves in place.
  std::erase(digits, ' ');
  std::int32_t p = std::max(position, 1);
  for (char c : digits) {
    if (static_cast<std::size_t>(p) <= text.size()) text[static_cast<std::size_t>(p - 1)] = c;
    ++p;
  }
  // p already stands one past the last digit, so one more leaves a gap column: 640 written from 1
  // ends with position 5.
  position = p + 1;
}

void Lmrbco(std::int32_t length, std::string_view text, std::int32_t& position, std::int32_t& value, bool* ok) {
  value = 0;
  if (ok) *ok = true;
  const std::size_t n = std::min(text.size(), static_cast<std::size_t>(std::max(length, 0)));
  std::size_t i = static_cast<std::size_t>(std::max(position, 1) - 1);
  while (i < n && text[i] == ' ') ++i;
  std::size_t j = i;
  while (j < n && text[j] != ' ') ++j;
  position = static_cast<std::int32_t>(j + 1);
  if (j == i) return;
  const std::string_view word = text.substr(i, j - i);
  std::int32_t v = 0;
  // The format takes the word's own width, "(I2)" for "x4", so the whole word has to be an
  // integer.
  if (fmt::Read("(I" + std::to_string(word.size()) + ")", word, {&v}).ok())
    value = v;
  else if (ok)
    *ok = false;
}

std::int32_t Lmstrl(std::int32_t length, std::string_view text) {
  const std::size_t n = std::min(text.size(), static_cast<std::size_t>(std::max(length, 0)));
  return static_cast<std::int32_t>(TrimmedLength(text.substr(0, n)));
}

std::array<std::int32_t, 4> TakeOverMasks(std::string_view digits, std::int32_t count) {
  std::array<std::int32_t, 4> masks{};
  // The cap of 32 keeps i / 8 within the four masks.
  const std::size_t n = std::min({digits.size(), static_cast<std::size_t>(std::max(count, 0)), std::size_t{32}});
  for (std::size_t i = 0; i < n; ++i)
    if (digits[i] == '1') masks[i / 8] |= 1 << (i % 8);
  return masks;
}

}  // namespace vx::input
