/*
 * Frames records into a growing in-memory image and parses such an image back. The writer keeps
 * its image without the end byte, so more records can follow a call of bytes() or save(). The
 * reader moves forward through its data, and its first failure stays in status_, which later reads
 * return. DecodeSeqFile drives a reader until kPastEnd, which it turns into success.
 */
#include "runtime/seqfile.h"

#include <cerrno>
#include <string>

#include "runtime/atomic_file.h"

namespace vx {

SeqFileWriter::SeqFileWriter() : body_(1, static_cast<char>(kSeqFileStart)) {}

IoStatus SeqFileWriter::write(std::string_view record) {
  if (record.empty()) {
    return IoStatus::Fail(IoCode::kBadArgument, "leerer Satz in sequentieller Datei");
  }
  std::size_t at = 0;
  while (at < record.size()) {
    const std::size_t left = record.size() - at;
    const std::size_t n = left > kSeqBlockSize ? kSeqBlockSize : left;
    // A remainder of exactly 128 is marked 128 and ends the record; only a longer one gives 129.
    // So 300 bytes become blocks marked 129, 129 and 44.
    const char mark = static_cast<char>(left > kSeqBlockSize ? kSeqBlockContinues : n);
    body_.push_back(mark);
    body_.append(record.substr(at, n));
    body_.push_back(mark);
    at += n;
  }
  return IoStatus::Ok();
}

std::string SeqFileWriter::bytes() const {
  std::string out = body_;
  out.push_back(static_cast<char>(kSeqFileEnd));
  return out;
}

IoStatus SeqFileWriter::save(const std::filesystem::path& path) const {
  const std::string reason = WriteFileAtomic(path, bytes());
  if (reason.empty()) return IoStatus::Ok();
  // Takes the errno the failed write left; if that maps to kOk, kWriteFailed replaces it, so the
  // failure cannot pass as success.
  const IoCode code = IoCodeFromErrno(errno);
  return IoStatus::Fail(code == IoCode::kOk ? IoCode::kWriteFailed : code, reason);
}

SeqFileReader::SeqFileReader(std::string data) : data_(std::move(data)) {
  if (data_.empty()) {
    damaged("Datei ist leer");
  } else if (static_cast<unsigned char>(data_[0]) != kSeqFileStart) {
    damaged("erstes Byte ist nicht 75");
  } else {
    pos_ = 1;
  }
}

SeqFileReader SeqFileReader::Open(const std::filesystem::path& path) {
  std::string data;
  std::string reason;
  if (!ReadFile(path, data, &reason)) {
    const IoCode code = IoCodeFromErrno(errno);
    // The default constructor skips the start-byte check, which would report kDamaged for empty
    // data and hide the read error.
    SeqFileReader r;
    r.status_ = IoStatus::Fail(code == IoCode::kOk ? IoCode::kReadFailed : code, reason);
    return r;
  }
  return SeqFileReader(std::move(data));
}

IoStatus SeqFileReader::damaged(std::string what) {
  status_ = IoStatus::Fail(IoCode::kDamaged, std::move(what));
  return status_;
}

IoStatus SeqFileReader::read(std::string& record) {
  record.clear();
  if (!status_.ok()) return status_;
  if (ended_) return IoStatus::Fail(IoCode::kPastEnd);

  const std::size_t size = data_.size();
  // Places in messages count the file's bytes from 1.
  const std::string where = "Satz " + std::to_string(records_ + 1) + ", Byte ";
  // Blocks gather here and reach the caller only after the record's last block has passed its
  // checks.
  std::string rec;
  for (bool first = true;; first = false) {
    if (pos_ >= size) {
      record.clear();
      return damaged(where + std::to_string(pos_ + 1) + ": Datei endet vorzeitig");
    }
    const unsigned mark = static_cast<unsigned char>(data_[pos_]);
    // 130 means the end only where a record would start; after a continued block it fails the
    // range check below.
    if (first && mark == kSeqFileEnd) {
      if (pos_ + 1 != size) {
        return damaged("Byte " + std::to_string(pos_ + 2) + ": Daten nach dem Dateiende");
      }
      ended_ = true;
      return IoStatus::Fail(IoCode::kPastEnd);
    }
    if (mark == 0 || mark > kSeqBlockContinues) {
      return damaged(where + std::to_string(pos_ + 1) + ": Blocklänge " + std::to_string(mark) +
                     " ungültig");
    }
    const std::size_t n = mark == kSeqBlockContinues ? kSeqBlockSize : mark;
    // pos_ is below size here, so the subtraction cannot wrap. n + 2 counts the block and both
    // length bytes, keeping the closing one inside the data.
    if (size - pos_ < n + 2) {
      return damaged(where + std::to_string(pos_ + 1) + ": Datei endet im Block");
    }
    if (static_cast<unsigned char>(data_[pos_ + 1 + n]) != mark) {
      return damaged(where + std::to_string(pos_ + 2 + n) +
                     ": Blocklänge am Blockende stimmt nicht");
    }
    rec.append(data_, pos_ + 1, n);
    pos_ += n + 2;
    if (mark != kSeqBlockContinues) break;
  }
  record = std::move(rec);
  ++records_;
  return IoStatus::Ok();
}

IoStatus DecodeSeqFile(std::string_view data, std::vector<std::string>& records) {
  records.clear();
  SeqFileReader reader{std::string(data)};
  for (;;) {
    std::string rec;
    IoStatus st = reader.read(rec);
    if (st.code == IoCode::kPastEnd) return IoStatus::Ok();
    if (!st.ok()) {
      records.clear();
      return st;
    }
    records.push_back(std::move(rec));
  }
}

}  // namespace vx
