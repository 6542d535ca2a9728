/*
 * Lays out rectangular pieces on stock mats and returns the sheets to cut together with the pieces
 * that raised a message. LayOutSheets goes through the stock rows, gathers matching pieces in
 * rounds of limited size, sorts them longest first and hands them to Layout. Layout fills one
 * sheet at a time with strips, the free width beside them and the remaining length, and adds it to
 * the plan. Pieces are passed as pointers into one working copy, so a quantity booked in one place
 * is seen everywhere else. The functions at the end give text output, an area estimate and a
 * reader for fixtures.
 */
#include "mesh/output/layout.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <sstream>

#include "runtime/text.h"

namespace vx::mesh {

namespace {

// INT of the run-time kit: toward zero.
float Int(float v) { return std::trunc(v); }

// The pieces of one round and the sheet being laid out.
class Layout {
 public:
  Layout(const StockRow& row, bool special, SheetPlan& plan)
      : row_(row), flag_(special), plan_(plan) {}

  // Starts a new sheet with piece k until its quantity is used up; later pieces may already have
  // been consumed as filling. The loop ends because at least one piece fits across the stock
  // width, so each sheet lowers the quantity. The width check in LayOutSheets guarantees this.
  void Run(std::vector<LayoutPiece*>& pieces) {
    p_ = pieces;
    const std::size_t n = p_.size();
    for (std::size_t k = 0; k < n; ++k) {
      while (p_[k]->quantity > 0) LayOutSheet(k);
    }
  }

 private:
  float SL() const { return row_.length; }
  float SW() const { return row_.width; }
  float SP() const { return flag_ ? row_.special : 0.0f; }

  Sheet& Current() { return current_; }

  void Record(std::size_t i, float across, float along, float offsetAlong, float offsetAcross,
              bool turned = false) {
    // j_ is the next free strip, counted from 1. There is no bound check here, so callers must
    // make sure that j_ is not above kStripsPerSheet.
    SheetStrip& s = current_.strips[static_cast<std::size_t>(j_ - 1)];
    s.position = p_[i]->position;
    s.length = turned ? p_[i]->width : p_[i]->length;
    s.width = turned ? p_[i]->length : p_[i]->width;
    s.countAcross = across;
    s.countAlong = along;
    s.offsetAlong = offsetAlong;
    s.offsetAcross = offsetAcross;
    ++j_;
  }

  // The fit rule of the next strip; a piece that does not fit sets the
  // remaining length to what the special length leaves.
  bool Fits(std::size_t K) {
    const float len = p_[K]->length;
    // A special length shorter than the stock is the limit. With stock 6000, special 5000, used
    // length 3000 and a piece of 2500, the sum 5500 is too long and r_ becomes 2000 for
    // FillLength.
    if (flag_ && SP() > 0 && SP() < SL()) {
      if (len + x_ <= SP()) return true;
      r_ = SP() - x_;
      return false;
    }
    if (len + x_ <= SL()) return true;
    if (flag_) {
      // Reached when the special length is not below the stock length, so a longer special mat can
      // still take the piece.
      if (len + x_ <= SP()) return true;
      r_ = SP() - x_;
    }
    return false;
  }

  void LayOutSheet(std::size_t k) {
    const std::size_t n = p_.size();
    std::size_t K = k;
    j_ = 1;
    x_ = 0;
    r_ = 0;
    while (true) {
      // A strip of piece K across the stock mat.
      y_ = 0;
      // No strip is left for another piece, so the sheet is closed with the length set after the
      // previous strip.
      if (j_ > kStripsPerSheet) {
        Close(true);
        return;
      }
      LayoutPiece& piece = *p_[K];
      // Stock width 2300 and piece width 700 give three across; if only two are left, c becomes 2
      // and the free width grows from 200 to 900.
      float c = Int(SW() / piece.width);
      if (piece.quantity < c) c = piece.quantity;
      current_.width = SW();
      Record(K, c, 1, x_, 0);
      y_ = piece.width * c;
      l0_ = piece.length;
      // Must come before the booking below, because FillWidth works out the free width from the
      // quantity that is still open.
      if (SW() - piece.width * c >= kSmallestFill) FillWidth(K);
      // Booking: the full number across counts, also when fewer were placed.
      piece.quantity -= Int(SW() / piece.width);
      if (piece.quantity < 0) piece.quantity = 0;
      x_ += piece.length;
      r_ = SL() - x_;
      current_.designation = row_.designation;
      // Set after every strip, since the loop may end at the strip limit above without reaching
      // the final assignment.
      current_.length = Int(x_);
      // The next strip: the first piece from K on that is left and fits.
      bool found = false;
      // K only moves forward. The used length never shrinks, so a piece that did not fit once
      // cannot fit later as a lengthwise strip on this sheet. The current piece is tried first and
      // may take several strips in a row.
      while (K < n) {
        if (p_[K]->quantity > 0 && Fits(K)) {
          found = true;
          break;
        }
        ++K;
      }
      if (found) continue;
      FillLength();
      // FillLength may have moved x_, so the length is taken again.
      current_.length = Int(x_);
      Close(false);
      return;
    }
  }

