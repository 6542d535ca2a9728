// The shared records of the engineering programs: the program identity
// `commal`, the path-slot numbers `comfilgr`, the print and batch record
// `comdru`, the position menu's `comhm`, the current position `compos`, the
// position-list state `vdx_pos` and the general state `vdx_mqw`, the print
// header and the printout footers. They live as long as the process and are
// used by the program's logic thread only.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "runtime/text.h"

namespace vx::project {

// The program table a main program hands to the start-up.
struct ProgramIdentity {
  std::array<std::int32_t, 5> printWords{16, 10, 0, 0, 16};
  Text<5> programCode;
  std::array<Text<12>, 6> fileNames;
  Text<50> title;
  std::int32_t pathFileLength = 7;
  Text<8> pathFile{"RECHNEN"};
  Text<5> version;
  Text<10> date;
  std::array<Text<5>, 5> programCodes;
  // 0 read every control file; 1 skip "versv", "STAPCOM", "steuern" and
  // "LPOSN"; 2 read "versv" and "STAPCOM" only.
  std::int32_t startFlag = 0;
  // Greater than 0: the title comes from the program-name file.
  std::int32_t titleSource = 0;
};

// The program identity record.
struct Commal {
  Text<50> title;
  Text<5> programCode;
  std::array<Text<12>, 6> fileNames;
  Text<12> chainedProgram;
  Text<5> version;
  std::array<Text<5>, 5> programCodes;
  std::int32_t positionAction = 0;
  std::int32_t batchInteger1 = 0;
  std::int32_t batchInteger2 = 0;
  std::int32_t menuWord = 0;
  std::int32_t inputReturnCode = 0;
  std::int32_t positionListPages = 10;
  // Channels 2, 3, 4, 14, 1, 13, 7, 8, 9 in this order.
  std::array<std::int32_t, 9> channels{};
  std::int32_t programIndex = 1;
  std::int32_t channel11 = 0;
  std::int32_t channel12 = 0;
};

// The channel numbers of the library's files.
inline constexpr std::int32_t kGeneralChannel = 1;  // versv, STAPCOM, steuern, LPOSN, bconf
inline constexpr std::int32_t kWorkFileChannel = 7; // ARB1
inline constexpr std::int32_t kProgramNameChannel = 4;
inline constexpr std::int32_t kCatalogueChannel = 31;

// The path-slot numbers 1 to 10, each its own number.
struct Comfilgr {
  std::array<std::int32_t, 10> slot{};
};

// The print and batch communication record.
struct Comdru {
  std::int32_t batchWord = 0;
  std::int32_t printChannelCopy = 0;
  std::int32_t cleared = 0;
  std::int32_t printWord4 = 0;
  std::int32_t printWord5 = 0;
  std::array<std::int32_t, 40> settings{};  // shared settings 1 to 40
  std::int32_t configValue10 = 24;
  std::int32_t cleared2 = 0;
  std::int32_t cleared3 = 0;
  std::int32_t outputChannel = 0;
  std::int32_t printWord3 = 0;
  std::int32_t printWord1 = 0;
  std::int32_t printChannel = 10;  // print word 2
  std::int32_t printCounterA = 1;
  std::int32_t printCounterB = 1;
  std::int32_t pageState = 1;
  std::int32_t printStarted = 0;
  std::int32_t batchWordC = 1;
  std::int32_t batchWordD = 0;
  std::int32_t batchWordE = 1;
  std::array<std::int32_t, 4> batchWords{};
  std::array<float, 3> batchReals{};
  std::array<std::int32_t, 50> listWords{};
  // Set by control code 6 with values -2 (0) and -3 (1).
  std::int32_t controlSwitch = 0;

  std::int32_t& setting(int n) { return settings[static_cast<std::size_t>(n - 1)]; }
  std::int32_t outputMode() const { return settings[2]; }
};

// The position menu's record.
struct Comhm {
  std::array<Text<50>, 5> menuTexts;
  std::array<std::int32_t, 5> returnStates{};
  std::int32_t menuFlag = 0;
};

// The current position.
struct Compos {
  Text<50> text1;
  Text<16> name;
  Text<14> dataFileName;
  Text<20> fileKindFlags;
  Text<34> state;
  Text<50> text2;
  Text<5> programCode;
  std::int32_t number = 0;
  std::array<std::int16_t, 15> values{};
  std::array<float, 15> reals{};
};

// The position-list cache and its flags.
struct VdxPos {
  std::vector<char> cache;
  std::int64_t recordLength = 0;  // the file size in bytes
  std::int64_t recordCount = 0;   // file size / 400
  bool loaded = false;
  bool user1 = false;
  bool user2 = false;
  bool locking = false;
  bool modified = false;
  bool matProgram = false;
};

// The general state: the shared position texts and the saving flag.
struct VdxMqw {
  Text<50> userText;
  Text<50> creatorText;
  Text<25> creationDate;
  Text<25> modificationDate;
  Text<50> loggedInUser;
  std::int16_t saving = 0;
  // The status of the last save request's position save: 0 only when the
  // position was saved. Every save hook sets it nonzero when it starts.
  std::int32_t saveStatus = 1;
};

// The print header (filled by the start-up and SetPrintHeader).
struct PrintHeader {
  Text<16> name;
  Text<50> text1;
  Text<50> title;
  Text<5> version;
  Text<50> text2;
};

// The flags of the start and of the progress window of the batch list.
struct StartState {
  bool directStart = false;
  bool printAction = false;
  bool newPosition = false;
  std::array<Text<50>, 3> progressTexts;
  std::array<std::int32_t, 3> progressCounters{};
};

Commal& commal();
Comfilgr& comfilgr();
Comdru& comdru();
Comhm& comhm();
Compos& compos();
VdxPos& vdx_pos();
VdxMqw& vdx_mqw();
PrintHeader& printHeader();
std::array<Text<80>, 3>& footers();
StartState& startState();

// The extra position files of the program (count and kinds).
std::vector<std::int32_t>& comzus();

// Back to the values of a process that has not started (for tests).
void ResetSharedRecords();

}  // namespace vx::project
