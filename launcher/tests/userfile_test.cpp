// The user file: layout checks on bad headers, the login's name matching,
// locks, the change of access code and the user-file tool.
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "launcher/users/userfile.h"
#include "runtime/atomic_file.h"
#include "runtime/file_faults.h"
#include "runtime/le.h"

namespace fs = std::filesystem;
using namespace vx::launcher::users;

namespace {

// The directory is made on the first call and shared by all later ones, so tests that use the same
// file name overwrite each other's file. mkdtemp fills in the X's in place, which is why the
// template is a writable array.
fs::path TempDir() {
  static fs::path dir = [] {
    char tmpl[] = "/tmp/deskusers_testXXXXXX";
    return fs::path(mkdtemp(tmpl));
  }();
  return dir;
}

// A failed read marks the test as failed but does not stop it; the caller then goes on with
// whatever s holds.
std::string Slurp(const fs::path& p) {
  std::string s;
  EXPECT_TRUE(vx::ReadFile(p, s));
  return s;
}

// ASSERT_EQ returns only from this helper, so after a failed write the calling test still
// continues.
void Put(const fs::path& p, const std::string& bytes) { ASSERT_EQ(vx::WriteFileAtomic(p, bytes), ""); }

// MAXIM, a deleted ANNA, MAX, a hidden HIDDEN and a refused BLOCKED.
std::string Fixture(std::vector<FieldSpec> fields = StandardFields()) {
  // The order of adding fixes the record indexes the tests use: MAXIM 0, ANNA 1, MAX 2, HIDDEN 3,
  // BLOCKED 4.
  std::string b = NewUserFile(fields);
  std::string reason;
  EXPECT_TRUE(AddUser(b, {"MAXIM", "maxim-code", 0, {"Herr", "Maxim", "Gruber"}}, &reason)) << reason;
  EXPECT_TRUE(AddUser(b, {"ANNA", "anna", 0, {}}, &reason)) << reason;
  // Deleting only marks the record. It keeps its place and still counts, so MAX, added next, gets
  // index 2 and not 1.
  EXPECT_TRUE(DeleteUser(b, "ANNA", &reason)) << reason;
  EXPECT_TRUE(AddUser(b, {"MAX", "max-code", 0, {"Frau", "Max", "Müller", "Hauptstraße 1"}}, &reason)) << reason;
  EXPECT_TRUE(AddUser(b, {"HIDDEN", "h", kFlagHidden, {}}, &reason)) << reason;
  EXPECT_TRUE(AddUser(b, {"BLOCKED", "b", kFlagRefused, {}}, &reason)) << reason;
  return b;
}

const std::string& FixtureBytes() {
  // Stored codes are salted, so each call of Fixture gives other bytes. Keeping one result lets
  // the tests compare against the same content; a test that alters bytes works on its own copy.
  static const std::string bytes = Fixture();
  return bytes;
}

// The file is written anew on each call, so a test that loops over one name starts each round from
// the original records.
fs::path FixtureFile(const std::string& name) {
  fs::path p = TempDir() / name;
  Put(p, FixtureBytes());
  return p;
}

}  // namespace

TEST(UserFileLayout, ToolWritesDbaseThreeWithOffsetsAndMarkers) {
  const std::string& b = FixtureBytes();
  auto l = ParseLayout(b, b.size());
  ASSERT_TRUE(l);
  EXPECT_EQ(b[0], 3);
  EXPECT_EQ(l->recordCount, 5u);
  // 32 bytes of file header, 13 field descriptors of 32 bytes and the 0x0D terminator give 449.
  EXPECT_EQ(l->headerSize, 32 + 13 * 32 + 1);
  // The leading 1 is the deletion mark in front of the fields; the sum is 425.
  EXPECT_EQ(l->recordSize, 1 + 10 + 128 + 10 + 6 + 15 + 40 + 40 + 40 + 40 + 15 + 40 + 20 + 20);
  EXPECT_EQ(b[l->headerSize - 1], '\x0D');
  EXPECT_EQ(b.back(), '\x1A');
  // With five records, RecordStart(5) is the position just past the last one: 449 + 5 * 425 =
  // 2574. The end marker stands there, which makes the file 2575 bytes long.
  EXPECT_EQ(b.size(), l->RecordStart(5) + 1);
  ASSERT_TRUE(l->Find("USCKSUM"));
  EXPECT_EQ(l->Find("USCKSUM")->offset, 1u + 10 + 128);
  EXPECT_EQ(b[32 + 11], 'C');
}

