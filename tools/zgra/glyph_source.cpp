/*
 * Turns a text of glyph and stroke lines into the packed tables of a stroke font, and those into
 * the bytes of its file. BuildFont collects all the blocks first, because a "+" glyph depends on
 * the one after it; then it packs the strokes in source order, extends the ranges that run on and
 * checks how each glyph begins and ends. FontFileBytes writes the first, last and stroke tables as
 * separate records in that order.
 */
#include "tools/zgra/glyph_source.h"

#include <sstream>

#include "runtime/seqfile.h"
#include "runtime/text.h"

namespace vx::zgra {

namespace {

constexpr int kMaxStrokes = 1250;

// The line number is kept for the checks that can only run once all blocks are read.
struct Block {
  int line = 0;
  unsigned char code = 0;
  bool runsOn = false;
  std::vector<std::array<int, 3>> strokes;  // pen, dx, dy
};

std::string Fail(int line, const std::string& why) { return "line " + std::to_string(line) + ": " + why; }

// Writes the low byte first whatever the host's order: 258 becomes the bytes 2 and 1.
std::string Record(const std::int16_t* words, std::size_t n) {
  std::string r;
  for (std::size_t i = 0; i < n; ++i) {
    const auto u = static_cast<std::uint16_t>(words[i]);
    r += static_cast<char>(u & 0xFF);
    r += static_cast<char>(u >> 8);
  }
  return r;
}

}  // namespace

// An error met while reading leaves `out` untouched; the checks after that have already reset it,
// so its contents count only when true is returned. `error` may be null.
bool BuildFont(std::string_view source, FontTables& out, std::string* error) {
  auto fail = [&](int line, const std::string& why) {
    if (error) *error = Fail(line, why);
    return false;
  };
  std::vector<Block> blocks;
  std::istringstream in{std::string(source)};
  std::string raw;
  int lineNo = 0;
  while (std::getline(in, raw)) {
    ++lineNo;
    if (const auto h = raw.find_first_not_of(" \t"); h != std::string::npos && raw[h] == '#') continue;
    std::istringstream ws(raw);
    std::vector<std::string> w;
    for (std::string t; ws >> t;) w.push_back(t);
    if (w.empty()) continue;
    if (w[0] == "glyph") {
      if (w.size() < 2 || w.size() > 3 || (w.size() == 3 && w[2] != "+"))
        return fail(lineNo, "a glyph line is \"glyph CHARACTER\" or \"glyph CHARACTER +\"");
      Block b;
      b.line = lineNo;
      b.runsOn = w.size() == 3;
      // Spelled as a word, since a real blank would vanish when the line is split.
      if (w[1] == "space") {
        b.code = ' ';
      } else {
        bool lossy = false;
        const std::string c = Utf8ToCp850(w[1], &lossy);
        // Code 0 is refused because the tables are indexed by code - 1.
        if (lossy || c.size() != 1 || c[0] == '\0')
          return fail(lineNo, "\"" + w[1] + "\" is not one character of code page 850");
        b.code = static_cast<unsigned char>(c[0]);
      }
      for (const Block& o : blocks)
        if (o.code == b.code) return fail(lineNo, "the character of line " + std::to_string(o.line) + " again");
      blocks.push_back(b);
      continue;
    }
    if (blocks.empty()) return fail(lineNo, "a stroke before the first glyph line");
    if (w.size() != 3) return fail(lineNo, "a stroke is PEN DX DY");
    int v[3];
    for (int i = 0; i < 3; ++i) {
      try {
        std::size_t used = 0;
        // stoi throws when there are no digits or the number overflows, but accepts "3x"; the
        // length test turns that into a throw too, so one handler reports them all.
        v[i] = std::stoi(w[i], &used);
        if (used != w[i].size()) throw std::invalid_argument("x");
      } catch (...) {
        return fail(lineNo, "\"" + w[i] + "\" is not a number");
      }
    }
    if (v[0] != 0 && v[0] != 1 && v[0] != 2) return fail(lineNo, "pen " + std::to_string(v[0]) + ": 0 or 2 move, 1 draws");
    if (v[1] < -39 || v[1] > 60) return fail(lineNo, "dx " + std::to_string(v[1]) + " outside -39..60");
    if (v[2] < -29 || v[2] > 70) return fail(lineNo, "dy " + std::to_string(v[2]) + " outside -29..70");
    blocks.back().strokes.push_back({v[0], v[1], v[2]});
  }
  out = FontTables{};
  // First 1 and last 0 make an empty range, which is what a character without strokes keeps.
  out.first.fill(1);
  out.last.fill(0);
  for (std::size_t i = 0; i < blocks.size(); ++i) {
    const Block& b = blocks[i];
    // Without strokes in the next glyph there would be no end to run on to.
    if (b.runsOn && (i + 1 == blocks.size() || blocks[i + 1].strokes.empty()))
      return fail(b.line, "\"+\" needs a following glyph with strokes");
    if (b.strokes.empty()) continue;  // a character without strokes
    // Ranges count strokes from 1, hence the - 1 wherever they index the array.
    out.first[b.code - 1] = static_cast<std::int16_t>(out.strokes.size() + 1);
    for (const auto& s : b.strokes) {
      if (out.strokes.size() >= kMaxStrokes) return fail(b.line, "more than 1250 strokes in the font");
      // Pen, dx and dy share one number, the offsets making both parts 0 to 99: pen 1, dx 5, dy -3
      // gives 10000 + 4400 + 26 = 14426. The largest, 29999, still fits 16 bits.
      out.strokes.push_back(static_cast<std::int16_t>(s[0] * 10000 + (s[1] + 39) * 100 + (s[2] + 29)));
    }
    // The glyph's own end for now. The pass below goes backwards so that the next block's end is
    // already final: with A +, B + and C, all three end where C does.
    out.last[b.code - 1] = static_cast<std::int16_t>(out.strokes.size());
  }
  // A range that runs on ends where the next block's range ends.
  for (std::size_t i = blocks.size(); i-- > 0;)
    if (blocks[i].runsOn) out.last[blocks[i].code - 1] = out.last[blocks[i + 1].code - 1];
  for (const Block& b : blocks) {
    const int a = out.first[b.code - 1], e = out.last[b.code - 1];
    if (a > e) continue;
    // Dividing by 10000 gives the pen back, and 1 draws. This runs after the ranges are extended,
    // so a glyph that runs on is judged by the last stroke of the glyph it ends in.
    if (out.strokes[a - 1] / 10000 == 1) return fail(b.line, "the glyph does not begin with a move");
    if (out.strokes[e - 1] / 10000 == 1) return fail(b.line, "the glyph does not end with a move to its advance");
  }
  if (out.strokes.empty()) return fail(lineNo, "the font has no strokes");
  return true;
}

std::string FontFileBytes(const FontTables& t) {
  SeqFileWriter w;
  (void)w.write(Record(t.first.data(), t.first.size()));
  (void)w.write(Record(t.last.data(), t.last.size()));
  if (!t.strokes.empty()) (void)w.write(Record(t.strokes.data(), t.strokes.size()));
  return w.bytes();
}

}  // namespace vx::zgra