  // The free width beside the strip of piece K at used length x.
  void FillWidth(std::size_t K) {
    const std::size_t n = p_.size();
    const LayoutPiece& piece = *p_[K];
    const float c0 = Int(SW() / piece.width);
    // The strip may hold fewer pieces than fit across: with width 2300, pieces of 700 and two
    // left, 900 is free instead of 200.
    float w = piece.quantity < c0 ? SW() - piece.quantity * piece.width : SW() - c0 * piece.width;
    float sw = w;
    float sy = y_;
    // Each filling step starts with the whole strip length for stacking.
    float sl = l0_;
    for (std::size_t i = K + 1; i < n && j_ <= kStripsPerSheet; ++i) {
      LayoutPiece& q = *p_[i];
      if (q.quantity <= 0 || q.width > w) continue;
      float a = Int(w / q.width);
      // a counts the columns in the free width, b the pieces along the strip length. The four
      // cases below depend on how a times b compares with the open quantity.
      const float b = Int(l0_ / q.length);
      if (b <= 0 || a <= 0) continue;
      // Free width 900, strip length 2000 and pieces of 900 by 400 give a 2 and b 2. With five
      // open, four are placed, one stays open, width 100 remains, and Stack gets an area 200 long
      // and 800 wide.
      if (a * b <= q.quantity) {
        // A full block.
        Record(i, a, b, Int(x_), y_);
        sy = y_;
        q.quantity -= a * b;
        w -= q.width * a;
        sl = l0_ - q.length * b;
        sw = q.width * a;
      } else if (q.quantity >= b && q.quantity * q.length <= sl) {
        // A single column.
        Record(i, 1, q.quantity, Int(x_), y_);
        sy = y_;
        w -= q.width;
        sw = q.width;
        sl = l0_ - q.length * q.quantity;
        q.quantity = 0;
        a = 1;
      } else if (std::fmod(q.quantity, b) == 0) {
        // Whole columns.
        a = q.quantity / b;
        Record(i, a, b, Int(x_), y_);
        sy = y_;
        w -= a * q.width;
        q.quantity = 0;
        sl = l0_ - q.length * b;
        sw = q.width * a;
      } else {
        // Columns and a remainder: two strips where the sheet has room for
        // both, else the columns alone (or the remainder alone, when there
        // are no whole columns).
        a = Int(q.quantity / b);
        const bool both = j_ + 1 <= kStripsPerSheet;
        if (a > 0 || both) {
          Record(i, a, b, Int(x_), y_);
          sy = y_;
          q.quantity -= a * b;
          w -= q.width * a;
          sl = l0_ - q.length * b;
          sw = q.width * a;
        }
        if (both || a == 0) {
          // The remainder lies beside the columns just placed, so y_ is moved past them first.
          // With no whole columns a is 0 and it stays where it is.
          y_ += q.width * a;
          Record(i, 1, q.quantity, Int(x_), y_);
          sl = l0_ - q.length * q.quantity;
          q.quantity = 0;
          w -= q.width;
          sy = y_;
          sw = q.width;
          // The columns are already counted in y_, so the advance below must add just the
          // remainder's single column.
          a = 1;
        }
      }
      y_ += q.width * a;
      // sy still holds the start of the block, while y_ has moved on to the next free width.
      Stack(i, sl, sw, sy);
    }
  }

