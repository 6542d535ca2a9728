/*
 * Gives a test a project with an empty position list and moves records between that file and
 * vectors. SetUp installs the file-copying services globally before the test body runs, and
 * TearDown takes them out again before the base fixture is torn down. WriteList and ReadList use
 * the program's own record encoding, so a test can compare fields instead of raw bytes.
 */
#include "project/tests/position_fixture.h"

#include "project/records.h"
#include "runtime/atomic_file.h"
#include "runtime/dospath.h"

namespace vx::project::testing {

void FileTessera::copyf(std::string_view source, std::string_view target, std::int32_t& status) {
  RecordingTessera::copyf(source, target, status);
  // Runs before the failure check, so the hook is also called for a copy that is then made to
  // fail.
  if (beforeCopy) beforeCopy();
  const std::string t(tessera::CallerText(target));
  if (!failCopyTo.empty() && t.find(failCopyTo) != std::string::npos) {
    status = 6;
    return;
  }
  const auto from = ResolveDosPath(tessera::CallerText(source));
  const auto to = ResolveDosPath(t);
  // An unresolved path or a failed copy gives 1, distinct from the injected 6.
  status = (from && to && CopyFileAtomic(*from, *to).empty()) ? 0 : 1;
}

void PositionFixture::SetUp() {
  SuiteFixture::SetUp();
  tessera::SetTessera(&files_);
  files_.SetUserName("MEIER");
  files_.SetModifyDate(kDate);
  commal().version = "4.1.0";
  commal().programCodes = {"K.734", "K.735", "", "", ""};
  WriteBytes(ProjectFile("PLANN"), "");
}

void PositionFixture::TearDown() {
  // The global pointer refers to a member of this fixture and must not outlive it.
  tessera::SetTessera(nullptr);
  SuiteFixture::TearDown();
}

PositionRecord PositionFixture::Record(const std::string& name, const std::string& code, const std::string& flags,
                                       const std::string& user) {
  PositionRecord r;
  r.flags = Text<20>(flags);
  r.version = "4.0.9";
  r.user = Text<50>(user);
  r.creator = "SCHULZ";
  r.created = "01/02/2020 08:00:00";
  r.modified = "02/02/2020 09:00:00";
  r.text1 = "Erdgeschoss";
  r.text2 = "Achse B";
  r.name = Text<16>(name);
  r.code = Text<5>(code);
  r.state = "GRP1";
  return r;
}

void PositionFixture::WriteList(const std::vector<PositionRecord>& records) {
  std::string bytes;
  for (const auto& r : records) bytes += EncodePositionRecord(r);
  WriteBytes(ProjectFile("PLANN"), bytes);
}

std::vector<PositionRecord> PositionFixture::ReadList() const {
  const std::string bytes = ReadBytes(ProjectFile("PLANN"));
  std::vector<PositionRecord> out;
  // A trailing part shorter than one record is skipped.
  for (std::size_t off = 0; off + kPositionRecordLength <= bytes.size(); off += kPositionRecordLength) {
    PositionRecord r;
    DecodePositionRecord(std::string_view(bytes).substr(off, kPositionRecordLength), r);
    out.push_back(r);
  }
  return out;
}

}  // namespace vx::project::testing
