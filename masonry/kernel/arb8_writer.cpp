/*
 * Encodes the records and places them in the file, with the entry table of a wall block as the
 * chain between them. write_frame_start sets entry 0; after that each cut, level and segment finds
 * its start through the table and stores its end as the start of the next. The parts must
 * therefore be written in file order: frame, cuts, levels, segments, lists. The table lives in the
 * file, not in memory, so a writer made later by Open can carry on where another stopped.
 */
#include "masonry/kernel/arb8_writer.h"

namespace vx::masonry {
namespace arb8 {

namespace {
// A record of a depth and its items, behind the item count written twice.
template <class Rec>
std::string EncodeItems(const Rec& r) {
  std::string out;
  ByteWriter w(out);
  const auto c = static_cast<std::int16_t>(r.items.size());
  w.f32(r.depth).i16(c).i16(c);
  for (const auto& item : r.items) EncodeRecord(w, item);
  return out;
}
}  // namespace

std::string EncodeCut(const CutRecord& r) { return EncodeItems(r); }
std::string EncodeLevel(const LevelRecord& r) { return EncodeItems(r); }

// The combinations carry no count of their own, so their number must equal strip_count in the head
// times the wall's combinations. With 2 strips and 3 combinations the record takes 32 + 280 * 6 +
// 120 = 1832 bytes.
std::string EncodeSegment(const SegmentRecord& r) {
  std::string out;
  ByteWriter w(out);
  EncodeRecord(w, r.head);
  for (const auto& c : r.combinations) EncodeRecord(w, c);
  EncodeRecord(w, r.strip_table);
  return out;
}

// Groups differ in length, so each has its own doubled count, and an empty group still takes 4
// bytes. Two groups of 3 and 0 loads give 4 + (4 + 3 * 32) + 4 = 108 bytes.
std::string EncodePlateLoadList(const std::vector<PlateLoadGroup>& groups) {
  std::string out;
  ByteWriter w(out);
  const auto n = static_cast<std::int16_t>(groups.size());
  w.i16(n).i16(n);
  for (const auto& g : groups) {
    const auto c = static_cast<std::int16_t>(g.size());
    w.i16(c).i16(c);
    for (const auto& r : g) EncodeRecord(w, r);
  }
  return out;
}

void WriteStatus(Arb8File& f, int wall, const WallStatusRecord& r) {
  f.write_bytes(StatusOffset(wall), EncodeRecord(r));
}

void WriteBlockOffset(Arb8File& f, int wall, std::int32_t offset) {
  f.write_i32(BlockOffsetSlot(wall), offset);
}

std::int32_t ReadBlockOffset(Arb8File& f, int wall) { return f.read_i32(BlockOffsetSlot(wall)); }

// Takes the segment and cut counts from the block itself, so write_frame_start must have stored
// them before. Negative counts become 0, since both enter the offsets of everything behind the
// table.
BlockWriter BlockWriter::Open(Arb8File& f, int wall) {
  Arb8File::Scope scope(f);
  const std::int32_t b0 = ReadBlockOffset(f, wall);
  const int n = f.read_i16(b0 + kCountsOffset);
  const int k = f.read_i16(b0 + kCountsOffset + 2);
  return BlockWriter(f, b0, n < 0 ? 0 : n, k < 0 ? 0 : k);
}

std::int32_t BlockWriter::entry(int e) { return f_.read_i32(entry_offset(e)); }
void BlockWriter::set_entry(int e, std::int32_t value) { f_.write_i32(entry_offset(e), value); }

void BlockWriter::write_failure(const FailureRecord& r) { f_.write_bytes(b0_, EncodeRecord(r)); }

// The slot must be 0 to 4: slot 5 would fall on offset 80, where the segment and cut counts stand.
void BlockWriter::write_warning(int slot, const WarningSlot& r) {
  f_.write_bytes(b0_ + WarningOffset(slot), EncodeRecord(r));
}

void BlockWriter::write_frame_start(int m) {
  Arb8File::Scope scope(f_);
  f_.write_i16(b0_ + kCountsOffset, static_cast<std::int16_t>(n_));
  f_.write_i16(b0_ + kCountsOffset + 2, static_cast<std::int16_t>(k_));
  f_.write_i16(b0_ + kBearingCountBase + EntryBytes(n_, k_), static_cast<std::int16_t>(m));
  f_.write_i16(b0_ + kBearingCountBase + EntryBytes(n_, k_) + 2, static_cast<std::int16_t>(m));
  // The first cut starts right behind m bearings, so m must match the number of records given to
  // write_bearings. With n = 3, k = 2 and m = 4, K is 20 and entry 0 becomes B0 + 240 + 320 = B0 +
  // 560.
  set_entry(0, bearings_offset() + kBearingSize * m);
}

void BlockWriter::write_bearings(const std::vector<SlabBearingRecord>& records) {
  std::string out;
  ByteWriter w(out);
  for (const auto& r : records) EncodeRecord(w, r);
  f_.write_bytes(bearings_offset(), out);
}

void BlockWriter::write_summary(const WallSummary& s) {
  f_.write_bytes(summary_offset(), EncodeRecord(s));
}

void BlockWriter::write_cut(int e, const CutRecord& r) {
  Arb8File::Scope scope(f_);
  const std::int32_t at = entry(e);
  const std::string bytes = EncodeCut(r);
  f_.write_bytes(at, bytes);
  // For the last cut this is entry k, the start of the first level.
  set_entry(e + 1, at + static_cast<std::int32_t>(bytes.size()));
}

void BlockWriter::write_level(int level, const LevelRecord& r) {
  Arb8File::Scope scope(f_);
  const std::string bytes = EncodeLevel(r);
  const auto size = static_cast<std::int32_t>(bytes.size());
  // The start is counted from level 0 with this record's own size, so all three levels must have
  // the same number of items. With 5 items a level takes 8 + 5 * 32 = 168 bytes, and level 2
  // starts 336 bytes behind level 0.
  const std::int32_t at = entry(k_) + level * size;
  f_.write_bytes(at, bytes);
  if (level > 0) set_entry(k_ + level, at);
  set_entry(k_ + level + 1, at + size);
}

void BlockWriter::write_segment_head(int t, const SegmentHead& h, bool last_of_wall) {
  Arb8File::Scope scope(f_);
  const std::int32_t at = entry(k_ + 3 + t);
  f_.write_bytes(at, EncodeRecord(h));
  // Behind the last segment 8 bytes stay free for the governing segments, so the next entry, the
  // start of the first list, skips them.
  set_entry(k_ + 4 + t, at + kSegmentHeadSize + (last_of_wall ? kGoverningSize : 0));
}

void BlockWriter::write_segment(int t, const SegmentRecord& r) {
  Arb8File::Scope scope(f_);
  const std::int32_t at = entry(k_ + 3 + t);
  const std::string bytes = EncodeSegment(r);
  f_.write_bytes(at, bytes);
  const bool last = t == n_ - 1;
  set_entry(k_ + 4 + t, at + static_cast<std::int32_t>(bytes.size()) + (last ? kGoverningSize : 0));
}

void BlockWriter::write_governing(const GoverningSegments& g) {
  Arb8File::Scope scope(f_);
  // Found backwards from the start of the first list, which is known only once the last segment or
  // its head has been written.
  f_.write_bytes(entry(k_ + 3 + n_) - kGoverningSize, EncodeRecord(g));
}

std::int32_t BlockWriter::write_lists(const WallLists& lists) {
  Arb8File::Scope scope(f_);
  std::int32_t at = entry(k_ + 3 + n_);
  const int m = lists.combinations;
  const std::string parts[] = {EncodeList(lists.bed_joints, m), EncodeList(lists.point_loads, m),
                               EncodeList(lists.shear_panels, m), EncodeList(lists.intervals, m),
                               EncodePlateLoadList(lists.plate_loads)};
  for (int l = 0; l < 5; ++l) {
    // The first list's entry was already set by the last segment; only the four behind it are
    // stored here.
    if (l > 0) set_entry(k_ + 3 + n_ + l, at);
    f_.write_bytes(at, parts[l]);
    at += static_cast<std::int32_t>(parts[l].size());
  }
  return at;
}

// Sets the entry of the fifth list, the plate loads, to 0. write_lists stores a real offset in the
// same entry, so the later of the two calls decides.
void BlockWriter::mark_not_designed() { set_entry(k_ + 7 + n_, 0); }

}  // namespace arb8

void write_input_error_form(Arb8File& f, std::int16_t status, const ErrorRecord& error) {
  std::string out;
  ByteWriter w(out);
  w.i16(status).i16(error.error_class).i16(error.check_number).i16(error.error_detail)
      .i16(error.extra_value);
  // Starting at offset 4 leaves the first four bytes to the zero fill of a newly created file; the
  // ten bytes written here bring it to 14.
  f.write_bytes(4, out);
}

void write_placeholders(Arb8File& f, int n) {
  Arb8File::Scope scope(f);
  // Placeholders lie 80 bytes apart, at 124, 204 and so on, just enough for the failure record and
  // the five warning slots.
  for (int i = 0; i < n; ++i) arb8::WriteBlockOffset(f, i, arb8::PlaceholderOffset(i));
}

std::int16_t write_result_block(Arb8File& f, const WallModel& model, const ErrorRecord& error,
                                int i, std::int16_t code) {
  using namespace arb8;
  const WallWorkRecord& w = model.work[i];
  Arb8File::Scope scope(f);
  std::int32_t b0;
  // Wall 0 has to come first: it sets the wall count and restarts the combination maximum, which
  // later walls only raise. Walls with 3, 6 and 4 combinations leave 6.
  if (i == 0) {
    b0 = kHeaderSize;
    WriteBlockOffset(f, 0, b0);
    f.write_i16(0, model.positions());
    f.write_i16(2, w.n_combinations);
  } else {
    b0 = ReadBlockOffset(f, i);
    if (f.read_i16(2) < w.n_combinations) f.write_i16(2, w.n_combinations);
  }
  WriteStatus(f, i, {code, error.error_class, error.check_number, error.error_detail});
  if (code < 0) {
    FailureRecord failure;
    failure.position = w.failure_position;
    failure.values = w.failure_values;
    // The failure record sits at the block's start whatever the counts are, so zeros will do for
    // them.
    BlockWriter(f, b0, 0, 0).write_failure(failure);
  }
  // The segment count comes from the model but the cut count from the file, and both move the
  // summary: with 3 segments and 2 cuts it starts at B0 + 136.
  std::int16_t k = f.read_i16(b0 + kCountsOffset + 2);
  if (k < 0) {
    k = 0;
    f.write_i16(b0 + kCountsOffset + 2, 0);
  }
  BlockWriter block(f, b0, w.n_segments, k);
  WallSummary s;
  s.wall_index = static_cast<std::int16_t>(i);
  s.method = w.method;
  s.combination_count = w.n_combinations;
  s.table_class = w.table_class;
  s.mortar_index = w.mortar_index;
  s.stone_index = w.stone_index;
  s.storey_height = w.storey_height;
  s.sigma0 = w.material.sigma0;
  s.sigma0_hs = w.material.sigma0_hs;
  s.max_tension = w.material.max_tension;
  s.max_shear = w.material.max_shear;
  s.beta_m = w.material.beta_m;
  s.beta_r = w.material.beta_r;
  s.beta_rz = w.material.beta_rz;
  s.beta_rhs = w.material.beta_rhs;
  s.modulus = w.material.modulus;
  s.head_depth = w.ep_top_depth;
  s.foot_depth = w.ep_foot_depth;
  s.inertia = w.inertia;
  s.slab_modulus_head = w.slab_modulus_top;
  s.slab_modulus_foot = w.slab_modulus_foot;
  s.ka = w.ka;
  s.ep_soil_head = w.ep_top_soil;
  s.ep_soil_foot = w.ep_foot_soil;
  s.ep_head = w.ep_top;
  s.ep_foot = w.ep_foot;
  s.modulus_above = w.modulus_above;
  s.modulus_below = w.modulus_below;
  block.write_summary(s);
  return code;
}

void record_check_warning(Arb8File& f, ErrorRecord& error, int i, int j, std::int16_t design_state) {
  if (design_state == 0) {
    Arb8File::Scope scope(f);
    arb8::BlockWriter block(f, arb8::ReadBlockOffset(f, i), 0, 0);
    block.write_warning(j, {error.check_number, error.error_detail, 0});
  }
  // Cleared whether or not the warning was written, so that this finding does not show up in a
  // status written later; error_class is kept.
  error.check_number = 0;
  error.error_detail = 0;
  error.extra_value = 0;
}

}  // namespace vx::masonry