// Each bad header makes the file unopenable, without a read outside it.
TEST(UserFileLayout, RejectsHeadersThatDoNotFitTheFile) {
  const std::string good = FixtureBytes();
  // Each call starts from the good bytes, so every case has just one fault. Offset 8 holds the
  // header size and offset 10 the record size.
  auto withU16 = [&](int at, std::uint16_t v) {
    std::string b = good;
    vx::EncodeU16(b.data() + at, v);
    return b;
  };
  std::string wideField = good;
  // Byte 16 of a descriptor is the field's width. Starting at 1, the field would end at 251, past
  // the record size of 200 set on the next line.
  wideField[32 + 16] = static_cast<char>(250);  // USLOGNAME 250 wide: computed offsets overrun too
  vx::EncodeU16(wideField.data() + 10, 200);
  std::string pastEnd = good;
  // The record count at offset 4 now claims six records, which would need 449 + 6 * 425 = 2999
  // bytes where only 2575 exist.
  vx::EncodeU32(pastEnd.data() + 4, 6);
  const struct {
    const char* what;
    std::string bytes;
  } cases[] = {
      {"header size 20", withU16(8, 20)},
      {"header beyond the file", withU16(8, 60000)},
      {"record size 0", withU16(10, 0)},
      {"field beyond the record", wideField},
      {"records past the end", pastEnd},
      {"cut short", good.substr(0, good.size() - 100)},
      {"empty", ""},
      {"only the first bytes", good.substr(0, 12)},
  };
  // Each case goes through the parser in memory and through the file. A bad layout is reported
  // with the same status as a file that is missing.
  for (const auto& c : cases) {
    LoginTable t;
    EXPECT_FALSE(ParseLoginTable(c.bytes, t)) << c.what;
    fs::path p = TempDir() / "bad.dbf";
    Put(p, c.bytes);
    EXPECT_EQ(ReadLoginTable(p, t), Status::CannotOpen) << c.what;
  }
}

TEST(UserFileLayout, ZeroOffsetsAreTakenFromTheWidths) {
  std::string b = FixtureBytes();
  auto l = ParseLayout(b, b.size());
  // Descriptor i starts at 32 * (i + 1) because the file header takes the first 32 bytes; its
  // stored offset is at byte 12. With zeros there, the parser has to add up the widths.
  for (std::size_t i = 0; i < l->fields.size(); ++i) vx::EncodeU32(b.data() + 32 * (i + 1) + 12, 0);
  LoginTable t;
  ASSERT_TRUE(ParseLoginTable(b, t));
  EXPECT_EQ(t.layout.Find("USCKSUM")->offset, 1u + 10 + 128);
  // The deleted ANNA keeps her entry in users, so positions in it equal record indexes.
  EXPECT_EQ(t.users[2].logName, "MAX");
}

TEST(UserFileLayout, TextsAreUtf8ElseWindows1252) {
  EXPECT_EQ(Cp1252ToUtf8("M\xFC\x80"), "M\xC3\xBC\xE2\x82\xAC");
  // The field starts at 1, behind the deletion mark, and is 6 bytes wide.
  FieldDesc f{"X", 1, 6};
  // In UTF-8 the name takes 7 bytes, so the width of 6 cuts off the "r". What is left is still
  // valid UTF-8 and is taken as it is.
  EXPECT_EQ(FieldText(std::string(" M\xC3\xBCller"), &f), "M\xC3\xBClle");
  // A lone 0xFC before "l" is not valid UTF-8, so the whole text is read as Windows-1252.
  EXPECT_EQ(FieldText(std::string(" M\xFCller "), &f), "M\xC3\xBCller");
  EXPECT_EQ(FieldText(std::string(" AB    "), &f), "AB");
}

