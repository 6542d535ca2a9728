// The load-transfer store: the bind files of the positions (the bindings of
// number fields to loads) and the load stores (the support reactions that a
// calculation program left for other positions to take over).
//
// Bind file (position data file of kind 016, work copy "Arb16"), binary:
//   "VXB1", count (4-byte integer), then per binding the 64-byte bind record
//   and its 260-byte source text (code page 850, blank-padded).
//   A file of 0 bytes holds no bindings.
// Load store (position data file of kind 017), text, UTF-8, CR LF, one item
// per line:
//   VXL1
//   VOLUME <name> / GROUP <name> / PROJECT <name>
//   POSITION <number> <name>
//   INPUT <date>
//   SUPPORT <n> <name>
//   LOAD <n> <name>
//   REACTION <support> <load> <reaction> <kind> <value> <name>
// Names at this interface are code page 850; paths are DOS paths.
//
// Every call returns a status: 0 success, -1 no memory or disk space, -2
// index out of range (or contents that cannot be stored), -3 an old or
// damaged file, -4 the file cannot be opened. The bind-file calls work on
// one process-wide state (one bind file at a time); the load stores are
// held under handles. All calls are safe to make from any thread.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace vx::vexostore {

inline constexpr std::int16_t kOk = 0;
inline constexpr std::int16_t kNoMemory = -1;
inline constexpr std::int16_t kBadIndex = -2;
inline constexpr std::int16_t kOldVersion = -3;
inline constexpr std::int16_t kCannotOpen = -4;

inline constexpr std::size_t kBindRecordSize = 64;
inline constexpr std::size_t kSourceTextSize = 260;
inline constexpr std::string_view kBindMagic = "VXB1";
inline constexpr std::string_view kStoreMagic = "VXL1";

using BindRecord = std::array<char, kBindRecordSize>;

// ---- bind files ------------------------------------------------------------

// mode 1: reads the bind file (count out: bindings stored; a missing file
// -4, a file of another kind or a short one -3, nothing read); mode 0:
// prepares count bindings for writing to that file.
std::int16_t InitBindData(std::string_view bindFile, std::int32_t mode, std::int32_t& count);
// mode 1: makes the bindings read available; mode 0: writes the bindings
// given, whole (a failed write leaves the old file).
std::int16_t LoadBindSerializeData(std::int32_t mode);
std::int16_t GetIBindStructData(std::int32_t index, BindRecord& record);
// The source text, blank-padded to the size of text.
std::int16_t GetIPathName(std::int32_t index, std::span<char> text);
std::int16_t SetIBindStructData(std::int32_t index, const BindRecord& record);
// The text up to a NUL (or its end); at most 260 bytes are kept.
std::int16_t SetIPathName(std::int32_t index, std::string_view text);
void LoadBindFree();

// ---- positions -----------------------------------------------------------

// sourcePath is a project directory followed by a position's name; the
// stem "X:\...\datPPPP" of that position's data files is written (blank-
// padded) into file. Returns its length, 0 when the position is unknown.
std::int32_t Get_Position_File(std::string_view sourcePath, std::span<char> file);
// path is a position's name (optionally after a directory) or a path ending
// in a data-file name "datPPPP[.kkk]". Writes the position's name (blank-
// padded) and its program code; returns the name's length, 0 when the
// position is unknown.
std::int32_t Get_Position_Name(std::string_view path, std::span<char> name, std::span<char> code);

// The positions of a project directory's position list "PLANN" (the
// directory with its trailing backslash): number, name and program code.
struct ProjectPosition {
  std::int32_t number = 0;
  std::string name;  // code page 850, trimmed
  std::string code;
};
std::vector<ProjectPosition> ProjectPositions(std::string_view projectDirectory);

// ---- load stores ------------------------------------------------------------

