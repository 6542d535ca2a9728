// Small text helpers of the field editors and of the mask-system start-up:
// words of configuration lines, copies and trimmed lengths.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string_view>

namespace vx::input {

// Copies `length` characters of source into target (at most what both hold).
// The first two arguments are not read.
void Lmspr2(std::int32_t unused1, std::int32_t unused2, std::int32_t length, std::string_view source,
            std::span<char> target);

// Writes the value as "(I4)" without its blanks into text from position
// (1-based) on, and moves position past the digits and one more character.
// Digits that would fall beyond the text are not written.
void Lmwbco(std::span<char> text, std::int32_t& position, std::int32_t value);

// From position (1-based) on, within the first `length` characters: skips
// blanks, reads the word up to the next blank as an integer and leaves
// position on the blank after the word. A word that is not an integer, or no
// word at all, gives 0 (and ok false for a word that is not an integer).
void Lmrbco(std::int32_t length, std::string_view text, std::int32_t& position, std::int32_t& value,
            bool* ok = nullptr);

// The length of the first `length` characters without trailing blanks; 1 for
// an all-blank text.
std::int32_t Lmstrl(std::int32_t length, std::string_view text);

// The four take-over masks from a text of digits 0 and 1: digit k of group g
// (groups of 8, at most 32 digits) is bit k - 1 of mask g; digits beyond
// count, and any digit other than 1, are 0.
std::array<std::int32_t, 4> TakeOverMasks(std::string_view digits, std::int32_t count);

}  // namespace vx::input