  // Stacks the first shorter piece after i behind the block just placed.
  void Stack(std::size_t i, float sl, float sw, float sy) {
    // Needs at least two free strips and an area no smaller than kSmallestFill in both directions.
    if (sl < kSmallestFill || sw < kSmallestFill || j_ > kStripsPerSheet - 1) return;
    for (std::size_t i2 = i + 1; i2 < p_.size(); ++i2) {
      LayoutPiece& q = *p_[i2];
      if (q.length > sl || q.width > sw || q.quantity <= 0) continue;
      float a2 = Int(sw / q.width);
      float b2 = Int(sl / q.length);
      // If the area holds more than is open, whole columns are taken: two by three with four open
      // becomes one by three, and one piece stays open. With two open, b2 becomes 2 in a single
      // column.
      if (a2 * b2 > q.quantity) {
        if (q.quantity >= b2) {
          a2 = Int(q.quantity / b2);
        } else {
          b2 = q.quantity;
          a2 = 1;
        }
      }
      // The offset is the sheet's used length plus what the block takes: 1000 used, strip length
      // 2000 and 200 free behind the block give 2800.
      Record(i2, a2, b2, Int(l0_ - sl + x_), sy);
      if (a2 * b2 >= q.quantity)
        q.quantity = 0;
      else
        q.quantity -= a2 * b2;
      // One kind of piece is stacked per block; the rest of the area stays empty.
      return;
    }
  }

  // The remaining length filled with pieces turned crosswise.
  void FillLength() {
    // Turning is allowed only if sectionLong is not more than about 0.1 above sectionCross. Equal
    // sections pass, as do two zeros.
    if (row_.sectionLong - 0.1f > row_.sectionCross) return;
    for (std::size_t i = 0; i < p_.size() && j_ <= kStripsPerSheet; ++i) {
      LayoutPiece& q = *p_[i];
      // A turned piece lies with its length across the stock, so that length is checked against
      // the stock width and its width against the remaining length.
      if (q.quantity <= 0 || q.length > SW() || q.length <= q.width || q.width > r_) continue;
      // With 1000 remaining and pieces 400 wide, two are placed one behind the other, 200 remains,
      // and x_ grows by 800.
      float c = Int(r_ / q.width);
      if (q.quantity <= c) c = q.quantity;
      if (c <= 0) continue;
      r_ -= q.width * c;
      q.quantity -= c;
      Record(i, 1, c, Int(x_), 0, true);
      x_ += q.width * c;
    }
  }

  void Close(bool full) {
    std::vector<Sheet>& sheets = plan_.sheets;
    // LayOutSheets later replaces length by the stock length, so the length really used is kept
    // here.
    current_.usedLength = current_.length;
    bool merge = false;
    if (!sheets.empty()) {
      // The comparison is with the last sheet alone. Equal sheets with a different one between
      // them stay separate entries.
      const Sheet& prev = sheets.back();
      // Only sheets of one stock mat can be counted together.
      const bool same = prev.designation == current_.designation && prev.width == current_.width &&
                        (full || prev.length == current_.length);
      merge = same && prev.strips == current_.strips;
    }
    if (merge)
      ++sheets.back().count;
    else
      sheets.push_back(current_);
    current_ = Sheet{};
  }

