// Unformatted sequential files: records of raw bytes in the block framing
// that the suite's binary work files (the wall input file among them) share.
//
//   byte 75                               start of the file
//   per record, per block of <= 128 bytes:
//     length byte, the block's bytes, the same length byte again
//     (129 for a block of 128 after which the record continues,
//      else the block's true length 1..128, which ends the record)
//   byte 130                              end of the file
//
// The writer builds the file in memory and writes it whole (atomically); the
// reader checks every frame and hands out only complete, well-framed records.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/io_error.h"

namespace vx {

inline constexpr unsigned char kSeqFileStart = 75;
inline constexpr unsigned char kSeqFileEnd = 130;
inline constexpr unsigned char kSeqBlockContinues = 129;
inline constexpr std::size_t kSeqBlockSize = 128;

class SeqFileWriter {
 public:
  SeqFileWriter();

  // Appends one record. A record holds at least one byte (the framing has no
  // form for an empty record): an empty one is refused with kBadArgument and
  // the file stays as it was.
  [[nodiscard]] IoStatus write(std::string_view record);

  // The complete file: start byte, the records so far, end byte.
  std::string bytes() const;

  // Writes the complete file to path through the atomic whole-file write.
  [[nodiscard]] IoStatus save(const std::filesystem::path& path) const;

 private:
  std::string body_;  // start byte and the framed records, without the end byte
};

class SeqFileReader {
 public:
  // Reads the file's bytes from memory. A first byte other than 75 makes the
  // reader fail at once with kDamaged.
  explicit SeqFileReader(std::string data);

  // Loads the whole file; a file that cannot be read gives its status (and
  // a reader whose every read returns it).
  static SeqFileReader Open(const std::filesystem::path& path);

  // The next record. Ok: record holds it. kPastEnd: the end byte was reached
  // and there is no further record. kDamaged: the framing is broken or the
  // file is cut short; record is empty and every further read fails alike.
  [[nodiscard]] IoStatus read(std::string& record);

  // The failure of the file, if any so far (a clean end is not one).
  const IoStatus& status() const { return status_; }
  // Number of records handed out so far.
  int recordsRead() const { return records_; }

 private:
  SeqFileReader() = default;
  IoStatus damaged(std::string what);

  std::string data_;
  std::size_t pos_ = 0;
  int records_ = 0;
  bool ended_ = false;
  IoStatus status_;
};

// Decodes a whole file: every record up to the end byte, and nothing may
// follow the end byte. On failure records is empty.
[[nodiscard]] IoStatus DecodeSeqFile(std::string_view data, std::vector<std::string>& records);

}  // namespace vx
