// The one table of the suite's own input/output error codes.
//
// Every file routine of the run-time kit reports its failures as one of these
// codes together with the system's reason (the errno text), so that a message
// can say both what went wrong in the engineer's terms and why. The numbers
// are fixed: they are passed on (for example to the open-error message) and
// compared by callers.
#pragma once

#include <string>
#include <string_view>

namespace vx {

enum class IoCode : int {
  kOk = 0,
  kNotFound = 1,        // the file (or a directory on its path) does not exist
  kExists = 2,          // a new file was asked for and the name is taken
  kNoPermission = 3,    // the file or its directory may not be read or written
  kIsDirectory = 4,     // the name is that of a directory
  kDiskFull = 5,        // no space left (or quota exceeded) while writing
  kWriteFailed = 6,     // any other failure of a write or of its flush
  kReadFailed = 7,      // the system could not read the file
  kPastEnd = 8,         // a read past the end of the file or of a record
  kDamaged = 9,         // the file's content is not in the expected format
  kBadPath = 10,        // the name is too long or cannot be resolved
  kTooManyOpen = 11,    // the process or the system has too many open files
  kNotOpen = 12,        // an operation on a file that is not open
  kBadArgument = 13,    // a record number, length or mode out of range
  kReadOnly = 14,       // a write to a file opened for reading only
  kOther = 99,          // any other failure; the reason tells more
};

// The German message of a code, e.g. "Datei nicht gefunden". UTF-8 (it is
// shown in dialogs); for an unknown number the text of kOther.
const char* IoMessage(IoCode code);

// The code that best describes a system error number.
IoCode IoCodeFromErrno(int err);

// The system's text for an error number (thread-safe strerror).
std::string ErrnoText(int err);

// The message for a code with the system's reason appended in parentheses:
// "Datei nicht gefunden (No such file or directory)"; without a reason just
// the message.
std::string IoErrorText(IoCode code, std::string_view reason = {});

// The result of a file operation: a code and, for failures, the reason.
struct IoStatus {
  IoCode code = IoCode::kOk;
  std::string reason;

  bool ok() const { return code == IoCode::kOk; }
  explicit operator bool() const { return ok(); }
  std::string message() const { return IoErrorText(code, reason); }

  static IoStatus Ok() { return {}; }
  static IoStatus Fail(IoCode c, std::string why = {}) { return {c, std::move(why)}; }
  // The status for a failed system call: the code from errno, its text as reason.
  static IoStatus FromErrno(int err) { return {IoCodeFromErrno(err), ErrnoText(err)}; }
};

}  // namespace vx
