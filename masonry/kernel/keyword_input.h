// The keyword text of the wall input ("arb1"), read into the kernel's wall
// model, and the kernel's small helpers: the status line, the linear
// interpolation and the two ascending sorts.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

#include "masonry/kernel/model.h"
#include "runtime/text.h"

namespace vx::masonry {

// Reads the keyword text at path into model. 0: read completely; -1: not,
// and error says why: (1001, 1, reason, line number).
std::int16_t parse_kernel_input(WallModel& model, ErrorRecord& error,
                                const std::filesystem::path& path);
// The same on a text in memory (the reader of the file uses it).
std::int16_t parse_kernel_text(WallModel& model, ErrorRecord& error, std::string_view text);

// The largest magnitude of a real of the keyword text: loads, lengths and
// moduli of a wall lie far below it, and the design's products of such
// values stay finite in single precision.
constexpr float kMaxInputMagnitude = 1.0e6f;

// The reader's error (1001, 1, reason, line) as a CP850 text for the
// engineer: "Zeile 7: Betrag eines Wertes über 1.0E6, nicht bemessbar".
std::string input_error_text(const ErrorRecord& error);

// Free each wall's lists, the wall records and the order list.
void release_input_lists(WallModel& model);
// Free every work record's segments (with their buffers), point loads and
// piers, then the work records.
void release_work_records(WallModel& model);
// Free the seven buffers of the work area (the counts stay).
void release_load_work(WallLoadWork& work);

// The status box of the calculation program: two CP850 texts of 25 bytes.
using StatusText = vx::Text<25>;
using StatusSink = std::function<void(const StatusText& first, const StatusText& second)>;

// Shows "Berechnung läuft" and text (cut or blank-filled to 25 bytes).
void show_kernel_status(const StatusSink& sink, std::string_view text);

// y1 + (y2 - y1)(x - x1)/(x2 - x1); y1 when |x2 - x1| < 1e-6.
float interpolate_linear(float x1, float x2, float y1, float y2, float x);

// Ascending exchange sort: for i, for j >= i, exchange j and i whenever
// value j <= value i. Of equal values the one met last ends up first; the
// codes move with their values.
void sort_with_codes(int n, float* values, std::int16_t* codes);
void sort_values(int n, float* values);

}  // namespace vx::masonry