TEST(Login, OffersRecentNamesOnceWhenAUsableRecordHasThatName) {
  LoginTable t;
  ASSERT_TRUE(ParseLoginTable(FixtureBytes(), t));
  EXPECT_EQ(OfferedNames(t, {"MAX"}), std::vector<std::string>{"MAX"});
  // Only MAXIM passes: ANNA is deleted, HIDDEN is hidden, MA is just the start of a name and "max"
  // differs in case.
  EXPECT_EQ(OfferedNames(t, {"ANNA", "HIDDEN", "MA", "max", "MAXIM"}), std::vector<std::string>{"MAXIM"});
  EXPECT_TRUE(OfferedNames(t, {}).empty());
}

TEST(Login, MatchesNamesExactly) {
  LoginTable t;
  ASSERT_TRUE(ParseLoginTable(FixtureBytes(), t));
  // MAXIM comes before MAX in the file, so a comparison by prefix would find the wrong record for
  // MAX. Deleted and hidden users look like unknown names, while a refused user is told apart even
  // with the right code.
  const struct {
    const char *name, *code;
    LoginMatch want;
    std::uint32_t index;
  } cases[] = {
      {"MAX", "max-code", LoginMatch::Ok, 2},       {"MAX", "maxim-code", LoginMatch::WrongCode, 0},
      {"MAXIM", "maxim-code", LoginMatch::Ok, 0},   {"max", "max-code", LoginMatch::NotFound, 0},
      {"MA", "max-code", LoginMatch::NotFound, 0},  {"ANNA", "anna", LoginMatch::NotFound, 0},
      {"HIDDEN", "h", LoginMatch::NotFound, 0},     {"BLOCKED", "b", LoginMatch::Refused, 0},
      {"", "", LoginMatch::NotFound, 0},
  };
  for (const auto& c : cases) {
    UserEntry e;
    EXPECT_EQ(MatchLogin(t, c.name, c.code, &e), c.want) << c.name << "/" << c.code;
    if (c.want == LoginMatch::Ok) {
      EXPECT_EQ(e.index, c.index) << c.name;
    }
  }
}

TEST(Login, CheckValueCoversNameAndStoredForm) {
  std::string b = FixtureBytes();
  LoginTable t;
  ASSERT_TRUE(ParseLoginTable(b, t));
  const FieldDesc* ck = t.layout.Find("USCKSUM");
  // One flipped bit is enough. Parsing still succeeds, since the check value is only compared in
  // MatchLogin, which then answers WrongCode although the code is right.
  b[t.layout.RecordStart(2) + ck->offset] ^= 1;  // MAX's check value altered
  ASSERT_TRUE(ParseLoginTable(b, t));
  EXPECT_EQ(MatchLogin(t, "MAX", "max-code", nullptr), LoginMatch::WrongCode);
  // The value is decimal text. A 32-bit number has at most ten digits, which is the width of
  // USCKSUM.
  EXPECT_EQ(CheckValue("123456789"), "3421780262");  // the CRC-32 check figure
}

TEST(AccessCode, StoredFormIsSaltedAndVerified) {
  // Two forms of the same code differ, so a code can't be checked by scrambling it again and
  // comparing; VerifyAccessCode has to be used.
  std::string a = ScrambleAccessCode("Geheim"), b = ScrambleAccessCode("Geheim");
  EXPECT_NE(a, b);
  // The limit keeps the form within the 128 bytes of USLCNAME.
  EXPECT_LE(a.size(), 127u);
  EXPECT_EQ(a.find("Geheim"), std::string::npos);
  EXPECT_TRUE(VerifyAccessCode("Geheim", a));
  EXPECT_FALSE(VerifyAccessCode("geheim", a));
  // An empty code is stored as an empty form, and the two match only each other.
  EXPECT_EQ(ScrambleAccessCode(""), "");
  EXPECT_TRUE(VerifyAccessCode("", ""));
  EXPECT_FALSE(VerifyAccessCode("x", ""));
  EXPECT_FALSE(VerifyAccessCode("", a));
}

