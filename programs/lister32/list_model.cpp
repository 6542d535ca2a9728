/*
 * Turns the lines of a print list into pages. LayOut passes each plain line, or the control record
 * ParseControlRecord reads from it, to a Builder, whose last page is the open one. Builder checks
 * the room before adding a row, and NewPage leads a page with the header texts, running heading
 * and table head collected so far. Order matters: a record acts on the open page and later ones,
 * not on finished pages.
 */
#include "programs/lister32/list_model.h"

#include <algorithm>
#include <cstdlib>
#include <map>

namespace vx::lister {
namespace {

// Four columns hold one number: "  30" gives 30, " -12" gives -12, blanks give 0. So few digits
// cannot overflow n. On failure v keeps its old value.
bool ReadField(std::string_view line, std::size_t at, std::int32_t& v) {
  if (line.size() < at + 4) return false;
  const std::string field(Trimmed(line.substr(at, 4)));
  std::string_view f = field;
  while (!f.empty() && f.front() == ' ') f.remove_prefix(1);
  if (f.empty()) {
    v = 0;
    return true;
  }
  std::size_t i = f[0] == '-' ? 1 : 0;
  if (i == f.size()) return false;
  std::int32_t n = 0;
  for (; i < f.size(); ++i) {
    if (f[i] < '0' || f[i] > '9') return false;
    n = n * 10 + (f[i] - '0');
  }
  v = f[0] == '-' ? -n : n;
  return true;
}

std::string Cut(std::string_view s) {
  std::string t(s.substr(0, std::min<std::size_t>(s.size(), kColumns)));
  for (char& c : t)
    if (static_cast<unsigned char>(c) < 0x20) c = ' ';
  return t;
}

class Builder {
 public:
  explicit Builder(const Layout& l) : layout_(l) { NewPage(); }

  void Text(std::string_view s) {
    Fit(1);
    Add({Row::Kind::kText, Cut(s), {}, 1});
  }
  void Heading(std::string_view s) {
    Fit(1);
    Add({Row::Kind::kHeading, Cut(s), {}, 1});
    // Set only after Fit: earlier, a page begun for this heading would show it twice, as running
    // heading and as row.
    running_ = Cut(s);
  }
  void Keep(int n) {
    if (Left() < n) NewPage();
  }
  void Drawing(std::string_view file, int n) {
    n = std::clamp(n, 1, std::max(layout_.bodyLines, 1));
    Fit(n);
    // Under a running heading and a repeated head a page holds less.
    n = std::min(n, std::max(Left(), 1));
    Add({Row::Kind::kDrawing, {}, std::string(Trimmed(file)), n});
  }
  void HeadStart() {
    inHead_ = true;
    head_.clear();
  }
  void HeadEnd() {
    inHead_ = false;
    inTable_ = true;
  }
  void TableEnd() {
    inTable_ = false;
    head_.clear();
  }
  bool inHead() const { return inHead_; }
  void HeadLine(std::string_view s) {
    head_.push_back(Cut(s));
    Text(s);
  }
  void HeaderText(int code, std::string_view s) {
    header_[code] = std::string(Trimmed(Cut(s)));
    // A page that already has rows, even just the repeated running heading, keeps its header; the
    // new text then starts on the next page.
    if (pages_.back().rows.empty()) ApplyHeader(pages_.back());
  }
  std::vector<Page> Done() {
    // A code 9 at the end of the list can leave an empty last page. The first page stays even when
    // empty, so an empty list gives one page.
    if (pages_.size() > 1 && pages_.back().rows.empty()) pages_.pop_back();
    return std::move(pages_);
  }

 private:
  int Left() const { return std::max(layout_.bodyLines, 1) - pages_.back().usedLines(); }
  void Fit(int n) {
    if (Left() < n) NewPage();
  }
  void Add(Row r) { pages_.back().rows.push_back(std::move(r)); }
  void ApplyHeader(Page& p) const {
    p.header.clear();
    for (const auto& [code, text] : header_)
      if (!text.empty()) p.header.push_back(text);
  }
  void NewPage() {
    Page p;
    p.number = layout_.firstPageNumber + static_cast<int>(pages_.size());
    ApplyHeader(p);
    pages_.push_back(std::move(p));
    // The running heading and a broken table's head lead the page, as far as
    // they leave a line for what comes next.
    if (!running_.empty() && Left() > 1) Add({Row::Kind::kHeading, running_, {}, 1});
    if (inTable_)
      for (const auto& h : head_)
        if (Left() > 1) Add({Row::Kind::kText, h, {}, 1});
  }

  const Layout& layout_;
  std::vector<Page> pages_;
  std::string running_;
  std::vector<std::string> head_;
  bool inHead_ = false;
  bool inTable_ = false;
  std::map<int, std::string> header_;  // ordered 18..22, 40
};

}  // namespace

std::optional<ControlRecord> ParseControlRecord(std::string_view line) {
  if (line.empty() || line[0] != '\\') return std::nullopt;
  ControlRecord r;
  std::int32_t n = 0;
  // Counted from 0, the code is in columns 1 to 4, the value in 5 to 8, the length in 9 to 12. An
  // unreadable length counts as 0 and leaves the text empty.
  if (!ReadField(line, 1, r.code) || !ReadField(line, 5, r.value)) return std::nullopt;
  if (!ReadField(line, 9, n)) n = 0;
  // A negative length would become a huge count in the cast below.
  n = std::clamp<std::int32_t>(n, 0, 128);
  if (line.size() > 13) r.text = std::string(line.substr(13, static_cast<std::size_t>(n)));
  return r;
}

int Page::usedLines() const {
  int n = 0;
  for (const auto& r : rows) n += r.lines;
  return n;
}

std::vector<Page> LayOut(const std::vector<std::string>& lines, const Layout& layout) {
  Builder b(layout);
  int drawingLines = 0;
  for (const auto& line : lines) {
    if (!line.empty() && line[0] == '\\') {
      const auto c = ParseControlRecord(line);
      if (!c) continue;  // a damaged record is still no text
      switch (c->code) {
        case 30: b.Heading(c->text); break;
        case 9: b.Keep(c->value); break;
        case 13: b.HeadStart(); break;
        case 14: b.HeadEnd(); break;
        case 15: b.TableEnd(); break;
        // The height waits for the next code 25, which uses it up; a drawing without one takes one
        // line.
        case 24: drawingLines = c->value; break;
        case 25:
          b.Drawing(c->text, drawingLines > 0 ? drawingLines : 1);
          drawingLines = 0;
          break;
        case 18: case 19: case 20: case 21: case 22: case 40: b.HeaderText(c->code, c->text); break;
        default: break;
      }
      continue;
    }
    if (b.inHead()) b.HeadLine(line);
    else b.Text(line);
  }
  return b.Done();
}

std::string PageNumberLine(int number) {
  const std::string t = "Seite " + std::to_string(number);
  // start counts from 1: "Seite 12" has 8 characters, so (76 - 8) / 2 + 1 = 35, and 34 blanks go
  // before it.
  const int start = std::max(1, (76 - static_cast<int>(t.size())) / 2 + 1);
  return std::string(static_cast<std::size_t>(start - 1), ' ') + t;
}

}  // namespace vx::lister
