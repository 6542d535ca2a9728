// Number pictures and the small comparisons of the checks, drawings and
// lists.
//
// A picture is a text in which a run of "#" characters, with a decimal point
// among them, marks where a number goes: the run that begins at the first
// "#". The characters before and after the run are left as they are. A mask
// step builds the picture from the format text it gives the field editor:
//   picture = Susing("f6.2"); Using(6, picture, value);
// and then shows the first six characters of the picture.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace vx::input {

// The picture of a format text of four characters such as "f6.2": character
// 2 is the width w, character 4 the decimals d (one digit each). The result
// has w characters: "#" everywhere, "." at position w - d when d is above 0
// ("###.##" for "f6.2", "###" for "f3.0"). A width that is no digit gives an
// empty picture; decimals that leave no room before the point give no point.
std::string Susing(std::string_view format);

// Writes value into the picture, within its first n characters: the run of
// "#" and "." characters from the first "#" is edited as F (with a point) or
// as I (the value cut toward zero) of the run's width; a units zero is put
// before the point where the edit leaves a blank or a lone "-" there. A value
// too wide for the run shows asterisks over the run. Nothing is written when
// there is no "#". n is taken as at most the picture's size.
void Using(int n, std::span<char> picture, float value);

// Sign with tolerance: 0 when the magnitude of x is below 1e-5 (as a
// four-byte real), else 1 for a positive and -1 for a negative x. A value
// that is not a number gives 0.
int Ird(float x);

// 1 when a equals b, else 0.
int Irr(std::int32_t a, std::int32_t b);

// Does the name match the pattern? Within the first n characters of each
// (a missing character counts as blank), "*" stands for any run of
// characters and "?" for any one character. Lengths are trimmed lengths.
// The literal run after the last "*" of a pattern without a trailing "*" is
// matched at the end of the name, also over characters that an earlier part
// of the pattern matched: "A*ABC" matches "ABC". A blank pattern matches
// only a blank name; "*" matches every name.
bool wildcard(int n, std::string_view name, std::string_view pattern);

}  // namespace vx::input