TEST(UserFileLocks, LoginTableNeedsTheFileToItself) {
  fs::path p = FixtureFile("held.dbf");
  LoginTable t;
  EXPECT_EQ(ReadLoginTable(TempDir() / "missing.dbf", t), Status::CannotOpen);
  int fds[2];
  ASSERT_EQ(pipe(fds), 0);
  pid_t child = fork();
  if (child == 0) {
    // The lock is taken on the separate lock file, not on the user file. The child opens it after
    // the fork, so the parent holds no copy of the descriptor and the lock ends with the child.
    int fd = open(UserFileLockPath(p).c_str(), O_RDWR | O_CREAT, 0600);
    flock(fd, LOCK_EX);
    char c = 1;
    (void)!write(fds[1], &c, 1);
    sleep(30);
    _exit(0);
  }
  char c;
  // The byte arrives only after flock has returned; without this wait the reads below could run
  // before the lock is held.
  ASSERT_EQ(read(fds[0], &c, 1), 1);
  // Reading the login table reports a held file as CannotOpen, while the two record functions
  // below answer Locked.
  EXPECT_EQ(ReadLoginTable(p, t), Status::CannotOpen);
  std::vector<std::string> values;
  EXPECT_EQ(ReadUserRecord(p, 2, values), Status::Locked);
  EXPECT_EQ(WriteAccessCode(p, 2, "MAX", "x", "y", "1"), Status::Locked);
  kill(child, SIGKILL);
  // Waiting until the child is gone makes sure its lock is released before the last read.
  waitpid(child, nullptr, 0);
  EXPECT_EQ(ReadLoginTable(p, t), Status::Ok);
}

TEST(UserRecord, ReadsTheAddressFields) {
  fs::path p = FixtureFile("address.dbf");
  std::vector<std::string> v;
  ASSERT_EQ(ReadUserRecord(p, 2, v), Status::Ok);
  EXPECT_EQ(v, (std::vector<std::string>{"Frau", "Max", "Müller", "Hauptstraße 1", "", "", "", "", ""}));
  // Indexes run from 0 to 4, so 5 is the first one past the end and is reported as Changed.
  EXPECT_EQ(ReadUserRecord(p, 5, v), Status::Changed);
}

TEST(ChangeAccessCode, AltersOnlyTheTwoFieldsAndWorksTwice) {
  fs::path p = FixtureFile("change.dbf");
  const std::string before = Slurp(p);
  LoginTable t;
  ASSERT_EQ(ReadLoginTable(p, t), Status::Ok);
  UserEntry max;
  ASSERT_EQ(MatchLogin(t, "MAX", "max-code", &max), LoginMatch::Ok);
  std::string stored = max.storedCode;
  // The second round shows that a changed record can be changed again. It must pass the form
  // written by the first round, because a write is refused when the old form doesn't match the
  // record.
  for (const char* code : {"neu-1", "neu-2"}) {
    std::string form = ScrambleAccessCode(code);
    ASSERT_EQ(WriteAccessCode(p, max.index, "MAX", stored, form, CheckValue("MAX" + form)), Status::Ok);
    stored = form;
    ASSERT_EQ(ReadLoginTable(p, t), Status::Ok);
    EXPECT_EQ(MatchLogin(t, "MAX", code, nullptr), LoginMatch::Ok) << code;
    EXPECT_EQ(MatchLogin(t, "MAX", "max-code", nullptr), LoginMatch::WrongCode);
  }
  const std::string after = Slurp(p);
  ASSERT_EQ(after.size(), before.size());
  const std::uint64_t rec = t.layout.RecordStart(max.index);
  const FieldDesc* code = t.layout.Find("USLCNAME");
  const FieldDesc* check = t.layout.Find("USCKSUM");
  // Field offsets count from the start of the record, so rec is added to both. Every other byte,
  // header and other users included, must be the same as before.
  for (std::size_t i = 0; i < after.size(); ++i) {
    bool inCode = i >= rec + code->offset && i < rec + code->offset + code->length;
    bool inCheck = i >= rec + check->offset && i < rec + check->offset + check->length;
    if (!inCode && !inCheck) {
      ASSERT_EQ(after[i], before[i]) << "byte " << i;
    }
  }
  EXPECT_NE(after, before);
}