  const StockRow& row_;
  const bool flag_;
  SheetPlan& plan_;
  std::vector<LayoutPiece*> p_;
  Sheet current_;
  int j_ = 1;
  float x_ = 0, y_ = 0, l0_ = 0, r_ = 0;
};

// Strict ordering by length, then width. It needs sizes that are not NaN, which LayOutSheets
// checks before sorting.
bool Longer(const LayoutPiece* a, const LayoutPiece* b) {
  if (a->length != b->length) return a->length > b->length;
  return a->width > b->width;
}

}  // namespace

// Counts up to the first empty strip. This is enough because Record fills the strips without gaps.
int Sheet::stripCount() const {
  int n = 0;
  while (n < kStripsPerSheet && !strips[static_cast<std::size_t>(n)].empty()) ++n;
  return n;
}

// Rounds positive values to the nearest millimetre: 2.3456 gives 2346.
float ToMillimetres(float metres) { return Int(metres * 1000.0f + 0.5f); }

// Works on a copy, so the caller's pieces keep their quantities. Rows without mat are skipped. For
// each remaining row the pieces are read from the start again, and those already used up drop out
// by their zero quantity.
SheetPlan LayOutSheets(const std::vector<StockRow>& series, const std::vector<LayoutPiece>& input,
                       bool specialLengths) {
  SheetPlan plan;
  std::vector<LayoutPiece> pieces = input;
  for (const StockRow& row : series) {
    if (!row.mat) continue;
    std::size_t start = 0;
    while (true) {
      std::vector<LayoutPiece*> round;
      std::size_t r = start;
      for (; r < pieces.size(); ++r) {
        // The check precedes the use of piece r, so the next round starts with exactly this piece
        // and none is lost.
        if (static_cast<int>(round.size()) == kPiecesPerRound) break;
        LayoutPiece& p = pieces[r];
        if (p.designation != row.designation || !p.mat) continue;
        round.push_back(&p);
      }
      start = r;
      const bool full = static_cast<int>(round.size()) == kPiecesPerRound;
      // Pieces the stock mat cannot give are named and left out.
      std::vector<LayoutPiece*> cut;
      auto name = [&](const LayoutPiece* p, UncutPiece::Reason reason) {
        // A position is named once per designation and reason, even if several pieces or rows lead
        // to the same message.
        const bool named = std::any_of(plan.uncut.begin(), plan.uncut.end(), [&](const UncutPiece& u) {
          return u.position == p->position && u.designation == p->designation && u.reason == reason;
        });
        if (!named) plan.uncut.push_back({p->position, p->designation, reason});
      };
      for (LayoutPiece* p : round) {
        // Written as a negation so that a NaN quantity is skipped as well.
        if (!(p->quantity > 0)) continue;
        if (!std::isfinite(p->length) || !std::isfinite(p->width) || p->length <= 0 || p->width <= 0) {
          name(p, UncutPiece::Reason::kNoSize);
          continue;
        }
        // Run relies on the quantity falling with each sheet. A very large float no longer changes
        // when 1 is subtracted, which is already so at 2 to the power of 25.
        if (p->quantity >= kLargestQuantity) {
          name(p, UncutPiece::Reason::kQuantityTooLarge);
          continue;
        }
        if (p->width > row.width) {
          name(p, UncutPiece::Reason::kWiderThanStock);
          continue;
        }
        const float longest = specialLengths ? std::max(row.length, row.special) : row.length;
        if (p->length > longest) name(p, UncutPiece::Reason::kLongerThanStock);
        cut.push_back(p);
      }
      std::stable_sort(cut.begin(), cut.end(), Longer);
      Layout(row, specialLengths, plan).Run(cut);
      // A full round may have left pieces behind, so another follows; it may be empty and then
      // adds no sheet.
      if (!full) break;
    }
  }
  // The stock length each sheet is cut from, by the first series row of its
  // designation.
  for (Sheet& s : plan.sheets) {
    const auto m = std::find_if(series.begin(), series.end(),
                                [&](const StockRow& r) { return r.designation == s.designation; });
    if (m == series.end()) continue;
    const float SL = m->length, SP = specialLengths ? m->special : 0.0f;
    // The shorter of the two lengths is chosen if the used length fits it. With stock 6000 and
    // special 5000, a used length of 4800 gives 5000 and 5500 gives 6000.
    if (specialLengths && SP < SL)
      s.length = s.usedLength <= SP ? SP : SL;
    else if (!specialLengths)
      s.length = SL;
    else
      s.length = s.usedLength <= SL ? SL : SP;
  }
  return plan;
}

// Whole positions below 100000 are printed without decimals, others with two: 12 and 12.50. The
// size check also keeps the conversion to int in range. The text is CP850, so DumpSheetPlan
// converts it.
std::string UncutPieceLine(const UncutPiece& piece) {
  char pos[32];
  if (piece.position == std::trunc(piece.position) && std::fabs(piece.position) < 1e5f)
    std::snprintf(pos, sizeof pos, "%5d", static_cast<int>(piece.position));
  else
    std::snprintf(pos, sizeof pos, "%8.2f", static_cast<double>(piece.position));
  std::string reason;
  switch (piece.reason) {
    case UncutPiece::Reason::kWiderThanStock: reason = "breiter als die Lagermatte"; break;
    case UncutPiece::Reason::kNoSize: reason = "ohne L\x84nge oder Breite"; break;  // CP850 ä
    case UncutPiece::Reason::kLongerThanStock: reason = "l\x84nger als die Lagermatte"; break;
    case UncutPiece::Reason::kQuantityTooLarge: reason = "St\x81" "ckzahl zu gro\xe1"; break;
  }
  return std::string("Pos.") + pos + "  nicht geschnitten: " + reason;
}

std::string DumpSheetPlan(const SheetPlan& plan) {
  std::ostringstream out;
  char line[200];
  int number = 0;
  for (const Sheet& s : plan.sheets) {
    ++number;
    std::string d = s.designation;
    while (!d.empty() && d.back() == ' ') d.pop_back();
    std::snprintf(line, sizeof line, "sheet %d %s length %.0f used %.0f width %.0f count %d\n", number,
                  d.c_str(), static_cast<double>(s.length), static_cast<double>(s.usedLength),
                  static_cast<double>(s.width), s.count);
    out << line;
    for (int t = 0; t < s.stripCount(); ++t) {
      const SheetStrip& st = s.strips[static_cast<std::size_t>(t)];
      std::snprintf(line, sizeof line, "  strip %d pos %g piece %.0fx%.0f at %.0f/%.0f along %g across %g\n",
                    t + 1, static_cast<double>(st.position), static_cast<double>(st.length),
                    static_cast<double>(st.width), static_cast<double>(st.offsetAlong),
                    static_cast<double>(st.offsetAcross), static_cast<double>(st.countAlong),
                    static_cast<double>(st.countAcross));
      out << line;
    }
  }
  for (const UncutPiece& u : plan.uncut) out << "uncut " << Cp850ToUtf8(UncutPieceLine(u)) << "\n";
  return out.str();
}

// Adds the piece areas per designation and divides by the area of its first usable stock row,
// rounded up. Ten pieces of 2000 by 1000 on stock of 6000 by 2300 give 1.45, so 2 sheets.
// Designations without such a row add nothing.
std::int64_t AreaLowerBound(const std::vector<StockRow>& series, const std::vector<LayoutPiece>& pieces,
                            bool specialLengths) {
  std::map<std::string, double> area;
  for (const LayoutPiece& p : pieces)
    if (p.mat && p.quantity > 0) area[p.designation] += double(p.length) * p.width * std::floor(p.quantity);
  std::int64_t bound = 0;
  for (const auto& entry : area) {
    const std::string& designation = entry.first;
    const double a = entry.second;
    const auto m = std::find_if(series.begin(), series.end(), [&designation](const StockRow& r) {
      return r.mat && r.designation == designation;
    });
    if (m == series.end() || m->length <= 0 || m->width <= 0) continue;
    // The greater length is used, which keeps the bound low when either length may be cut.
    const double length = specialLengths ? std::max(m->length, m->special) : m->length;
    bound += static_cast<std::int64_t>(std::ceil(a / (length * m->width)));
  }
  return bound;
}

// Reads one entry per line; text after # and blank lines are ignored. On an error the message
// names the line, and out keeps the entries read before it.
bool ParseLayoutFixture(const std::string& text, LayoutFixture& out, std::string& error) {
  out = {};
  std::istringstream in(text);
  std::string line;
  int number = 0;
  // Designations are compared as whole strings, so stock and pieces must be padded to the same 16
  // characters to match.
  auto pad = [](std::string s) {
    s.resize(16, ' ');
    return s;
  };
  while (std::getline(in, line)) {
    ++number;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    const auto hash = line.find('#');
    if (hash != std::string::npos) line.resize(hash);
    std::istringstream words(line);
    std::string kind;
    if (!(words >> kind)) continue;
    auto fail = [&](const std::string& what) {
      error = "Zeile " + std::to_string(number) + ": " + what;
      return false;
    };
    if (kind == "special") {
      int f = 0;
      if (!(words >> f) || (f != 0 && f != 1)) return fail("special erwartet 0 oder 1");
      out.specialLengths = f == 1;
    } else if (kind == "stock") {
      StockRow r;
      std::string d;
      if (!(words >> d >> r.length >> r.width)) return fail("stock erwartet Bezeichnung, Länge und Breite");
      if (d.size() > 16) return fail("Bezeichnung länger als 16 Zeichen");
      r.designation = pad(d);
      // The special length is optional. If it is missing the stream has failed, so the sections
      // after it cannot be read either and both become 0.
      words >> r.special;
      if (!(words >> r.sectionLong >> r.sectionCross)) r.sectionLong = r.sectionCross = 0;
      if (!std::isfinite(r.length) || !std::isfinite(r.width) || r.length <= 0 || r.width <= 0 || r.special < 0)
        return fail("Lagermatte ohne gültige Länge oder Breite");
      out.series.push_back(r);
    } else if (kind == "piece") {
      LayoutPiece p;
      std::string d, flag;
      if (!(words >> d >> p.position >> p.quantity >> p.length >> p.width))
        return fail("piece erwartet Bezeichnung, Position, Anzahl, Länge und Breite");
      if (d.size() > 16) return fail("Bezeichnung länger als 16 Zeichen");
      if (!std::isfinite(p.quantity) || !std::isfinite(p.length) || !std::isfinite(p.width) ||
          std::fabs(p.quantity) > 1e6f || std::fabs(p.length) > 1e6f || std::fabs(p.width) > 1e6f)
        return fail("Zahl außerhalb des Bereichs");
      p.designation = pad(d);
      // Only the word linear clears mat, and LayOutSheets then passes over the piece. Without a
      // flag the default of LayoutPiece stays.
      if (words >> flag) p.mat = flag != "linear";
      out.pieces.push_back(p);
    } else {
      return fail("unbekannte Angabe \"" + kind + "\"");
    }
  }
  return true;
}

}  // namespace vx::mesh
