/*
 * Holds a whole file in memory between open and close: the open loads it into a Stream, the record
 * calls copy to and from that buffer, and the close hands changed bytes to the disk. A sequential
 * handle moves a position through the bytes, while a direct one works on a single record of fixed
 * length. Error code and reason are shared by all handles, and an open with a valid name length
 * clears the code, so ask lferr before opening the next file.
 */
#include "mesh/files/lfby.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "project/paths.h"
#include "runtime/atomic_file.h"
#include "runtime/dospath.h"
#include "runtime/io_error.h"

namespace vx::mesh {

namespace {

int g_error = 0;
std::string g_reason = "Success";
ErrorSink g_sink;
CommitWriter g_commit;

// Values of RecordFile::last, which is 0 until the first transfer; they let the calls refuse a
// forbidden mix of reading and writing.
constexpr int kLastRead = 1;
constexpr int kLastWrite = 4;

// Writes to stderr first, so the message is seen even when slot 4 has no folder or the log cannot
// be opened.
void DefaultSink(std::string_view text) {
  std::fwrite(text.data(), 1, text.size(), stderr);
  std::fflush(stderr);
  const std::string dir = project::SlotPath(4);
  if (dir.empty()) return;
  const auto path = ResolveDosPath(dir + "zede.err");
  if (!path) return;
  if (std::FILE* f = std::fopen(path->c_str(), "ab")) {
    std::fwrite(text.data(), 1, text.size(), f);
    std::fclose(f);
  }
}

int Internal(const char* text) {
  WriteErrorOutput(std::string("lfby: ") + text + "\n");
  g_error = kLfInvalid;
  return -1;
}

// A failed write: the file is not replaced at close.
int Failed(RecordFile* f, int result) {
  f->stream->failed = true;
  // Dirty goes with failed because lfilcl looks at failed only on a dirty stream; without it, a
  // writable file whose first write failed would close with success.
  f->stream->dirty = true;
  return result;
}

}  // namespace

int& LayerError() { return g_error; }

void SetErrorSink(ErrorSink sink) { g_sink = std::move(sink); }
void SetCommitWriter(CommitWriter writer) { g_commit = std::move(writer); }

void WriteErrorOutput(std::string_view text) {
  if (g_sink)
    g_sink(text);
  else
    DefaultSink(text);
}

std::int16_t lffnam(std::int16_t slot, std::int16_t nameLength, std::string_view name,
                    std::int16_t& fullLength, Text<80>& fullName) {
  if (slot < 1 || slot > 10 || nameLength < 1 || nameLength > 12) return -1;
  const std::string dir = project::SlotPath(slot);
  const std::size_t n = static_cast<std::size_t>(nameLength);
  // The limit covers folder and name together: a folder of 70 characters takes a name of 10, but
  // not of 11.
  if (dir.size() + n > 80) return -1;
  std::string full = dir;
  full += Padded(name.substr(0, std::min(n, name.size())), n);
  fullName = Text<80>(full);
  fullLength = static_cast<std::int16_t>(full.size());
  return 0;
}

StreamPtr lfilop(std::int32_t slot, std::string_view name, std::string_view mode) {
  // The 12-character limit applies to what stands before the first NUL. A name that starts with
  // NUL becomes empty, and lffnam refuses it.
  const std::size_t nul = name.find('\0');
  if (nul != std::string_view::npos) name = name.substr(0, nul);
  if (name.size() > 12) return nullptr;
  std::int16_t fullLength = 0;
  Text<80> full;
  if (lffnam(static_cast<std::int16_t>(slot), static_cast<std::int16_t>(name.size()), name, fullLength, full) != 0)
    return nullptr;
  const auto path = ResolveDosPath(full.view().substr(0, static_cast<std::size_t>(fullLength)));
  if (!path) return nullptr;
  auto s = std::make_unique<Stream>();
  s->path = *path;
  // Nothing touches the disk yet. Marking the stream dirty makes the close create or empty the
  // file even if no write follows.
  if (mode == "wb") {
    s->writable = true;
    s->dirty = true;  // created or emptied, as the open promises
    return s;
  }
  const bool update = mode == "r+b" || mode == "r+b+";
  if (!update && mode != "rb") return nullptr;
  std::string reason;
  std::error_code ec;
  if (!std::filesystem::exists(*path, ec)) {
    // Only "r+b+" may start a missing file; "r+b" and "rb" need an existing one.
    if (mode != "r+b+") return nullptr;
    s->writable = true;
    s->dirty = true;
    return s;
  }
  if (std::filesystem::is_directory(*path, ec) || !ReadFile(*path, s->data, &reason)) return nullptr;
  s->writable = update;
  return s;
}

int lfilcl(StreamPtr& stream) {
  if (!stream) return -1;
  int result = 0;
  if (stream->writable && stream->dirty) {
    if (stream->failed) {
      result = -1;
    } else {
      // Both writers return an empty string on success and the reason otherwise.
      const std::string why = g_commit ? g_commit(stream->path, stream->data) : WriteFileAtomic(stream->path, stream->data);
      if (!why.empty()) {
        g_reason = why;
        result = -1;
      }
    }
  }
  stream.reset();
  return result;
}

RecordHandle lfbyop(std::int32_t slot, std::int32_t nameLength, std::string_view name, std::int32_t access,
                    std::int32_t recordLength, std::int32_t mode) {
  if (nameLength < 1 || nameLength > 12) {
    g_error = kLfInvalid;
    return nullptr;
  }
  g_error = 0;
  const std::string copy(name.substr(0, std::min<std::size_t>(name.size(), static_cast<std::size_t>(nameLength))));
  // A direct record length must be a positive multiple of 4: 160 passes, 162 does not. Sequential
  // access ignores the length.
  const bool accessOk = access == kAccessSequential ||
                        (access == kAccessDirect && recordLength > 0 && recordLength % 4 == 0);
  if (!accessOk || mode < 0 || mode > 3) {
    g_error = kLfInvalid;
    return nullptr;
  }
  static constexpr const char* kModes[] = {"wb", "r+b", "rb", "r+b+"};
  StreamPtr s = lfilop(slot, copy, kModes[mode]);
  // The error code is still 0 here, so callers must test the handle and not the code to notice a
  // file that did not open.
  if (!s) return nullptr;
  auto f = std::make_unique<RecordFile>();
  f->stream = std::move(s);
  f->access = access;
  if (access == kAccessDirect) {
    f->size = recordLength;
    // Zero-filled, so the part of a record that no write reaches goes out as zero bytes.
    f->record.assign(static_cast<std::size_t>(recordLength), '\0');
  }
  return f;
}

RecordHandle lfbsop(std::int32_t slot, std::int32_t nameLength, std::string_view name, std::int32_t mode) {
  return lfbyop(slot, nameLength, name, kAccessSequential, 0, mode);
}

RecordHandle lfbdop(std::int32_t slot, std::int32_t nameLength, std::string_view name, std::int32_t mode,
                    std::int32_t recordLength) {
  return lfbyop(slot, nameLength, name, kAccessDirect, recordLength, mode);
}

int lfbsrd(RecordFile* f, void* target, std::int32_t size, std::int32_t count) {
  if (!f) {
    g_error = kLfNoFile;
    return -1;
  }
  if (size <= 0 || count <= 0) return -2;
  if (f->access != kAccessSequential) return Internal("p->access lfbsrd");
  if (f->last == kLastWrite) return Internal("p->last");
  Stream& s = *f->stream;
  const std::size_t n = static_cast<std::size_t>(size) * static_cast<std::size_t>(count);
  // Comparing with the bytes left avoids overflowing pos + n. A short read copies nothing and
  // moves to the end, so later reads fail too.
  if (s.pos > s.data.size() || s.data.size() - s.pos < n) {
    s.pos = s.data.size();
    g_error = kLfIoError;
    g_reason = "end of file";
    return -1;
  }
  std::memcpy(target, s.data.data() + s.pos, n);
  s.pos += n;
  f->last = kLastRead;
  return 0;
}

int lfbswr(RecordFile* f, const void* source, std::int32_t size, std::int32_t count) {
  if (!f) {
    g_error = kLfNoFile;
    return -1;
  }
  if (size <= 0 || count <= 0) return -2;
  if (f->access != kAccessSequential) return Failed(f, Internal("p->access"));
  // Writing after reading is allowed here and continues at the current position; reading after
  // writing is not.
  f->last = kLastWrite;
  Stream& s = *f->stream;
  if (!s.writable) {
    g_error = kLfIoError;
    g_reason = ErrnoText(EBADF);
    return Failed(f, -1);
  }
  const std::size_t n = static_cast<std::size_t>(size) * static_cast<std::size_t>(count);
  if (s.data.size() < s.pos + n) s.data.resize(s.pos + n);
  std::memcpy(s.data.data() + s.pos, source, n);
  s.pos += n;
  s.dirty = true;
  return 0;
}

int lfbdrd(RecordFile* f, void* target, std::int32_t size, std::int32_t count) {
  if (!f) {
    g_error = kLfNoFile;
    return -1;
  }
  if (size <= 0 || count <= 0) return -2;
  if (f->access != kAccessDirect) return Internal("p->access dir M_DIRECT");
  if (f->last == kLastWrite) return Internal("p->last");
  // The first read fetches the record and later ones take successive parts of it. With length 160,
  // reads of 100 and 60 succeed and a further one fails, as a handle never moves on to a second
  // record.
  if (f->last == 0) {
    Stream& s = *f->stream;
    const std::size_t len = static_cast<std::size_t>(f->size);
    if (s.data.size() - std::min(s.pos, s.data.size()) < len) {
      g_error = kLfIoError;
      g_reason = "end of file";
      return -1;
    }
    f->record.assign(s.data, s.pos, len);
    s.pos += len;
    f->last = kLastRead;
    f->fill = 0;
  }
  // Widened to 64 bits before multiplying, so a large size and count cannot wrap and pass the
  // check.
  const std::int64_t n = static_cast<std::int64_t>(size) * count;
  if (f->size - f->fill < n) {
    g_error = kLfInvalid;
    return -1;
  }
  std::memcpy(target, f->record.data() + f->fill, static_cast<std::size_t>(n));
  f->fill += static_cast<int>(n);
  return 0;
}

int lfbdwr(RecordFile* f, const void* source, std::int32_t size, std::int32_t count) {
  if (!f) {
    g_error = kLfNoFile;
    return -1;
  }
  if (size <= 0 || count <= 0) return -2;
  if (f->access != kAccessDirect) return Failed(f, Internal("p->access"));
  if (f->last == kLastRead) return Failed(f, Internal("p->last"));
  // Writes gather in the record buffer; the stream gets them in lfbycl.
  if (f->last == 0) {
    f->fill = 0;
    f->last = kLastWrite;
  }
  const std::int64_t n = static_cast<std::int64_t>(size) * count;
  if (f->size - f->fill < n) {
    g_error = kLfInvalid;
    return Failed(f, -1);
  }
  std::memcpy(f->record.data() + f->fill, source, static_cast<std::size_t>(n));
  f->fill += static_cast<int>(n);
  return 0;
}

int lfbycl(RecordHandle& f) {
  if (!f) {
    g_error = kLfNoFile;
    return -1;
  }
  Stream& s = *f->stream;
  if (f->access == kAccessSequential && f->last == kLastWrite) {
    // Reading 20 bytes of a 100-byte file and then writing 30 leaves 50.
    s.data.resize(s.pos);  // a rewritten file ends where the last write ended
  } else if (f->access == kAccessDirect && f->last == kLastWrite && f->fill > 0) {
    if (!s.writable) {
      g_error = kLfIoError;
      s.failed = true;
    } else {
      // The record goes out at full length however little was filled: 100 bytes of 160 still store
      // 160.
      if (s.data.size() < s.pos + f->record.size()) s.data.resize(s.pos + f->record.size());
      std::memcpy(s.data.data() + s.pos, f->record.data(), f->record.size());
      s.pos += f->record.size();
      s.dirty = true;
    }
  }
  const int result = lfilcl(f->stream);
  // Keeps an earlier, more specific code.
  if (result != 0 && g_error == 0) g_error = kLfIoError;
  f.reset();
  return result;
}

void AbandonRecordFile(RecordHandle& file) {
  if (!file) return;
  // Bypasses lfilcl, so the file on disk stays as it was, even one opened with "wb".
  file->stream->dirty = false;
  file->stream.reset();
  file.reset();
}

int lferr(std::string_view label) {
  // Reports without clearing the code, so a second call reports the same error again.
  if (g_error != 0) {
    std::string text(label);
    text += ": ERRNO=" + std::to_string(g_error) + " \n\t: " + g_reason + "\n";
    WriteErrorOutput(text);
  }
  return g_error;
}

}  // namespace vx::mesh