TEST(ChangeAccessCode, WritesNothingWhenTheFormDoesNotFitOrTheRecordChanged) {
  std::vector<FieldSpec> narrow = StandardFields();
  narrow[1].length = 40;  // USLCNAME too narrow for the stored form
  fs::path p = TempDir() / "narrow.dbf";
  std::string b = NewUserFile(narrow);
  NewUser empty{"MAX", "", 0, {}};  // an empty code has an empty form, which fits
  ASSERT_TRUE(AddUser(b, empty, nullptr));
  Put(p, b);
  std::string form = ScrambleAccessCode("neu");
  // A form that is too long is refused as a whole rather than cut to the 40 bytes, since a
  // shortened form could never be verified.
  EXPECT_EQ(WriteAccessCode(p, 0, "MAX", "", form, CheckValue("MAX" + form)), Status::DoesNotFit);
  EXPECT_EQ(Slurp(p), b);

  fs::path q = FixtureFile("changed.dbf");
  LoginTable t;
  ASSERT_EQ(ReadLoginTable(q, t), Status::Ok);
  const std::string before = Slurp(q);
  // A write needs the name, the undeleted state and the old stored form to agree with the record
  // at the index. The first case fails because index 0 is MAXIM; the third passes MAXIM's form for
  // MAX, as if the record had been rewritten since the login.
  const struct {
    const char* what;
    std::uint32_t index;
    std::string name, stored;
  } cases[] = {
      {"another user at the index", 0, "MAX", t.users[2].storedCode},
      {"a deleted record", 1, "ANNA", t.users[1].storedCode},
      {"a stored form changed meanwhile", 2, "MAX", t.users[0].storedCode},
      {"an index beyond the records", 9, "MAX", t.users[2].storedCode},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(WriteAccessCode(q, c.index, c.name, c.stored, form, CheckValue(c.name + form)), Status::Changed)
        << c.what;
    EXPECT_EQ(Slurp(q), before) << c.what;
  }
  EXPECT_EQ(WriteAccessCode(TempDir() / "missing.dbf", 0, "MAX", "", "", ""), Status::CannotOpen);
}


namespace {
unsigned ModeOf(const fs::path& p) {
  struct stat st {};
  EXPECT_EQ(::stat(p.c_str(), &st), 0) << p;
  // The mask drops the file type and keeps the permission, set-id and sticky bits.
  return st.st_mode & 07777;
}

// Stops a child at the pause point `point` of the user file's save and kills it.
template <class Save>
void KillAt(const char* point, const fs::path& file, Save save) {
  const pid_t pid = fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    // Set in the child only, so the parent's own calls don't stop. If the save never reaches the
    // point, the child exits and the WIFSTOPPED check below fails.
    vx::SetPausePoint(file.filename().string(), point);
    save();
    _exit(0);
  }
  int status = 0;
  // WUNTRACED makes waitpid return for a stopped child too; without it the parent would wait
  // forever.
  ASSERT_EQ(waitpid(pid, &status, WUNTRACED), pid);
  ASSERT_TRUE(WIFSTOPPED(status)) << point;
  kill(pid, SIGKILL);
  ASSERT_EQ(waitpid(pid, &status, 0), pid);
}
}  // namespace

