/*
 * Reads one mask out of a line source and keeps its parameters, lines and pull-down definitions
 * for later queries. ReadMaskFile opens the unit, wraps it as a source and hands it to ScanMask
 * with the process-wide records; ScanMask can equally run over lines in memory. Each element
 * passes through one shared buffer, is stored, and is then given to the callback. msktxt and
 * mskpar answer from what the last scan into the process-wide record left.
 */
#include "input/mask_file.h"

#include <algorithm>
#include <memory>

#include "runtime/fformat.h"
#include "project/bconf.h"
#include "project/units.h"
#include "runtime/io_error.h"

namespace vx::input {

namespace {

constexpr int kEnd = -1;
// The status of a line that was read but does not hold what the mask needs
// there (a kind or a mask number that is not an integer).
constexpr int kDamagedLine = static_cast<int>(IoCode::kDamaged);

// An integer field of a mask line: blanks ignored, an all-blank field is 0.
bool FieldInteger(std::string_view line, std::size_t first, std::size_t width, std::int32_t& value) {
  value = 0;
  if (first >= line.size()) return true;
  // The substring may be shorter than the field, so the format takes its real length: a line "12"
  // is read with I2, not I5.
  const std::string_view f = line.substr(first, width);
  std::int32_t v = 0;
  if (!fmt::Read("(BN,I" + std::to_string(f.size()) + ")", f, {&v}).ok()) return false;
  value = v;
  return true;
}

// P1..P15: the blank-separated words of the parameter line, read by the one
// word reader of the configuration lines; a missing word and a word that is
// not an integer give 0.
std::array<std::int32_t, kMaskParams> ParameterWords(const MaskLine& line) {
  std::array<std::int32_t, kMaskParams> p{};
  for (int w = 1; w <= kMaskParams; ++w)
    project::Idp13(p[static_cast<std::size_t>(w - 1)], w, kMaskLineWidth, line.view());
  return p;
}

}  // namespace

LoadedMask& loadedMask() {
  static LoadedMask m;
  return m;
}

PullDefinitions& pullDefinitions() {
  static PullDefinitions p;
  return p;
}

MaskLineSource LinesSource(const std::vector<std::string>& lines) {
  // Shared because a std::function may be copied; all copies then move one common position
  // forward.
  auto next = std::make_shared<std::size_t>(0);
  return [&lines, next](std::string& line) -> int {
    if (*next >= lines.size()) return kEnd;
    line = lines[(*next)++];
    return 0;
  };
}

MaskScan ScanMask(const MaskLineSource& source, std::int32_t number, LoadedMask& loaded,
                  PullDefinitions& pulls, const std::function<void(const MaskElement&)>& element) {
  const std::int64_t wanted = number < 0 ? -static_cast<std::int64_t>(number) : number;
  MaskScan scan;
  // Cleared before the search, so a mask that is not found leaves no definitions of the previous
  // one in use.
  pulls.count = 0;
  std::string line;
  std::int32_t fileLine = 0;
  auto next = [&]() {
    const int s = source(line);
    if (s == 0) ++fileLine;
    return s;
  };
  // The end of the file gives kNotFound even inside the mask, when elements may already have been
  // stored and handed out; every other status is a read error.
  auto fail = [&](int s) {
    if (s == kEnd) {
      scan.outcome = MaskOutcome::kNotFound;
    } else {
      scan.outcome = MaskOutcome::kReadError;
      scan.status = s;
    }
    return scan;
  };

  // The scan for the mask start line and the number that follows it.
  for (;;) {
    if (int s = next(); s != 0) return fail(s);
    if (line.empty() || line[0] != '#') continue;
    if (int s = next(); s != 0) return fail(s);
    std::int32_t found = 0;
    if (!FieldInteger(line, 0, 5, found)) return fail(kDamagedLine);
    // On another number the search goes on with the line after it, up to the next "#".
    if (found == wanted) break;
  }

  // While this is set, each element overwrites the stored parameters and lines. The one marked "*"
  // is the last to do so; without a marker the mask's last element stays.
  bool storing = true;
  for (;;) {
    MaskElement e;
    if (int s = next(); s != 0) return fail(s);
    e.fileLine = fileLine;
    if (!FieldInteger(line, 0, 5, e.kind)) return fail(kDamagedLine);
    e.marker = line.size() > 5 ? line[5] : ' ';
    ++scan.lineCounter;

    // The parameter line is read into the first line of the element buffer.
    if (int s = next(); s != 0) return fail(s);
    loaded.buffer[0].assign(line);
    // Must come before the text lines are read, as the first of them overwrites this buffer line.
    // With P3 = 0 the parameter line remains there.
    e.params = ParameterWords(loaded.buffer[0]);
    ++scan.lineCounter;
    // P3 = 30 reads 24 lines and P3 = -2 reads none, which keeps the index into the buffer in
    // range; e.params still holds the uncut value.
    e.lineCount = std::clamp<std::int32_t>(e.params[2], 0, kMaskLines);
    for (std::int32_t i = 0; i < e.lineCount; ++i) {
      if (int s = next(); s != 0) return fail(s);
      loaded.buffer[static_cast<std::size_t>(i)].assign(line);
      ++scan.lineCounter;
    }
    // Points into the shared buffer, which the next element overwrites; a callback that needs the
    // lines later must copy them.
    e.lines = &loaded.buffer;

    if (storing) {
      loaded.params = e.params;
      loaded.lines = loaded.buffer;
      if (e.marker == '*') storing = false;
    }
    if (e.kind == 5) {
      // Definitions beyond the tenth cannot be addressed and are skipped.
      if (pulls.count < kPullDefinitions) {
        PullDefinition& d = pulls.defs[static_cast<std::size_t>(pulls.count)];
        d.row = e.params[0];
        d.column = e.params[1];
        d.count = e.lineCount;
        d.width = e.params[3];
        d.kind = e.params[4];
        d.key = e.params[5];
        d.shown = e.params[6];
        d.entries = loaded.buffer;
        // Counted up after the slot is filled, so definition number n sits at index n - 1.
        e.pullNumber = ++pulls.count;
      }
    }
    if (element) element(e);

    if (int s = next(); s != 0) return fail(s);
    // The separator counts as well: an element with 2 text lines adds 1 + 1 + 2 + 1 = 5.
    ++scan.lineCounter;
    if (!line.empty() && line[0] == '#') {
      scan.outcome = MaskOutcome::kComplete;
      return scan;
    }
  }
}

MaskScan ReadMaskFile(std::string_view fileName, std::int32_t number,
                      const std::function<void(const MaskElement&)>& element) {
  std::int32_t status = 0;
  const std::string name(Trimmed(fileName));
  project::Openan(kMaskFileUnit, status, static_cast<std::int32_t>(name.size()), name, project::kOpenOld,
                  project::kFormatted, project::kSequential, 0, 0);
  // Translates unit statuses into the source's convention; past-end must become kEnd, or a missing
  // mask would be shown as a read error.
  const MaskLineSource source = [](std::string& line) -> int {
    const IoStatus s = project::ReadLine(kMaskFileUnit, line);
    if (s.ok()) return 0;
    return s.code == IoCode::kPastEnd ? kEnd : static_cast<int>(s.code);
  };
  // The callback runs while the unit is still open. The close follows for every outcome the scan
  // returns.
  const MaskScan scan = ScanMask(source, number, loadedMask(), pullDefinitions(), element);
  std::int32_t closed = 0;
  project::CloseUnit(kMaskFileUnit, closed);
  return scan;
}

std::string MaskNotFoundText(std::string_view fileName, std::int32_t number) {
  std::string t = "    Maskennummer.... in ............ nicht gefunden!    ";
  const std::int32_t n = number < 0 ? -number : number;
  const auto w = fmt::Write("(I4)", {n});
  // Padded to exactly the width replaced, so the later offset 24 and the total length stay right.
  t.replace(16, 4, Padded(w.records.empty() ? "" : w.records[0], 4));
  t.replace(24, 12, Padded(fileName, 12));
  return t;
}

std::string MaskReadErrorText(std::string_view fileName, std::int32_t number, std::int32_t lineCounter,
                              std::int32_t status) {
  std::string t = " Lesefehler in ............ Nr.:..../... - ERROR= ..... ";
  const std::int32_t n = number < 0 ? -number : number;
  auto field = [](std::string_view format, std::int32_t v, std::size_t w) {
    const auto out = fmt::Write(format, {v});
    return Padded(out.records.empty() ? "" : out.records[0], w);
  };
  // The offsets are the dotted gaps in the template; each value fills its gap exactly, so none
  // moves the next.
  t.replace(15, 12, Padded(fileName, 12));
  t.replace(32, 4, field("(I4)", n, 4));
  t.replace(37, 3, field("(I3)", lineCounter, 3));
  t.replace(50, 5, field("(I5)", status, 5));
  return t;
}

MaskLine msktxt(std::int32_t n) {
  if (n < 1 || n > kMaskLines) return MaskLine();
  // Returned by value, so the caller's line survives the next mask read.
  return loadedMask().lines[static_cast<std::size_t>(n - 1)];
}

std::int32_t mskpar(std::int32_t n) {
  if (n < 1 || n > kMaskParams) return 0;
  // Parameter 3 comes back as written in the file and may lie outside 0 to 24, so it is no ready
  // line count.
  return loadedMask().params[static_cast<std::size_t>(n - 1)];
}

}  // namespace vx::input
