// The writers of the result file "arb8": the header, the frames of the
// wall blocks with their entry tables, and the wall driver's own writes
// (the input-error form, the placeholder offsets, the result block of a
// wall and the warning slots). Every record's start comes from the entry
// table of its wall, so the steps that fill values never compute offsets.
#pragma once

#include <cstdint>
#include <vector>

#include "masonry/kernel/arb8_file.h"
#include "masonry/kernel/arb8_records.h"
#include "masonry/kernel/model.h"

namespace vx::masonry {

namespace arb8 {

void WriteStatus(Arb8File& f, int wall, const WallStatusRecord& r);
void WriteBlockOffset(Arb8File& f, int wall, std::int32_t offset);
std::int32_t ReadBlockOffset(Arb8File& f, int wall);

// The frame of one wall block at B0 with n segments and k cuts.
class BlockWriter {
 public:
  // The block of a wall: B0 from its WallBlockOffset, n and k as given.
  BlockWriter(Arb8File& f, std::int32_t b0, int n, int k) : f_(f), b0_(b0), n_(n), k_(k) {}
  // The block of a wall as the file holds it: B0, SegmentCount, CutCount.
  static BlockWriter Open(Arb8File& f, int wall);

  std::int32_t b0() const { return b0_; }
  int n() const { return n_; }
  int k() const { return k_; }
  std::int32_t entry_offset(int e) const { return b0_ + EntryOffset(e); }
  std::int32_t summary_offset() const { return b0_ + kSummaryBase + EntryBytes(n_, k_); }
  std::int32_t bearings_offset() const { return b0_ + kFrameBase + EntryBytes(n_, k_); }

  std::int32_t entry(int e);
  void set_entry(int e, std::int32_t value);

  void write_failure(const FailureRecord& r);
  void write_warning(int slot, const WarningSlot& r);
  // SegmentCount and CutCount, BearingCount m (twice) and entry 0 (the
  // first CutRecord, behind the m SlabBearingRecords).
  void write_frame_start(int m);
  void write_bearings(const std::vector<SlabBearingRecord>& records);
  void write_summary(const WallSummary& s);
  // CutRecord e at entry e; entry e + 1 becomes its end.
  void write_cut(int e, const CutRecord& r);
  // LevelRecord L (0, 1, 2 in file order: depth 0, hs/2, hs). All three
  // hold the same number of items, so each start follows from entry k.
  void write_level(int level, const LevelRecord& r);
  // The 32-byte head of segment t at entry k+3+t; entry k+4+t = its end
  // (plus the GoverningSegments' 8 bytes when last_of_wall).
  void write_segment_head(int t, const SegmentHead& h, bool last_of_wall = false);
  // The complete record of segment t; entry k+4+t = its end (plus 8 for
  // the last segment).
  void write_segment(int t, const SegmentRecord& r);
  // The 8 bytes before entry k+3+n.
  void write_governing(const GoverningSegments& g);
  // The five lists from entry k+3+n on, each list's start in its entry;
  // returns the end of the PlateLoadList.
  std::int32_t write_lists(const WallLists& lists);
  // Entry k+7+n = 0: the wall was not designed.
  void mark_not_designed();

 private:
  Arb8File& f_;
  std::int32_t b0_;
  int n_;
  int k_;
};

}  // namespace arb8

// The file of a failed keyword input: bytes 0-3 zero, then the reader's
// status and the four words of the error record.
void write_input_error_form(Arb8File& f, std::int16_t status, const ErrorRecord& error);

// The placeholder WallBlockOffset 124 + 80 i of positions 0 .. n - 1.
void write_placeholders(Arb8File& f, int n);

// The header fields, the WallStatusRecord, the FailureRecord (code < 0) and
// the WallSummary of position i; returns code.
std::int16_t write_result_block(Arb8File& f, const WallModel& model, const ErrorRecord& error,
                                int i, std::int16_t code);

// Writes (check_number, error_detail, 0) into WarningSlot j of position i
// when design_state is 0; then clears check_number, error_detail and
// extra_value (error_class stays).
void record_check_warning(Arb8File& f, ErrorRecord& error, int i, int j, std::int16_t design_state);

}  // namespace vx::masonry