// A change of access code killed at each step of its save leaves the old code
// or the new one valid, never neither; the file is this user's alone.
TEST(ChangeAccessCode, KilledAtAnyStepLeavesTheOldOrTheNewCodeValid) {
  for (const char* point : {"created", "written", "flushed", "renamed"}) {
    fs::path p = FixtureFile("killed.dbf");
    // The old file gets 0644 and a finished save leaves 0600, so the mode checked at the end also
    // tells which of the two files is in place.
    ASSERT_EQ(::chmod(p.c_str(), 0644), 0);
    LoginTable t;
    ASSERT_EQ(ReadLoginTable(p, t), Status::Ok);
    UserEntry max;
    ASSERT_EQ(MatchLogin(t, "MAX", "max-code", &max), LoginMatch::Ok);
    const std::string form = ScrambleAccessCode("neu");
    KillAt(point, p, [&] { WriteAccessCode(p, max.index, "MAX", max.storedCode, form, CheckValue("MAX" + form)); });
    // This read also needs the lock to be free again, so it shows that the killed child leaves no
    // lock behind.
    ASSERT_EQ(ReadLoginTable(p, t), Status::Ok) << point;
    const bool renamed = std::string(point) == "renamed";
    // Up to "flushed" the old file is still under the name, so only the old code works. From
    // "renamed" on only the new one does.
    EXPECT_EQ(MatchLogin(t, "MAX", "max-code", nullptr), renamed ? LoginMatch::WrongCode : LoginMatch::Ok) << point;
    EXPECT_EQ(MatchLogin(t, "MAX", "neu", nullptr), renamed ? LoginMatch::Ok : LoginMatch::WrongCode) << point;
    EXPECT_EQ(MatchLogin(t, "MAXIM", "maxim-code", nullptr), LoginMatch::Ok) << point;
    EXPECT_EQ(ModeOf(p), renamed ? 0600u : 0644u) << point;
  }
}

TEST(ChangeAccessCode, WritesTheUserFileAndItsLockForThisUserAlone) {
  fs::path p = FixtureFile("mode.dbf");
  ASSERT_EQ(::chmod(p.c_str(), 0644), 0);
  LoginTable t;
  ASSERT_EQ(ReadLoginTable(p, t), Status::Ok);
  UserEntry max;
  ASSERT_EQ(MatchLogin(t, "MAX", "max-code", &max), LoginMatch::Ok);
  const std::string form = ScrambleAccessCode("neu");
  ASSERT_EQ(WriteAccessCode(p, max.index, "MAX", max.storedCode, form, CheckValue("MAX" + form)), Status::Ok);
  EXPECT_EQ(ModeOf(p), 0600u);
  EXPECT_EQ(ModeOf(UserFileLockPath(p)), 0600u);
}