struct StoreSupport {
  std::int32_t number = 0;
  std::string name;  // code page 850, at most 16 bytes
};
struct StoreLoad {
  std::int32_t number = 0;
  std::string name;
};
struct StoreReaction {
  std::int32_t support = 0;
  std::int32_t load = 0;
  std::int32_t reaction = 0;
  std::int32_t kind = 1;  // 1 force, 2 moment, 3 moment per area
  double value = 0;
  std::string name;
};
struct LoadStoreContents {
  std::string volume;   // at most 64 bytes
  std::string group;    // at most 64 bytes
  std::string project;  // at most 38 bytes
  std::int32_t positionNumber = 1;
  std::string positionName;  // at most 16 bytes
  std::string inputDate;     // at most 25 bytes: modification date of the input data file
  std::vector<StoreSupport> supports;
  std::vector<StoreLoad> loads;
  std::vector<StoreReaction> reactions;
};

// The text of a store and its reading back. ParseLoadStore gives false for
// a first line other than "VXL1" and for any damaged line.
std::string FormatLoadStore(const LoadStoreContents& c);
bool ParseLoadStore(std::string_view text, LoadStoreContents& c);
// -2 when the contents could not be read back unchanged, else 0.
std::int16_t CheckLoadStore(const LoadStoreContents& c);

// Writes a whole store: -2 (nothing written) for contents that reading would
// not give back, -1 no disk space, -4 cannot be created or written (the old
// store stays in both cases).
std::int16_t WriteLoadStore(std::string_view loadStoreFile, const LoadStoreContents& c);

// mode 1 reads a store: handle 0 when the file is missing or empty; -3 and
// handle 0 for a damaged one. Every call is followed by LoadFreeData.
std::int16_t LoadSerializeData(std::int32_t mode, std::string_view loadStoreFile, std::int32_t& handle);
void LoadFreeData(std::int32_t handle);
std::int16_t LoadGetReactionValue(std::int32_t support, std::int32_t load, std::int32_t reaction,
                                  double& value, std::int32_t handle);
// The names: written blank-padded into name; the result is the name's length
// (-2 for numbers or a handle not in the store).
std::int32_t Get_Volume_Name(std::string_view loadStoreFile, std::span<char> name);
std::int32_t Get_Gruppe_Name(std::string_view loadStoreFile, std::span<char> name);
std::int32_t Get_Project_Name(std::string_view loadStoreFile, std::span<char> name);
std::int32_t LoadGetSupportName(std::int32_t support, std::span<char> name, std::int32_t handle);
std::int32_t LoadGetLoadName(std::int32_t load, std::span<char> name, std::int32_t handle);
std::int32_t LoadGetReactionName(std::int32_t support, std::int32_t load, std::int32_t reaction,
                                 std::int32_t& kind, std::span<char> name, std::int32_t handle);
std::int32_t LoadGetInputDate(std::int32_t handle, std::span<char> date);
// The contents behind a handle (false for an unknown handle).
bool LoadGetContents(std::int32_t handle, LoadStoreContents& c);

// ---- the tree of bindings ----------------------------------------------------

// The modification date of a file (DOS path) as the calculation programs
// write it into a load store; the caller hands in its common service.
using ModifyDate = std::function<std::string(std::string_view dosPath)>;

// Walks the bindings of bindFile, each source's load store and the bind
// files of the sources in turn. 0: every value taken over equals, as an
// 8-byte real, the source's current value. -13: some differ (s1 the source's
// load store, s2 the bind file holding the stale cells). -11: a source
// position has an input file but no load store yet, or its store's input
// date is not that of its input file now (s1 its input data file, s2 the
// bind file). -4: a source text leads out of the project directory, or a
// source position is not in "PLANN", has no input file, or its store or a
// bind file cannot be read (s1 that file or the source text). -10: the
// sources come back to a bind file on the way (s1 the position's input data
// file that closes the loop). -12: a binding names a support, load or
// reaction its store does not hold (s1 the store, s2 the bind file). A
// missing bind file holds no bindings.
std::int16_t CheckTree(std::string_view bindFile, std::string& s1, std::string& s2, const ModifyDate& date);

}  // namespace vx::vexostore
