/*
 * Turns the bytes of a stroke font into the tables of a VectorFont and takes single strokes and
 * glyph ranges out of them. A caller finds the path, has the file read and passed on to the
 * parser, then asks for each character's range and decodes the words in it. Loading clears the
 * font first and sets its loaded flag last, so after a failure each glyph range is empty.
 */
#include "screen/vector_font.h"

#include <system_error>
#include <vector>

#include "runtime/atomic_file.h"
#include "runtime/dospath.h"
#include "runtime/seqfile.h"

namespace vx {

// The word is decimal: pen, then two digits each for dx + 39 and dy + 29. 14533 gives pen 1, dx 45
// - 39 = 6 and dy 33 - 29 = 4.
Stroke DecodeStroke(std::int32_t word) {
  Stroke s;
  s.pen = word / 10000;
  s.dx = (word / 100) % 100 - 39;
  s.dy = word % 100 - 29;
  return s;
}

// Needs dx in -39..60 and dy in -29..70; a value beyond that carries into the neighbouring digits.
std::int32_t EncodeStroke(int pen, int dx, int dy) { return pen * 10000 + (dx + 39) * 100 + (dy + 29); }

void GlyphRange(const VectorFont& font, unsigned char code, int& begin, int& end) {
  begin = end = 0;
  if (code < 1 || !font.loaded) return;
  const int a = font.first[code - 1];
  const int b = font.last[code - 1];
  if (a > b || b < 1 || a > font.strokeCount) return;
  // The 1-based inclusive pair becomes half-open: first 5, last 9 gives begin 4, end 9, five
  // strokes.
  begin = (a < 1 ? 1 : a) - 1;
  end = b > font.strokeCount ? font.strokeCount : b;
}

namespace {
std::int16_t Word(const std::string& r, std::size_t i) {
  const auto lo = static_cast<unsigned char>(r[2 * i]);
  const auto hi = static_cast<unsigned char>(r[2 * i + 1]);
  return static_cast<std::int16_t>(static_cast<std::uint16_t>(lo | (hi << 8)));
}
}  // namespace

IoStatus ParseVectorFont(std::string_view bytes, VectorFont& font) {
  font = VectorFont{};
  SeqFileReader reader{std::string(bytes)};
  std::vector<std::string> records;
  std::string rec;
  IoStatus s;
  while (records.size() < 3 && (s = reader.read(rec)).ok()) records.push_back(rec);
  if (!s.ok() && s.code != IoCode::kPastEnd) return s;
  if (records.size() < 2 || records[0].size() < 2 * kFontCodes || records[1].size() < 2 * kFontCodes)
    return IoStatus::Fail(IoCode::kDamaged, "short character table");
  for (std::size_t i = 0; i < kFontCodes; ++i) {
    font.first[i] = Word(records[0], i);
    font.last[i] = Word(records[1], i);
  }
  // Without a third record the font still counts as loaded, with no strokes.
  if (records.size() == 3) {
    const std::size_t n = std::min<std::size_t>(records[2].size() / 2, kFontStrokes);
    for (std::size_t i = 0; i < n; ++i) font.strokes[i] = Word(records[2], i);
    font.strokeCount = static_cast<int>(n);
  }
  font.loaded = true;
  return IoStatus::Ok();
}

IoStatus ReadVectorFontFile(const std::filesystem::path& path, VectorFont& font) {
  font = VectorFont{};
  std::string data, reason;
  if (path.empty() || !ReadFile(path, data, &reason)) {
    std::error_code ec;
    if (path.empty() || !std::filesystem::exists(path, ec)) return IoStatus::Fail(IoCode::kNotFound, reason);
    return IoStatus::Fail(IoCode::kReadFailed, reason);
  }
  return ParseVectorFont(data, font);
}

std::filesystem::path FindFontFile() {
  const auto p = ResolveDosPath("ZGRA.DAT");
  std::error_code ec;
  if (!p || !std::filesystem::is_regular_file(*p, ec)) return {};
  return *p;
}

}  // namespace vx