#ifdef VX_DESKUSERS
// A change of access code beside a run of the user-file tool: while the tool
// holds the file (stopped in the middle of its save) the change is refused as
// locked, not reported done and then lost; afterwards both changes are in.
TEST(ChangeAccessCode, TwoWritersSideBySideNeitherLosesTheOther) {
  fs::path p = FixtureFile("beside.dbf");
  LoginTable t;
  ASSERT_EQ(ReadLoginTable(p, t), Status::Ok);
  UserEntry max;
  ASSERT_EQ(MatchLogin(t, "MAX", "max-code", &max), LoginMatch::Ok);

  int in[2];
  ASSERT_EQ(pipe(in), 0);
  const pid_t tool = fork();
  ASSERT_GE(tool, 0);
  if (tool == 0) {
    // The tool reads the new user's code from its standard input, here the pipe.
    dup2(in[0], 0);
    close(in[1]);
    // The pause point goes through the environment because memory set before execl would be lost
    // with the old program image.
    setenv("VENDRIX_TEST_PAUSE", "beside.dbf:written", 1);
    execl(VX_DESKUSERS, "deskusers", "add", p.c_str(), "NEU", static_cast<char*>(nullptr));
    // Reached only if execl fails; the child then exits instead of stopping, and the check for a
    // stopped tool fails.
    _exit(127);
  }
  close(in[0]);
  ASSERT_EQ(write(in[1], "neu-code\n", 9), 9);
  close(in[1]);
  int status = 0;
  ASSERT_EQ(waitpid(tool, &status, WUNTRACED), tool);
  ASSERT_TRUE(WIFSTOPPED(status));

  const std::string form = ScrambleAccessCode("geändert");
  EXPECT_EQ(WriteAccessCode(p, max.index, "MAX", max.storedCode, form, CheckValue("MAX" + form)), Status::Locked);
  kill(tool, SIGCONT);
  ASSERT_EQ(waitpid(tool, &status, 0), tool);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
  // The same arguments work now: the added record left MAX's index and stored form as they were.
  ASSERT_EQ(WriteAccessCode(p, max.index, "MAX", max.storedCode, form, CheckValue("MAX" + form)), Status::Ok);

  ASSERT_EQ(ReadLoginTable(p, t), Status::Ok);
  EXPECT_EQ(MatchLogin(t, "NEU", "neu-code", nullptr), LoginMatch::Ok);
  EXPECT_EQ(MatchLogin(t, "MAX", "geändert", nullptr), LoginMatch::Ok);
  EXPECT_EQ(ModeOf(p), 0600u);
}
#endif

#ifdef VX_DESKUSERS
namespace {
int RunTool(const std::string& args, const std::string& input, std::string* out = nullptr) {
  // All runs share these two file names, so only one may be under way at a time.
  fs::path in = TempDir() / "stdin.txt", o = TempDir() / "stdout.txt";
  Put(in, input);
  std::string cmd = std::string(VX_DESKUSERS) + " " + args + " <" + in.string() + " >" + o.string() + " 2>&1";
  int rc = std::system(cmd.c_str());
  if (out) *out = Slurp(o);
  // The -1 stands for a run that did not end by a normal exit, so it can't be mistaken for an exit
  // code.
  return WIFEXITED(rc) ? WEXITSTATUS(rc) : -1;
}
}  // namespace

TEST(UserTool, MakesAFileTheLoginAccepts) {
  fs::path p = TempDir() / "tool.dbf";
  // The first create needs the name to be free; the second must fail because the file then exists.
  fs::remove(p);
  const std::string f = p.string();
  ASSERT_EQ(RunTool("create " + f, ""), 0);
  EXPECT_NE(RunTool("create " + f, ""), 0);
  ASSERT_EQ(RunTool("add " + f + " DEMO --set USFNAME=Demo --set USORT=Graz", "demo-code\n"), 0);
  ASSERT_EQ(RunTool("add " + f + " OTHER", "x\n"), 0);
  EXPECT_NE(RunTool("add " + f + " DEMO", "again\n"), 0);
  // After this, OTHER is refused at login even with the right code.
  ASSERT_EQ(RunTool("flags " + f + " OTHER 256", ""), 0);
  LoginTable t;
  ASSERT_EQ(ReadLoginTable(p, t), Status::Ok);
  EXPECT_EQ(MatchLogin(t, "DEMO", "demo-code", nullptr), LoginMatch::Ok);
  EXPECT_EQ(MatchLogin(t, "OTHER", "x", nullptr), LoginMatch::Refused);
  ASSERT_EQ(RunTool("delete " + f + " OTHER", ""), 0);
  std::string listing;
  ASSERT_EQ(RunTool("list " + f, "", &listing), 0);
  // A deleted user stays in the listing, marked with a star, and keeps its flags.
  EXPECT_EQ(listing, "  DEMO flags=0\n* OTHER flags=256\n");
  EXPECT_EQ(Slurp(p).find("demo-code"), std::string::npos);
  EXPECT_EQ(ModeOf(p), 0600u);
}
#endif
