// Direct-access record files: fixed-length records, record n (from 1) at
// byte offset (n - 1) x record length, read and written in place.
//
// Formatted records are texts of code page 850 characters, unformatted ones
// raw bytes; both are stored as exactly the record length without separators.
// A record written shorter than the record length is filled up with blanks
// (formatted) or NUL bytes (unformatted); a longer one is refused.
//
// Every write goes to the file at once; close() flushes the file to the disk
// and reports a failure of the flush, so that a record the engineer saved is
// either on the disk or the failure reaches a message. The destructor closes
// a file still open but cannot report; callers close explicitly.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

#include "runtime/io_error.h"

namespace vx {

// What the file must be at the open.
enum class OpenStatus {
  kOld,      // must exist
  kNew,      // must not exist; it is created
  kUnknown,  // opened when it exists, else created
  kScratch,  // a nameless file in the given directory, gone at close
};

enum class RecordForm { kFormatted, kUnformatted };

enum class FileAccess { kReadOnly, kReadWrite };

class DirectFile {
 public:
  DirectFile() = default;
  DirectFile(const DirectFile&) = delete;
  DirectFile& operator=(const DirectFile&) = delete;
  DirectFile(DirectFile&& other) noexcept;
  DirectFile& operator=(DirectFile&& other) noexcept;
  ~DirectFile();

  // Opens path (a Linux path; for kScratch the directory, empty for the
  // system's temporary directory) with records of recordLength bytes
  // (at least 1). A file already open is closed first.
  [[nodiscard]] IoStatus open(const std::filesystem::path& path, std::size_t recordLength,
                              OpenStatus status, RecordForm form, FileAccess access);

  // Reads record n into record (recordLength bytes). kPastEnd when the file
  // does not hold the whole record (a partial record at the end does not
  // count); kBadArgument for n < 1. On failure record is empty.
  [[nodiscard]] IoStatus read(std::int64_t n, std::string& record);

  // Writes record n in place; a record beyond the end extends the file (the
  // records between read as NUL bytes). kBadArgument for n < 1 or a record
  // longer than the record length; kReadOnly on a file opened for reading.
  [[nodiscard]] IoStatus write(std::int64_t n, std::string_view record);

  // Flushes and closes. The failure of the flush or of the close is reported;
  // the file is closed in any case. Closing a file that is not open is Ok.
  [[nodiscard]] IoStatus close();

  bool isOpen() const { return fd_ >= 0; }
  std::size_t recordLength() const { return length_; }
  RecordForm form() const { return form_; }
  const std::filesystem::path& path() const { return path_; }
  // Number of whole records the file holds now; -1 when it is not open or
  // its size cannot be read.
  std::int64_t recordCount() const;

 private:
  IoStatus checkRecord(std::int64_t n, std::int64_t& offset) const;

  int fd_ = -1;
  std::size_t length_ = 0;
  RecordForm form_ = RecordForm::kUnformatted;
  FileAccess access_ = FileAccess::kReadOnly;
  bool dirty_ = false;  // written since the open: close() must flush
  std::filesystem::path path_;
};

}  // namespace vx
