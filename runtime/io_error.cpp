/*
 * Turns a system error number into an IoCode and a readable message in two separate steps.
 * IoStatus::FromErrno stores the code from IoCodeFromErrno beside the text from ErrnoText, and
 * IoStatus::message later joins the two through IoErrorText.
 */
#include "runtime/io_error.h"

#include <cerrno>
#include <cstring>

namespace vx {

// Returns string literals, so the pointer stays valid for the whole run and must not be freed.
const char* IoMessage(IoCode code) {
  switch (code) {
    case IoCode::kOk: return "Kein Fehler";
    case IoCode::kNotFound: return "Datei nicht gefunden";
    case IoCode::kExists: return "Datei existiert bereits";
    case IoCode::kNoPermission: return "Keine Zugriffsberechtigung";
    case IoCode::kIsDirectory: return "Name bezeichnet ein Verzeichnis";
    case IoCode::kDiskFull: return "Datenträger voll";
    case IoCode::kWriteFailed: return "Fehler beim Schreiben der Datei";
    case IoCode::kReadFailed: return "Fehler beim Lesen der Datei";
    case IoCode::kPastEnd: return "Lesen über das Dateiende";
    case IoCode::kDamaged: return "Datei beschädigt oder falsches Format";
    case IoCode::kBadPath: return "Dateiname zu lang oder Pfad ungültig";
    case IoCode::kTooManyOpen: return "Zu viele offene Dateien";
    case IoCode::kNotOpen: return "Datei ist nicht geöffnet";
    case IoCode::kBadArgument: return "Ungültige Satznummer, Satzlänge oder Zugriffsart";
    case IoCode::kReadOnly: return "Datei ist nur zum Lesen geöffnet";
    // Shares the return below with numbers outside the enum, such as a cast 50.
    case IoCode::kOther: break;
  }
  return "Ein-/Ausgabefehler";
}

// No errno leads to kReadFailed, kPastEnd, kDamaged or kReadOnly; callers must set those
// themselves.
IoCode IoCodeFromErrno(int err) {
  switch (err) {
    case 0: return IoCode::kOk;
    case ENOENT: return IoCode::kNotFound;
    case EEXIST: return IoCode::kExists;
    case EACCES:
    case EPERM: return IoCode::kNoPermission;
    case EROFS: return IoCode::kNoPermission;
    case EISDIR: return IoCode::kIsDirectory;
    case ENOSPC:
    case EDQUOT:
    // A file-size limit counts as a full disk here; only the reason text tells them apart.
    case EFBIG: return IoCode::kDiskFull;
    case EIO: return IoCode::kWriteFailed;
    case ENAMETOOLONG:
    case ENOTDIR:
    case ELOOP: return IoCode::kBadPath;
    case EMFILE:
    case ENFILE: return IoCode::kTooManyOpen;
    case EBADF: return IoCode::kNotOpen;
    case EINVAL: return IoCode::kBadArgument;
    default: return IoCode::kOther;
  }
}

std::string ErrnoText(int err) {
  char buf[256];
  // GNU strerror_r returns a pointer to the text (which may or may not be buf).
  const char* text = ::strerror_r(err, buf, sizeof buf);
  // Copies the text before buf goes out of scope, since text may point into it.
  return text ? std::string(text) : std::string("error ") + std::to_string(err);
}

std::string IoErrorText(IoCode code, std::string_view reason) {
  std::string out = IoMessage(code);
  if (!reason.empty()) {
    out += " (";
    out += reason;
    out += ')';
  }
  return out;
}

}  // namespace vx
