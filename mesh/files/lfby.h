// The mat program's record files: plain byte streams without record marks,
// named by a path-table slot and a short name. Items of a given size and
// count move between memory and the file; every fault is reported through
// the result and the layer's error word, and written to the error output,
// but never stops the program.
//
// Beneath the record-file layer (`lfby`) lies the stream layer (`lfil`). A
// stream holds a copy of the file in memory; a stream opened for writing is
// written to a temporary file in the same directory and renamed over the
// file at close, only when every write and the close succeeded. So a save
// that fails half-way leaves the old file byte for byte, and an "r+b" file
// that was never written stays untouched.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "runtime/text.h"

namespace vx::mesh {

// Layer error words.
inline constexpr int kLfOk = 0;
inline constexpr int kLfIoError = 5;
inline constexpr int kLfNoFile = 9;
inline constexpr int kLfInvalid = 22;

// Open modes: 0 "wb", 1 "r+b", 2 "rb"; 3 is "r+b" that starts a new, empty
// file when none exists (the plan's work files, which nothing else creates).
inline constexpr int kModeWrite = 0;
inline constexpr int kModeUpdate = 1;
inline constexpr int kModeRead = 2;
inline constexpr int kModeUpdateOrNew = 3;

inline constexpr int kAccessSequential = 0;
inline constexpr int kAccessDirect = 1;

// The stream beneath a record file.
struct Stream {
  std::filesystem::path path;
  std::string data;      // the file's bytes as they stand
  std::size_t pos = 0;   // current position
  bool writable = false;
  bool dirty = false;    // must be written at close
  bool failed = false;   // a write failed: the file is not replaced
};
using StreamPtr = std::unique_ptr<Stream>;

struct RecordFile {
  StreamPtr stream;
  int access = kAccessSequential;
  int last = 0;  // 0 none, 1 read, 4 write
  int size = 0;  // direct: the record length
  int fill = 0;  // direct: bytes of the record buffer taken or filled
  std::string record;
};
using RecordHandle = std::unique_ptr<RecordFile>;

// The layer's error word.
int& LayerError();

// Full DOS name of a name in a path-table slot: 0 built, -1 when the slot is
// outside 1 to 10 or the name length outside 1 to 12 (nothing set then).
std::int16_t lffnam(std::int16_t slot, std::int16_t nameLength, std::string_view name,
                    std::int16_t& fullLength, Text<80>& fullName);

// Stream open ("wb", "r+b", "rb", or "r+b+" for kModeUpdateOrNew) and close.
StreamPtr lfilop(std::int32_t slot, std::string_view name, std::string_view mode);
int lfilcl(StreamPtr& stream);

RecordHandle lfbyop(std::int32_t slot, std::int32_t nameLength, std::string_view name, std::int32_t access,
                    std::int32_t recordLength, std::int32_t mode);
RecordHandle lfbsop(std::int32_t slot, std::int32_t nameLength, std::string_view name, std::int32_t mode);
RecordHandle lfbdop(std::int32_t slot, std::int32_t nameLength, std::string_view name, std::int32_t mode,
                    std::int32_t recordLength);

int lfbycl(RecordHandle& file);
inline int lfbscl(RecordHandle& file) { return lfbycl(file); }
inline int lfbdcl(RecordHandle& file) { return lfbycl(file); }

int lfbsrd(RecordFile* file, void* target, std::int32_t size, std::int32_t count);
int lfbswr(RecordFile* file, const void* source, std::int32_t size, std::int32_t count);
int lfbdrd(RecordFile* file, void* target, std::int32_t size, std::int32_t count);
int lfbdwr(RecordFile* file, const void* source, std::int32_t size, std::int32_t count);

// Closes a record file without replacing the file: what was written since
// the open is dropped (a save that could not be completed).
void AbandonRecordFile(RecordHandle& file);

// Writes the error message when the error word is not 0; returns the word.
int lferr(std::string_view label);

// Where the layer's texts go: standard error and "zede.err" in the work
// directory (path slot 4). Tests put a recorder in its place.
using ErrorSink = std::function<void(std::string_view)>;
void SetErrorSink(ErrorSink sink);  // empty: back to the default
void WriteErrorOutput(std::string_view text);

// The whole-file writer behind the stream close (the atomic write); tests
// put a failing one in its place. Returns "" on success, else the reason.
using CommitWriter = std::function<std::string(const std::filesystem::path&, std::string_view)>;
void SetCommitWriter(CommitWriter writer);  // empty: back to the atomic write

}  // namespace vx::mesh
